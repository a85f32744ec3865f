#include "shell/tests/win32/shell_fixture.h"
#include "shell/listing.h"
#include "engine/sort.h"
#include "shell/win32/command_actions.h"
#include "shell/win32/commands.h"
#include "shell/win32/picker.h"
#include "ops/win32/archive.h"
#include "testing/win32/clipboard_text.h"
#include "testing/win32/test_files.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

// TOP has sub-directories of clearly different sizes and gaps, one of them with children.
const std::vector<std::string> TopTree = {
    "TOP\\Alpha\\a.txt 5000",   "TOP\\Alpha\\Sub1\\b.dat 40000", "TOP\\Alpha\\Sub2\\c.dat 10",
    "TOP\\Beta\\d.c 777",       "TOP\\Gamma\\e.bin 90000",       "TOP\\Gamma\\f.bin 1",
    "TOP\\Gamma\\g.bin 2",      "TOP\\root.txt 10",
};

// A child's rectangle in the main window's client coordinates.
RECT PlaceInMain(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, MainWindow, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = FixtureRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        MakeTree(base, TopTree);
        top = base + "TOP\\";
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
    }
    void TearDown() override { CloseMainWindow(); }
    std::string base, top;
};

TEST_F(MainWindowTest, ChildrenAreStackedTopToBottom) {
    SetWindowPos(MainWindow, nullptr, 0, 0, 640, 400, SWP_NOMOVE | SWP_NOZORDER);
    RECT client, r;
    GetClientRect(MainWindow, &client);
    r = PlaceInMain(HeaderBar);
    EXPECT_EQ(r.top, HeaderTop);
    EXPECT_EQ(r.bottom - r.top, 20);
    r = PlaceInMain(MainList);
    EXPECT_EQ(r.top, ListTop);
    EXPECT_EQ(r.bottom, client.bottom - StatusHeight);
    EXPECT_EQ(r.right - r.left, client.right);
    r = PlaceInMain(StatusBar);
    EXPECT_EQ(r.bottom, client.bottom);
    EXPECT_EQ(Settings.Width, 640);   // the place of the window is kept for the settings
    EXPECT_EQ(Settings.Height, 400);
}

struct StateCase {
    int id;
    bool grayedBusy, grayedIdle;   // menu item
    bool enabledBusy, enabledIdle; // toolbar button (ignored for items without one)
    bool hasButton;
};

// The toolbar as the button strip draws it: each button's picture, command and style, the
// separators between the groups.
TEST_F(MainWindowTest, TheToolbarShowsEachButtonWithItsPictureInItsGroup) {
    const struct {
        int image, command;
        BYTE style;
    } expected[] = {
        {0, 0, TBSTYLE_SEP},
        {0, CMD_SPECIFYDIR, TBSTYLE_BUTTON},  {1, CMD_DIRUP, TBSTYLE_BUTTON},
        {2, CMD_DELETEDIR, TBSTYLE_BUTTON},   {3, CMD_COMPRESSDIR, TBSTYLE_BUTTON},
        {4, CMD_LAUNCHFILER, TBSTYLE_BUTTON}, {5, CMD_DRIVEINFO, TBSTYLE_BUTTON},
        {6, CMD_ABORT, TBSTYLE_BUTTON},
        {0, 0, TBSTYLE_SEP},
        {9, CMD_DIRMODE, TBSTYLE_CHECKGROUP}, {10, CMD_EXTMODE, TBSTYLE_CHECKGROUP},
        {0, 0, TBSTYLE_SEP},
        {7, CMD_ASCENDING, TBSTYLE_CHECKGROUP}, {8, CMD_DESCENDING, TBSTYLE_CHECKGROUP},
        {0, 0, TBSTYLE_SEP},
        {11, CMD_KEYNAME, TBSTYLE_CHECKGROUP}, {12, CMD_KEYSIZE, TBSTYLE_CHECKGROUP},
        {13, CMD_KEYGAP, TBSTYLE_CHECKGROUP},
        {0, 0, TBSTYLE_SEP},
        {14, CMD_SHOWCHANGE, TBSTYLE_CHECK},
    };
    const int count = static_cast<int>(sizeof expected / sizeof expected[0]);
    ASSERT_EQ(SendMessageA(ToolBar, TB_BUTTONCOUNT, 0, 0), count);
    for (int i = 0; i < count; ++i) {
        TBBUTTON button = {};
        ASSERT_TRUE(SendMessageA(ToolBar, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&button))) << i;
        EXPECT_EQ(button.fsStyle, expected[i].style) << i;
        if (expected[i].style == TBSTYLE_SEP) continue;
        EXPECT_EQ(button.idCommand, expected[i].command) << i;
        EXPECT_EQ(button.iBitmap, expected[i].image) << i;
    }
}

TEST_F(MainWindowTest, BusyAndIdleCommandStates) {
    // At creation: delete, compress and abort grayed, directory up disabled.
    for (int id : {CMD_DELETEDIR, CMD_COMPRESSDIR, CMD_ABORT}) {
        EXPECT_TRUE(MenuGrayed(id)) << id;
        EXPECT_FALSE(ButtonEnabled(id)) << id;
    }
    EXPECT_FALSE(ButtonEnabled(CMD_DIRUP));

    const StateCase cases[] = {
        {CMD_EXIT, true, false, false, false, false},
        {CMD_SPECIFYDIR, true, false, false, true, true},
        {CMD_DELETEDIR, true, false, false, true, true},
        {CMD_COMPRESSDIR, true, false, false, true, true},
        {CMD_ABORT, false, true, true, false, true},
        {CMD_DRIVEINFO, true, false, false, true, true},
        {CMD_LAUNCHFILER, false, false, true, true, true},
        {CMD_COPYFULLPATH, false, false, false, false, false},
    };
    AllowUp(true);
    ASSERT_TRUE(ButtonEnabled(CMD_DIRUP));
    SetCommandState(true);
    EXPECT_TRUE(ScanRunning);
    EXPECT_TRUE(GetMenuState(GetSystemMenu(MainWindow, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(ButtonEnabled(CMD_DIRUP));
    for (const StateCase& c : cases) {
        EXPECT_EQ(MenuGrayed(c.id), c.grayedBusy) << "busy " << c.id;
        if (c.hasButton) { EXPECT_EQ(ButtonEnabled(c.id), c.enabledBusy) << "busy " << c.id; }
    }
    SetCommandState(false);
    EXPECT_FALSE(ScanRunning);
    EXPECT_FALSE(GetMenuState(GetSystemMenu(MainWindow, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(ButtonEnabled(CMD_DIRUP));   // enabled before the busy state, so again after it
    for (const StateCase& c : cases) {
        EXPECT_EQ(MenuGrayed(c.id), c.grayedIdle) << "idle " << c.id;
        if (c.hasButton) { EXPECT_EQ(ButtonEnabled(c.id), c.enabledIdle) << "idle " << c.id; }
    }
    // A button disabled before the busy state stays disabled after it.
    AllowUp(false);
    ASSERT_FALSE(ButtonEnabled(CMD_DIRUP));
    SetCommandState(true);
    SetCommandState(false);
    EXPECT_FALSE(ButtonEnabled(CMD_DIRUP));
}

TEST_F(MainWindowTest, ScanListsTheTopLevelSortedBySize) {
    ASSERT_EQ(ScanPath(top), 0);
    EXPECT_EQ(ScanRoot, top);
    EXPECT_EQ(WindowTitle(), top);
    // Default order: size ascending; the root's own files first, the total last.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".", "Beta", "Alpha", "Gamma", "TOTAL"}));
    EXPECT_FALSE(MenuGrayed(CMD_DELETEDIR));
    EXPECT_TRUE(MenuGrayed(CMD_ABORT));
    EXPECT_FALSE(ScanRunning);
}

TEST_F(MainWindowTest, CommandsBeforeAnyScanChangeNothing) {
    int sort = Settings.Sort, mode = Settings.DspExt;
    for (int id : {CMD_KEYNAME, CMD_KEYGAP, CMD_DESCENDING, CMD_EXTMODE}) Command(id);
    EXPECT_EQ(Settings.Sort, sort);
    EXPECT_EQ(Settings.DspExt, mode);
    EXPECT_EQ(SendMessageA(MainList, LB_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(ButtonChecked(CMD_KEYSIZE));   // the toolbar still shows the real key
    EXPECT_FALSE(ButtonChecked(CMD_KEYNAME));
}

std::vector<std::string> HeaderCaptions() {
    std::vector<std::string> captions;
    for (int item = 0; item < 7; ++item) captions.push_back(HeaderItemCaption(item));
    return captions;
}

// The captions of Directory mode with the sort code's mark on its key's item.
std::vector<std::string> MarkedCaptions(int sort) {
    std::vector<std::string> captions = {"DirName", "", "Size", "Gap", "Ratio", "File", "Dir"};
    captions[sort / 2 == 0 ? 0 : sort / 2 == 1 ? 2 : 3] += sort % 2 ? " ▼" : " ▲";
    return captions;
}

struct SortCase {
    int startSort;
    int command;         // menu command, or -1 - header item
    int expectedSort;
    std::vector<std::string> expected;
};

TEST_F(MainWindowTest, SortKeysAndDirectionsFromTheMenuAndTheHeader) {
    ASSERT_EQ(ScanPath(top), 0);
    const std::vector<std::string> byName = {".", "Alpha", "Beta", "Gamma", "TOTAL"};
    const std::vector<std::string> byNameDown = {"Gamma", "Beta", "Alpha", ".", "TOTAL"};
    const std::vector<std::string> bySize = {".", "Beta", "Alpha", "Gamma", "TOTAL"};
    const std::vector<std::string> bySizeDown = {"Gamma", "Alpha", "Beta", ".", "TOTAL"};
    // Gaps with 4096-byte clusters: . 4086, Beta 3319, Alpha 3*4096-45010%4096.., Gamma 3 files.
    const SortCase cases[] = {
        {2, CMD_KEYNAME, 0, byName},
        {0, CMD_DESCENDING, 1, byNameDown},
        {1, CMD_ASCENDING, 0, byName},
        {1, CMD_KEYSIZE, 3, bySizeDown},      // a new key keeps the direction
        {3, CMD_KEYSIZE, 3, bySizeDown},      // the same key keeps the direction too
        {0, CMD_ASCENDING, 0, byName},        // no change
        {2, -1 - 0, 0, byName},               // header Name: the key, current direction
        {0, -1 - 0, 1, byNameDown},           // the same header again flips the direction
        {0, -1 - 2, 2, bySize},               // Size
        {2, -1 - 2, 3, bySizeDown},
        {0, -1 - 1, 2, bySize},               // the bar column acts as Size
        {0, -1 - 4, 2, bySize},               // Ratio acts as Size
        {1, -1 - 3, 5, {}},                   // Gap, descending kept
        {2, -1 - 5, 2, bySize},               // File: nothing
        {2, -1 - 6, 2, bySize},               // Dir: nothing
    };
    for (const SortCase& c : cases) {
        Settings.Sort = c.startSort;
        ResortAndRedisplay();
        FinishViewCommand();
        if (c.command >= 0) {
            Command(c.command);
        } else {
            NMHEADERA notice = {};
            notice.hdr.hwndFrom = HeaderBar;
            notice.hdr.idFrom = IDC_HEADER;
            notice.hdr.code = HDN_ITEMCLICKA;
            notice.iItem = -1 - c.command;
            SendMessageA(MainWindow, WM_NOTIFY, IDC_HEADER, reinterpret_cast<LPARAM>(&notice));
        }
        std::string label = std::to_string(c.startSort) + " / " + std::to_string(c.command);
        EXPECT_EQ(Settings.Sort, c.expectedSort) << label;
        if (!c.expected.empty()) { EXPECT_EQ(ListedNames(), c.expected) << label; }
        EXPECT_EQ(ButtonChecked(CMD_DESCENDING), (c.expectedSort & 1) != 0) << label;
        EXPECT_EQ(ButtonChecked(CMD_KEYNAME), c.expectedSort / 2 == 0) << label;
        EXPECT_EQ(ButtonChecked(CMD_KEYSIZE), c.expectedSort / 2 == 1) << label;
        EXPECT_EQ(ButtonChecked(CMD_KEYGAP), c.expectedSort / 2 == 2) << label;
        EXPECT_EQ(HeaderCaptions(), MarkedCaptions(c.expectedSort)) << label;
    }
}

TEST_F(MainWindowTest, TheHeaderMarksTheSortInBothModesAndFromTheStart) {
    EXPECT_EQ(HeaderCaptions(), MarkedCaptions(Settings.Sort)) << "before any scan";
    Settings.Sort = SortGapDescending;
    StartFromArguments({top.c_str()});
    ASSERT_EQ(ScanRoot, top);
    EXPECT_EQ(HeaderCaptions(), MarkedCaptions(SortGapDescending));

    Command(CMD_EXTMODE);
    EXPECT_EQ(HeaderCaptions(), std::vector<std::string>({"ExtName", "", "Size", "Gap ▼", "Ratio", "File", ""}));
    Command(CMD_KEYNAME);
    Command(CMD_ASCENDING);
    EXPECT_EQ(HeaderCaptions(), std::vector<std::string>({"ExtName ▲", "", "Size", "Gap", "Ratio", "File", ""}));
    Command(CMD_DIRMODE);
    EXPECT_EQ(HeaderCaptions(), MarkedCaptions(SortNameAscending));
}

// Every re-sort ends with the drive line of the listed drive and the list focused.
TEST_F(MainWindowTest, AReSortShowsTheDriveLineAndFocusesTheList) {
    ASSERT_EQ(ScanPath(top), 0);
    for (int id : {CMD_KEYNAME, CMD_DESCENDING, CMD_EXTMODE, CMD_DIRMODE}) {
        SendMessageA(StatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("before"));
        SetFocus(MainWindow);
        Command(id);
        EXPECT_EQ(StatusText().rfind("ﾄﾞﾗｲﾌﾞ：C  ｸﾗｽﾀｻｲｽﾞ：", 0), 0u) << id << ": " << StatusText();
        EXPECT_EQ(GetFocus(), MainList) << id;
    }
}

TEST_F(MainWindowTest, ModeSwitchesListEveryExtensionOrTheTopLevel) {
    ASSERT_EQ(ScanPath(top), 0);
    Command(CMD_EXTMODE);
    EXPECT_EQ(Settings.DspExt, ExtensionMode);
    EXPECT_TRUE(ButtonChecked(CMD_EXTMODE));
    EXPECT_FALSE(ButtonChecked(CMD_DIRMODE));
    std::vector<std::string> exts = ListedNames();
    ASSERT_EQ(exts.size(), ExtTab.count);
    EXPECT_EQ(exts.back(), "***");
    EXPECT_EQ(exts.size(), 5u);   // TXT DAT C BIN and the total
    OpenListedRow("BIN");                  // double-clicks do nothing in Extension mode
    EXPECT_EQ(CurrentLevel, 1);
    Command(CMD_DIRMODE);
    EXPECT_EQ(Settings.DspExt, DirectoryMode);
    EXPECT_TRUE(ButtonChecked(CMD_DIRMODE));
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".", "Beta", "Alpha", "Gamma", "TOTAL"}));
}

TEST_F(MainWindowTest, OpeningRowsGoingUpAndAboveTheRoot) {
    ASSERT_EQ(ScanPath(top), 0);
    EXPECT_TRUE(OpenListedRow("Beta"));   // no sub-directories: not opened
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_TRUE(OpenListedRow("."));
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_TRUE(OpenListedRow("TOTAL"));
    EXPECT_EQ(CurrentLevel, 1);

    ASSERT_TRUE(OpenListedRow("Alpha"));
    EXPECT_EQ(CurrentLevel, 2);
    EXPECT_EQ(std::string(CurrentPath), top + "Alpha\\");
    EXPECT_EQ(WindowTitle(), top + "Alpha\\");
    EXPECT_TRUE(ButtonEnabled(CMD_DIRUP));
    std::vector<std::string> level2 = ListedNames();
    ASSERT_EQ(level2.size(), 4u);   // Sub2, Sub1 and the "." row in size order, the total last
    EXPECT_EQ(level2.back(), "TOTAL");
    // The "." and total rows of a deeper level stand for the listed directory: never opened.
    SendMessageA(MainList, LB_SETCARETINDEX, 3, FALSE);
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_MAINLIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(MainList));
    EXPECT_EQ(CurrentLevel, 2);

    Command(CMD_DIRUP);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_EQ(std::string(CurrentPath), top);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".", "Beta", "Alpha", "Gamma", "TOTAL"}));

    // Above the root: the parent is scanned as the new root.
    Command(CMD_DIRUP);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_EQ(std::string(ScanRoot), base);
    EXPECT_EQ(std::string(CurrentPath), base);
    std::vector<std::string> names = ListedNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "TOP"), names.end());
}

TEST_F(MainWindowTest, BackspaceGoesUpOnlyWhileTheButtonIsEnabled) {
    ASSERT_EQ(ScanPath(top), 0);
    ASSERT_TRUE(OpenListedRow("Alpha"));
    SendMessageA(MainWindow, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(CurrentLevel, 1);
    AllowUp(false);
    ASSERT_FALSE(ButtonEnabled(CMD_DIRUP));
    SendMessageA(MainWindow, WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(std::string(CurrentPath), top);
}

TEST_F(MainWindowTest, ADirectoryRemovedWhileListedIsNotOpened) {
    ASSERT_EQ(ScanPath(top), 0);
    RemoveDirectoryA((top + "Alpha\\Sub2").c_str());   // not empty: stays
    DeleteFileA((top + "Alpha\\Sub1\\b.dat").c_str());
    RemoveDirectoryA((top + "Alpha\\Sub1").c_str());
    DeleteFileA((top + "Alpha\\Sub2\\c.dat").c_str());
    RemoveDirectoryA((top + "Alpha\\Sub2").c_str());
    DeleteFileA((top + "Alpha\\a.txt").c_str());
    ASSERT_TRUE(RemoveDirectoryA((top + "Alpha").c_str()));
    EXPECT_TRUE(OpenListedRow("Alpha"));
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_EQ(std::string(CurrentPath), top);
}

TEST_F(MainWindowTest, AnAbortFromInsideTheScanLeavesAnEmptyList) {
    ASSERT_EQ(ScanPath(top), 0);
    std::string big = FixtureRoot("AbortBig");
    std::vector<std::string> lines;
    for (int d = 0; d < 300; ++d) lines.push_back("D" + std::to_string(d) + "\\E\\f.txt 10");
    MakeTree(big, lines);
    // The scan's first drain dispatches these: only the abort may act while it runs.
    PostMessageA(MainWindow, WM_COMMAND, CMD_KEYNAME, 0);
    PostMessageA(MainWindow, WM_COMMAND, CMD_EXTMODE, 0);
    PostMessageA(MainWindow, WM_COMMAND, CMD_DIRUP, 0);
    PostMessageA(MainWindow, WM_CLOSE, 0, 0);
    PostMessageA(MainWindow, WM_COMMAND, CMD_ABORT, 0);
    int sort = Settings.Sort;
    EXPECT_EQ(ScanPath(big), 0);
    EXPECT_TRUE(IsWindow(MainWindow));   // the close request was refused
    EXPECT_EQ(Settings.Sort, sort);
    EXPECT_EQ(Settings.DspExt, DirectoryMode);
    EXPECT_EQ(StatusText(), "中断");
    EXPECT_EQ(SendMessageA(MainList, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(std::string(ScanRoot), top);   // the last complete scan
    EXPECT_FALSE(AbortFlag);
    EXPECT_FALSE(ScanRunning);
    EXPECT_FALSE(MenuGrayed(CMD_EXIT));
    // The next scan runs normally.
    EXPECT_EQ(ScanPath(top), 0);
    EXPECT_EQ(ListedNames().size(), 5u);
}

TEST_F(MainWindowTest, HeldOffCommandsPostedDuringAScanDoNothing) {
    Settings.Sort = SortSizeAscending;
    PostMessageA(MainWindow, WM_COMMAND, CMD_KEYGAP, 0);
    PostMessageA(MainWindow, WM_COMMAND, CMD_DESCENDING, 0);
    PostMessageA(MainWindow, WM_COMMAND, CMD_SPECIFYDIR, 0);
    PostMessageA(MainWindow, WM_COMMAND, CMD_COPYTREE, 0);
    ASSERT_EQ(ScanPath(top), 0);
    EXPECT_EQ(Settings.Sort, 2);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".", "Beta", "Alpha", "Gamma", "TOTAL"}));
}

// A clock that lets every poll of the scan drain the queue: once the scan has rows in its
// tables the commands are posted, and the drain that follows hands them to the window
// while the scan still runs.
struct PostWhenRowsExist : HostHook<PostWhenRowsExist> {
    std::vector<int> commands;
    uint32_t rowsWhenPosted = 0;
    uint32_t clock = 0;
    static bool Drain() {
        PostWhenRowsExist* me = Current();
        if (me->rowsWhenPosted == 0 && DirTab.count >= 3) {
            me->rowsWhenPosted = DirTab.count;
            for (int id : me->commands) PostMessageA(MainWindow, WM_COMMAND, id, 0);
        }
        return me->realPump->DrainMessages();
    }
    static uint32_t Tick() { return Current()->clock += 10; }
    explicit PostWhenRowsExist(std::vector<int> ids) : commands(std::move(ids)) {
        pump.DrainMessages = Drain;
        pump.TickCount = Tick;
    }
};

// The abort stops a scan or a deletion; arriving when neither runs (idle, or during a
// sort, which it cannot stop) it must not stop the next scan before it starts.
TEST_F(MainWindowTest, AnAbortWhenNoScanOrDeletionRunsLeavesTheNextScanAlone) {
    ASSERT_EQ(ScanPath(top), 0);
    Command(CMD_ABORT);
    EXPECT_FALSE(AbortFlag);
    {
        PostWhenRowsExist posting({CMD_ABORT});
        Command(CMD_KEYSIZE);
        ASSERT_GE(posting.rowsWhenPosted, 3u) << "posted while the sort ran";
    }
    EXPECT_FALSE(AbortFlag);
    ASSERT_EQ(ScanPath(top), 0);
    EXPECT_NE(StatusText(), "中断");
    EXPECT_EQ(ListedNames().size(), 5u);
}

TEST_F(MainWindowTest, AnAbortDuringADeletionStopsItAtTheNextEntry) {
    ASSERT_EQ(ScanPath(top), 0);
    ASSERT_TRUE(SelectListedRow("Gamma"));
    {
        MessageBoxCatcher yes;
        yes.press = IDYES;
        PostWhenRowsExist posting({CMD_ABORT});
        Command(CMD_DELETEDIR);
        ASSERT_EQ(yes.texts.size(), 1u);
    }
    // One file went before the abort was heard.
    EXPECT_EQ(TestFileNames(top + "Gamma\\").size(), 2u);
    EXPECT_FALSE(AbortFlag);
}

// While the tables hold rows the view, key and report commands would sort and list half a
// scan: they must change nothing of what the user sees once the scan is listed.
TEST_F(MainWindowTest, HeldOffCommandsArrivingWhileTheTablesHoldRowsDoNothing) {
    std::string wide = FixtureRoot("HeldOffWithRows");
    std::vector<std::string> lines;
    // Sizes grow with the number, gaps shrink: size and gap order are each other's reverse.
    for (int d = 10; d < 40; ++d) lines.push_back("D" + std::to_string(d) + "\\f.txt " + std::to_string(d * 10));
    MakeTree(wide, lines);
    std::vector<std::string> bySize = {"."};
    for (int d = 10; d < 40; ++d) bySize.push_back("D" + std::to_string(d));
    bySize.push_back("TOTAL");
    Settings.Sort = SortSizeAscending;
    ASSERT_TRUE(PutClipboardText(MainWindow, "marker"));
    {
        PostWhenRowsExist posting({CMD_EXTMODE, CMD_KEYGAP, CMD_DESCENDING, CMD_COPYTREE});
        ASSERT_EQ(ScanPath(wide), 0);
        ASSERT_GE(posting.rowsWhenPosted, 3u) << "posted while the scan ran";
    }
    EXPECT_EQ(Settings.Sort, SortSizeAscending);
    EXPECT_EQ(Settings.DspExt, DirectoryMode);
    EXPECT_EQ(ListedNames(), bySize);
    EXPECT_TRUE(ButtonChecked(CMD_DIRMODE));
    EXPECT_TRUE(ButtonChecked(CMD_KEYSIZE));
    EXPECT_TRUE(ButtonChecked(CMD_ASCENDING));
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, std::string("marker") + '\0');
}

// The full-path report orders the table by whole paths, where the root's own files ("\\.")
// come before every directory; by name a directory beginning with a hyphen comes before
// "." in the user's order. The list then shows the user's order again, not the report's.
TEST_F(MainWindowTest, TheFullPathReportReturnsTheListToTheUsersOrder) {
    MakeTree(base, {"TOP\\-Dash\\h.txt 1"});
    ASSERT_EQ(ScanPath(top), 0);
    Command(CMD_KEYNAME);
    const std::vector<std::string> byName = {"-Dash", ".", "Alpha", "Beta", "Gamma", "TOTAL"};
    ASSERT_EQ(ListedNames(), byName);
    Command(CMD_COPYFULLPATH);
    std::string report = ReadClipboard(MainWindow).bytes;
    ASSERT_NE(report.find(top + "-Dash"), std::string::npos) << report;
    EXPECT_LT(report.find("  \\.\r\n"), report.find(top + "-Dash")) << report;   // the report's own order
    EXPECT_EQ(ListedNames(), byName);
    EXPECT_EQ(Settings.Sort, SortNameAscending);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_EQ(WindowTitle(), top);
}

// A click on a toolbar button as the mouse makes it: button down and up at its centre,
// posted, so that whatever drains the queue next (a running scan) dispatches it.
void PostToolbarClick(int id) {
    RECT r;
    ASSERT_TRUE(SendMessageA(ToolBar, TB_GETRECT, id, reinterpret_cast<LPARAM>(&r)));
    LPARAM centre = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageA(ToolBar, WM_LBUTTONDOWN, MK_LBUTTON, centre);
    PostMessageA(ToolBar, WM_LBUTTONUP, 0, centre);
}

void DispatchPending() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

TEST_F(MainWindowTest, CheckButtonsClickedDuringAScanShowTheStateAfterIt) {
    ASSERT_EQ(ScanPath(top), 0);
    ASSERT_EQ(Settings.Sort, 2);
    PostToolbarClick(CMD_EXTMODE);
    PostToolbarClick(CMD_KEYNAME);
    PostToolbarClick(CMD_DESCENDING);
    ASSERT_EQ(ScanPath(top), 0);
    EXPECT_EQ(Settings.DspExt, DirectoryMode);
    EXPECT_EQ(Settings.Sort, 2);
    EXPECT_TRUE(ButtonChecked(CMD_DIRMODE));
    EXPECT_FALSE(ButtonChecked(CMD_EXTMODE));
    EXPECT_TRUE(ButtonChecked(CMD_KEYSIZE));
    EXPECT_FALSE(ButtonChecked(CMD_KEYNAME));
    EXPECT_TRUE(ButtonChecked(CMD_ASCENDING));
    EXPECT_FALSE(ButtonChecked(CMD_DESCENDING));
    // The same click after the scan acts.
    PostToolbarClick(CMD_EXTMODE);
    DispatchPending();
    EXPECT_EQ(Settings.DspExt, ExtensionMode);
    EXPECT_TRUE(ButtonChecked(CMD_EXTMODE));
}

TEST_F(MainWindowTest, TheFontCommandActsDuringAScan) {
    HFONT before = ListFont;
    int width = Settings.Width, height = Settings.Height;
    MessageBoxCatcher catcher;   // presses OK in the font dialog
    PostMessageA(MainWindow, WM_COMMAND, CMD_FONT, 0);
    ASSERT_EQ(ScanPath(top), 0);
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_NE(ListFont, before);                  // made again from the dialog's choice
    EXPECT_EQ(Settings.Width, width - 1);         // and the window laid out again
    EXPECT_EQ(Settings.Height, height - 1);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".", "Beta", "Alpha", "Gamma", "TOTAL"}));
}

// The dialog shows the list's font: its face is one the dialog lists (the prefix maps the
// program's faces to installed fonts under their own names), and its size.
TEST_F(MainWindowTest, TheFontDialogOpensOnTheListsFont) {
    MessageBoxCatcher catcher;
    catcher.press = IDCANCEL;
    catcher.picture = "font_dialog.bmp";
    Command(CMD_FONT);
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_NE(catcher.texts[0].find("|ＭＳ Ｐゴシック|"), std::string::npos) << catcher.texts[0];
    EXPECT_NE(catcher.texts[0].find("|14|"), std::string::npos) << catcher.texts[0];   // -19 pixels at 96 dpi
}

// Wine's font dialog writes the face and size it shows into the structure it was given
// as soon as it opens, so a dialog left with Cancel must leave the setting as it was.
TEST_F(MainWindowTest, TheFontDialogLeftWithCancelChangesNothing) {
    ASSERT_EQ(ScanPath(top), 0);
    const LogFont before = Settings.Font;
    HFONT font = ListFont;
    int width = Settings.Width, height = Settings.Height;
    MessageBoxCatcher catcher;
    catcher.press = IDCANCEL;
    Command(CMD_FONT);
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_EQ(std::memcmp(&Settings.Font, &before, sizeof before), 0)
        << "face now " << Settings.Font.lfFaceName << ", height " << Settings.Font.lfHeight;
    EXPECT_EQ(ListFont, font);
    EXPECT_EQ(Settings.Width, width);
    EXPECT_EQ(Settings.Height, height);
}

// The flashes and drains counted; the user restores the window after the third flash,
// or a watchdog does after 20 s.
struct CountedFlashing : HostHook<CountedFlashing> {
    int flashes = 0;
    int drainsSinceFirstFlash = 0;
    bool watchdogFired = false;
    UINT_PTR watchdog;
    static void Flash() {
        CountedFlashing* me = Current();
        me->realWindow->FlashMain();
        if (++me->flashes == 3) PostMessageA(MainWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
    }
    static bool Drain() {
        CountedFlashing* me = Current();
        if (me->flashes > 0) ++me->drainsSinceFirstFlash;
        return me->realPump->DrainMessages();
    }
    static void CALLBACK Watchdog(HWND, UINT, UINT_PTR, DWORD) {
        Current()->watchdogFired = true;
        OpenIcon(MainWindow);
    }
    CountedFlashing() {
        window.FlashMain = Flash;
        pump.DrainMessages = Drain;
        watchdog = SetTimer(nullptr, 0, 20000, Watchdog);
    }
    ~CountedFlashing() { KillTimer(nullptr, watchdog); }
};

TEST_F(MainWindowTest, AMinimisedWindowFlashesUntilRestoredWithoutSpinning) {
    Settings.Icon = 0;
    Settings.Flash = 0;
    Settings.WavName[0] = '\0';
    CountedFlashing flashing;
    ASSERT_EQ(ScanPath(top), 0);
    EXPECT_FALSE(flashing.watchdogFired) << "flashed " << flashing.flashes << " times";
    EXPECT_GE(flashing.flashes, 3);
    EXPECT_FALSE(IsIconic(MainWindow));
    // One wake per flash and the odd other message, not a busy loop.
    EXPECT_LT(flashing.drainsSinceFirstFlash, 60);
    EXPECT_EQ(ListedNames().size(), 5u);
}

// Pixels of the list's client area on the screen that are not the white ground, once the
// list has painted what it takes to be out of date; the first row, where an empty list
// with the focus draws its focus frame, is left out.
// The list's own pixels, not the screen's: the screen may not have been brought up to date.
int MarkedListPixels() {
    UpdateWindow(MainList);
    RECT r;
    GetClientRect(MainList, &r);
    r.top += RowHeight + 1;
    HDC dc = GetDC(MainList);
    int marked = 0;
    for (int y = r.top; y < r.bottom; y += 2)
        for (int x = r.left; x < r.right; x += 2)
            if ((GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF) ++marked;
    ReleaseDC(MainList, dc);
    return marked;
}

int HeaderWidth(int item) {
    HDITEMA header = {};
    header.mask = HDI_WIDTH;
    SendMessageA(HeaderBar, HDM_GETITEMA, item, reinterpret_cast<LPARAM>(&header));
    return header.cxy;
}

// At the first drain of the scan, what the list shows once it is scrolled; then the abort.
struct ListDuringScan : HostHook<ListDuringScan> {
    bool probed = false;
    LRESULT rows = -1;
    int marked = -1;
    static bool Drain() {
        ListDuringScan* me = Current();
        if (!me->probed) {
            me->probed = true;
            me->rows = SendMessageA(MainList, LB_GETCOUNT, 0, 0);
            for (int line = 0; line < 3; ++line) SendMessageA(MainList, WM_VSCROLL, SB_LINEDOWN, 0);
            me->marked = MarkedListPixels();
            AbortFlag = true;
        }
        return me->realPump->DrainMessages();
    }
    ListDuringScan() { pump.DrainMessages = Drain; }
};

TEST_F(MainWindowTest, DuringAScanTheListShowsNothingStaleAndAnAbortLeavesNoOldWidths) {
    std::string wide = FixtureRoot("WideList");
    std::vector<std::string> lines;
    for (int d = 0; d < 120; ++d) lines.push_back("A_DIRECTORY_WITH_A_LONG_NAME_" + std::to_string(d) + "\\f.txt 10");
    MakeTree(wide, lines);
    ASSERT_EQ(ScanPath(wide), 0);
    ASSERT_EQ(SendMessageA(MainList, LB_GETCOUNT, 0, 0), 122);
    ASSERT_GT(MarkedListPixels(), 0);
    int nameWidth = HeaderWidth(0);
    LRESULT extent = SendMessageA(MainList, LB_GETHORIZONTALEXTENT, 0, 0);
    ASSERT_GT(nameWidth, 0);
    {
        ListDuringScan probe;
        ASSERT_EQ(ScanPath(top), 0);
        ASSERT_TRUE(probe.probed);
        EXPECT_EQ(probe.rows, 0) << "rows of the tables the scan has emptied";
        EXPECT_EQ(probe.marked, 0) << "stale pixels in the scrolled list";
    }
    EXPECT_EQ(StatusText(), "中断");
    EXPECT_EQ(SendMessageA(MainList, LB_GETCOUNT, 0, 0), 0);
    EXPECT_LT(HeaderWidth(0), nameWidth);   // as wide as its caption, no more
    EXPECT_LT(SendMessageA(MainList, LB_GETHORIZONTALEXTENT, 0, 0), extent);
    EXPECT_EQ(MarkedListPixels(), 0);
}

// The current directory of this process for as long as it lives.
struct CurrentDirectory {
    char saved[MAX_PATH];
    explicit CurrentDirectory(const std::string& path) {
        GetCurrentDirectoryA(sizeof saved, saved);
        SetCurrentDirectoryA(path.c_str());
    }
    ~CurrentDirectory() { SetCurrentDirectoryA(saved); }
};

TEST_F(MainWindowTest, DirectoryUpBeforeAnyCompleteScanScansTheParent) {
    // Before any scan the path is the current directory when the window was made.
    {
        CloseMainWindow();
        CurrentDirectory inside(top + "Alpha");
        OpenMainWindow();
        Command(CMD_DIRUP);
        EXPECT_EQ(std::string(ScanRoot), top);
        EXPECT_EQ(ListedNames(), (std::vector<std::string>{".", "Beta", "Alpha", "Gamma", "TOTAL"}));
        EXPECT_TRUE(ButtonEnabled(CMD_DIRUP));
    }
    // After a first scan that was aborted the button stays enabled, and acts.
    CloseMainWindow();
    OpenMainWindow();
    SetCurrentPath((top + "Alpha\\").c_str());
    {
        MessageBoxCatcher catcher;   // presses OK in the picker
        PostWhenRowsExist posting({CMD_ABORT});
        Command(CMD_SPECIFYDIR);
        ASSERT_EQ(catcher.texts.size(), 1u);
    }
    ASSERT_EQ(StatusText(), "中断");
    ASSERT_EQ(ScanRoot[0], '\0');
    ASSERT_TRUE(ButtonEnabled(CMD_DIRUP));
    Command(CMD_DIRUP);
    EXPECT_EQ(std::string(ScanRoot), top);
    EXPECT_EQ(std::string(CurrentPath), top);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".", "Beta", "Alpha", "Gamma", "TOTAL"}));
}

TEST_F(MainWindowTest, AQuitDuringAScanEndsTheProgramWithItsSettingsSaved) {
    PostQuitMessage(0);
    SetWindowPos(MainWindow, nullptr, 33, 44, 555, 333, SWP_NOZORDER);
    ASSERT_EQ(ScanPath(top), 0);
    EXPECT_TRUE(QuitPending);
    EXPECT_EQ(StatusText(), "中断");
    EXPECT_TRUE(IsWindow(MainWindow));
    EXPECT_EQ(RunMessageLoop(nullptr), 0);   // re-posts the quit, then closes the window
    EXPECT_EQ(MainWindow, nullptr);
    EXPECT_FALSE(QuitPending);
    HKEY key;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quillon\\Kestrel\\Position", 0, KEY_READ, &key), 0);
    DWORD width = 0, size = sizeof width;
    EXPECT_EQ(RegQueryValueExA(key, "Width", nullptr, nullptr, reinterpret_cast<BYTE*>(&width), &size), 0);
    RegCloseKey(key);
    EXPECT_EQ(width, 555u);
}

TEST_F(MainWindowTest, ACloseRequestAfterTheScanClosesTheWindow) {
    ASSERT_EQ(ScanPath(top), 0);
    SendMessageA(MainWindow, WM_CLOSE, 0, 0);
    EXPECT_EQ(MainWindow, nullptr);
}

struct StartCase {
    std::vector<const char*> args;
    const char* boxText;      // null: no box
    bool scanned;
};

TEST_F(MainWindowTest, StartDirectoriesThatCannotBeScanned) {
    std::string file = top + "root.txt";
    std::string missing = top + "NoSuch";
    const StartCase cases[] = {
        {{"Q:\\DATA"}, "指定のファイルが存在しません  Q:\\DATA", false},   // no such drive
        {{missing.c_str()}, "指定のファイルが存在しません", false},
        {{file.c_str()}, nullptr, false},   // it exists: ignored without a word
        {{"relative\\dir"}, nullptr, false},
        {{top.c_str()}, nullptr, true},
    };
    for (const StartCase& c : cases) {
        DirTab.count = 0;
        ExtTab.count = 0;
        SendMessageA(MainList, LB_RESETCONTENT, 0, 0);
        MessageBoxCatcher catcher;
        SetCurrentPath("C:\\BEFORE\\");
        StartFromArguments(c.args);
        if (!c.scanned) { EXPECT_STREQ(CurrentPath, "C:\\BEFORE\\") << c.args[0]; }
        if (c.boxText) {
            ASSERT_EQ(catcher.texts.size(), 1u) << c.args[0];
            EXPECT_NE(catcher.texts[0].find(c.boxText), std::string::npos) << catcher.texts[0];
        } else {
            EXPECT_TRUE(catcher.texts.empty()) << c.args[0];
        }
        EXPECT_EQ(SendMessageA(MainList, LB_GETCOUNT, 0, 0) > 0, c.scanned) << c.args[0];
        EXPECT_FALSE(MenuGrayed(CMD_SPECIFYDIR)) << c.args[0];   // the window stays usable
    }
}

TEST_F(MainWindowTest, ADriveWithoutInformationIsNotScanned) {
    ASSERT_EQ(ScanPath(top), 0);
    MessageBoxCatcher catcher;
    EXPECT_EQ(ScanPath("Q:\\DATA\\"), -1);
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_NE(catcher.texts[0].find("ドライブ情報が取得出来ませんでした  Q:|"), std::string::npos) << catcher.texts[0];
    EXPECT_STREQ(CurrentPath, "Q:");
    EXPECT_EQ(std::string(ScanRoot), top);
    EXPECT_FALSE(ScanRunning);
    EXPECT_FALSE(MenuGrayed(CMD_SPECIFYDIR));
    EXPECT_EQ(ListedNames().size(), 5u);   // the last scan stays listed
}

TEST_F(MainWindowTest, StartSwitchesAndTheExtensionModeOfTheStartDirectory) {
    Settings.DspExt = ExtensionMode;
    StartFromArguments({top.c_str()});
    EXPECT_EQ(Settings.DspExt, DirectoryMode);
    EXPECT_TRUE(ButtonChecked(CMD_DIRMODE));
    EXPECT_TRUE(ButtonEnabled(CMD_DIRUP));
    std::string lower = top;
    CharLowerA(&lower[0]);
    StartFromArguments({"/a", "/E", lower.c_str()});
    EXPECT_EQ(Settings.DRVFlag, 0);
    EXPECT_EQ(Settings.DspExt, ExtensionMode);
    EXPECT_TRUE(ButtonChecked(CMD_EXTMODE));
    EXPECT_EQ(WindowTitle(), top);   // upper-cased
}

struct CentreCase {
    int x, y, width, height;     // the main window's remembered place
    int left, top;               // where the 280 x 340 dialog goes; -1: at the far edge
};

TEST_F(MainWindowTest, CenterDialogOverTheMainWindowOnTheWorkArea) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const CentreCase cases[] = {
        {100, 50, 630, 374, 275, 67},
        {0, 0, 200, 120, 0, 0},                                 // the centre would leave the top left
        {work.right - 100, work.bottom - 60, 630, 374, -1, -1},  // the bottom right
    };
    HWND dialog = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 280, 340, nullptr, nullptr, AppInstance, nullptr);
    for (const CentreCase& c : cases) {
        Settings.Xpos = c.x;
        Settings.Ypos = c.y;
        Settings.Width = c.width;
        Settings.Height = c.height;
        SendMessageA(MainWindow, WM_COMMAND, CMD_CENTERDIALOG, reinterpret_cast<LPARAM>(dialog));
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_EQ(r.left, c.left < 0 ? work.right - 280 : c.left) << c.x;
        EXPECT_EQ(r.top, c.top < 0 ? work.bottom - 340 : c.top) << c.y;
    }
    DestroyWindow(dialog);
}

TEST_F(MainWindowTest, ThePickerOfASmallWindowInTheCornerShowsItsButtons) {
    SetWindowPos(MainWindow, nullptr, 0, 0, 200, 120, SWP_NOZORDER);
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    char path[PathBufferSize];
    lstrcpyA(path, top.c_str());
    MessageBoxCatcher catcher;   // presses OK
    EXPECT_EQ(PickDirectory(path, "検索ディレクトリ指定"), 1);
    ASSERT_EQ(catcher.buttons.size(), 2u);
    for (const RECT& button : catcher.buttons) {
        EXPECT_GT(button.right, button.left);
        RECT inside;
        IntersectRect(&inside, &button, &work);
        EXPECT_TRUE(EqualRect(&inside, &button))
            << button.left << "," << button.top << " " << button.right << "," << button.bottom;
    }
}

// Every dialog and message box the commands open, over a window pushed into either corner.
TEST_F(MainWindowTest, EveryDialogOfAWindowInACornerShowsItsButtons) {
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    lstrcpyA(Settings.ExeApl, "C:\\nowhere\\filer.exe");   // the filer command then says so in a box
    const POINT corners[] = {{work.left - 150, work.top}, {work.right - 120, work.bottom - 60}};
    // The path dialogs are cancelled: their OK on an empty path asks again.
    const struct { int id, press; } commands[] = {
        {CMD_ABOUT, IDOK},        {CMD_OTHEROPTIONS, IDOK},     {CMD_DISPLAYSETTINGS, IDOK},
        {CMD_FILERPROGRAM, IDCANCEL}, {CMD_ENDSOUND, IDCANCEL}, {CMD_WORKDIR, IDCANCEL},
        {CMD_DRIVEINFO, IDOK},    {CMD_FONT, IDOK},             {CMD_LAUNCHFILER, IDOK},
    };
    for (const POINT& corner : corners) {
        SetWindowPos(MainWindow, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        for (const auto& command : commands) {
            MessageBoxCatcher catcher;
            catcher.press = command.press;
            Command(command.id);
            const int id = command.id;
            ASSERT_FALSE(catcher.buttons.empty()) << id;
            for (const RECT& button : catcher.buttons) {
                RECT inside;
                IntersectRect(&inside, &button, &work);
                EXPECT_TRUE(EqualRect(&inside, &button)) << "command " << id << " at " << corner.x << "," << corner.y
                                                         << ": button at " << button.left << "," << button.top;
            }
        }
    }
}

TEST_F(MainWindowTest, TheSavedPlaceIsTheRestoredOneWhenClosedMinimisedOrMaximised) {
    const int states[] = {SW_MINIMIZE, SW_MAXIMIZE, SW_SHOWNORMAL};
    for (int state : states) {
        if (!MainWindow) OpenMainWindow();
        SetWindowPos(MainWindow, nullptr, 33, 44, 555, 333, SWP_NOZORDER);
        ShowWindow(MainWindow, state);
        CloseMainWindow();   // saves the settings as the program does on its way out
        HKEY key;
        ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Quillon\\Kestrel\\Position", 0, KEY_READ, &key), 0);
        std::vector<DWORD> place;
        for (const char* name : {"Xpos", "Ypos", "Width", "Height"}) {
            DWORD value = 0, size = sizeof value;
            RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
            place.push_back(value);
        }
        RegCloseKey(key);
        EXPECT_EQ(place, (std::vector<DWORD>{33, 44, 555, 333})) << state;
    }
}

TEST_F(MainWindowTest, TheWindowNeverShrinksBelowToolbarHeaderOneRowAndStatusBar) {
    SetWindowPos(MainWindow, nullptr, 0, 0, 60, 40, SWP_NOZORDER | SWP_NOMOVE);
    RECT client, header, list, status, lastButton;
    GetClientRect(MainWindow, &client);
    header = PlaceInMain(HeaderBar);
    list = PlaceInMain(MainList);
    status = PlaceInMain(StatusBar);
    int buttons = static_cast<int>(SendMessageA(ToolBar, TB_BUTTONCOUNT, 0, 0));
    SendMessageA(ToolBar, TB_GETITEMRECT, buttons - 1, reinterpret_cast<LPARAM>(&lastButton));
    EXPECT_LE(lastButton.right, client.right);               // every toolbar button
    EXPECT_LE(header.bottom, list.top);
    EXPECT_GE(status.top, list.bottom);                       // the status bar covers nothing
    EXPECT_EQ(status.bottom, client.bottom);
    RECT inside;
    GetClientRect(MainList, &inside);
    EXPECT_GE(inside.bottom, RowHeight) << "one row with the horizontal scroll bar shown";
    EXPECT_GT(client.right, 60);
}

TEST_F(MainWindowTest, PickerOkGivesTheStartDirectory) {
    const std::string starts[] = {top, top + "Alpha\\"};
    for (const std::string& start : starts) {
        char path[PathBufferSize];
        lstrcpyA(path, start.c_str());
        MessageBoxCatcher catcher;   // presses OK
        EXPECT_EQ(PickDirectory(path, "検索ディレクトリ指定"), 1);
        ASSERT_EQ(catcher.texts.size(), 1u);
        std::string chosen = path;
        CharUpperA(&chosen[0]);
        std::string expected = start;
        CharUpperA(&expected[0]);
        EXPECT_EQ(chosen, expected);
    }
}

// The save dialog opened in a folder of the tree, as it is when the user has browsed there.
const char* saveDialogFolder;
BOOL WINAPI SaveDialogInFolder(OPENFILENAMEA* dialog) {
    dialog->lpstrInitialDir = saveDialogFolder;
    return GetSaveFileNameA(dialog);
}

// A folder the picker or the archive's save dialog was in can be deleted afterwards: a
// dialog that left it as the process's current directory would keep it open without
// delete sharing, and the deletion could then neither list nor remove it.
TEST_F(MainWindowTest, AFolderADialogWasInCanBeDeletedAfterwards) {
    const std::string folder = top + "Alpha";
    saveDialogFolder = folder.c_str();
    const struct {
        const char* dialog;
        std::function<void()> open;
    } dialogs[] = {
        {"picker",
         [&] {
             char path[PathBufferSize];
             lstrcpyA(path, (folder + "\\").c_str());
             PickDirectory(path, "検索ディレクトリ指定");
         }},
        {"save dialog",
         [&] {
             auto dialog = ArchiveSaveDialog;
             ArchiveSaveDialog = SaveDialogInFolder;
             ArchiveDirectory(ShellRun, MainWindow, folder.c_str());   // saved inside the folder: refused with a message
             ArchiveSaveDialog = dialog;
         }},
    };
    for (const auto& d : dialogs) {
        char before[MAX_PATH], after[MAX_PATH];
        GetCurrentDirectoryA(sizeof before, before);
        {
            MessageBoxCatcher catcher;   // presses OK in the dialog and in any message
            d.open();
            EXPECT_FALSE(catcher.texts.empty()) << d.dialog;
        }
        GetCurrentDirectoryA(sizeof after, after);
        EXPECT_STREQ(after, before) << d.dialog;
        HANDLE h = CreateFileA(folder.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << d.dialog << ": error " << GetLastError();
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        SetCurrentDirectoryA(before);
    }
}

TEST_F(MainWindowTest, ErrorDisplayTogglesTheCheckAndTheWindow) {
    int before = Settings.ErrOut;
    Command(CMD_ERRORDISPLAY);
    EXPECT_NE(Settings.ErrOut, before);
    EXPECT_EQ((GetMenuState(GetMenu(MainWindow), CMD_ERRORDISPLAY, MF_BYCOMMAND) & MF_CHECKED) != 0, Settings.ErrOut != 0);
    EXPECT_EQ(IsWindowVisible(ErrorWindow) != 0, Settings.ErrOut != 0);
    Command(CMD_ERRORDISPLAY);
    EXPECT_EQ(Settings.ErrOut, before);
    EXPECT_EQ(IsWindowVisible(ErrorWindow) != 0, before != 0);
}

TEST_F(MainWindowTest, HelpWithoutItsFileSaysWhichFileIsMissing) {
    lstrcpyA(HelpPath, "C:\\nowhere\\KESTREL.hlp");
    lstrcpyA(GuidePath, "C:\\nowhere\\kestrel.html");
    MessageBoxCatcher catcher;
    Command(CMD_HELP);
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_NE(catcher.texts[0].find("指定のファイルが存在しません  C:\\nowhere\\KESTREL.hlp"), std::string::npos);
}

// What the help command asked of the help engine and of the shell.
struct HelpCalls {
    static std::vector<std::string>& Log() {
        static std::vector<std::string> log;
        return log;
    }
    static UINT_PTR& ShellResult() {
        static UINT_PTR result = 42;
        return result;
    }
    static BOOL WINAPI Engine(HWND, LPCSTR file, UINT command, ULONG_PTR) {
        Log().push_back(std::string("help ") + file + (command == HELP_CONTENTS ? " contents" : " other"));
        return TRUE;
    }
    static HINSTANCE WINAPI Shell(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT show) {
        Log().push_back(std::string("shell ") + (verb ? verb : "(default)") + " " + file +
                        (show == SW_SHOWNORMAL ? " shown" : " hidden") + (owner == MainWindow ? "" : " unowned"));
        return reinterpret_cast<HINSTANCE>(ShellResult());
    }
};

TEST_F(MainWindowTest, HelpOpensTheHelpFileElseTheGuideThroughTheShell) {
    std::string dir = MakeTempDirectory("help");
    ASSERT_FALSE(dir.empty());
    const std::string help = dir + "KESTREL.hlp", guide = dir + "kestrel.html", missing = dir + "missing";
    WriteTestFile(help, "?_");
    WriteTestFile(guide, "<!DOCTYPE html>");
    const struct {
        std::string help, guide;
        UINT_PTR shellResult;
        std::string call, message;
    } cases[] = {
        {help, guide, 42, "help " + help + " contents", ""},
        {missing, guide, 42, "shell open " + guide + " shown", ""},
        // No program for .html: the guide's path, to open in a browser.
        {missing, guide, SE_ERR_NOASSOC, "shell open " + guide + " shown", "ブラウザで開いてください。\n\n" + guide + "|"},
        {missing, guide, SE_ERR_ACCESSDENIED, "shell open " + guide + " shown",
         "アプリケーション実行エラーです  [" + guide + ":5]"},
        {missing, "", 42, "", "指定のファイルが存在しません  " + missing},   // a folder too long for the guide
    };
    auto engine = HelpEngine;
    auto shell = ShellOpen;
    HelpEngine = HelpCalls::Engine;
    ShellOpen = HelpCalls::Shell;
    for (const auto& c : cases) {
        lstrcpyA(HelpPath, c.help.c_str());
        lstrcpyA(GuidePath, c.guide.c_str());
        HelpCalls::Log().clear();
        HelpCalls::ShellResult() = c.shellResult;
        MessageBoxCatcher catcher;
        Command(CMD_HELP);
        EXPECT_EQ(HelpCalls::Log(), c.call.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.call})
            << c.help << " / " << c.guide;
        if (c.message.empty()) {
            EXPECT_TRUE(catcher.texts.empty()) << catcher.texts[0];
        } else {
            ASSERT_EQ(catcher.texts.size(), 1u) << c.help;
            EXPECT_NE(catcher.texts[0].find(c.message), std::string::npos) << catcher.texts[0];
        }
    }
    HelpEngine = engine;
    ShellOpen = shell;
    GuidePath[0] = '\0';
    RemoveTestTree(dir);
}

// The registry holds a path of up to 1,023 characters; the shell takes one of MAX_PATH.
TEST_F(MainWindowTest, AFilerPathOfAnyLengthTheSettingHoldsGivesTheStartMessage) {
    for (size_t length : {259u, 260u, 520u, 521u, 1000u, 1023u}) {
        std::string program = "C:\\" + std::string(length - 3, 'f');
        lstrcpyA(Settings.ExeApl, program.c_str());
        MessageBoxCatcher catcher;
        Command(CMD_LAUNCHFILER);
        ASSERT_EQ(catcher.texts.size(), 1u) << length;
        EXPECT_NE(catcher.texts[0].find("アプリケーション実行エラーです  [" + program + ":2]|"), std::string::npos)
            << length << " " << catcher.texts[0].substr(0, 80);
    }
}

TEST_F(MainWindowTest, LaunchingAMissingFilerShowsTheProgramAndTheResult) {
    Settings.ExeApl[0] = '\0';
    {
        MessageBoxCatcher catcher;
        Command(CMD_LAUNCHFILER);
        EXPECT_TRUE(catcher.texts.empty());
    }
    lstrcpyA(Settings.ExeApl, "C:\\nowhere\\filer.exe");
    MessageBoxCatcher catcher;
    Command(CMD_LAUNCHFILER);
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_NE(catcher.texts[0].find("アプリケーション実行エラーです  [C:\\nowhere\\filer.exe:"), std::string::npos)
        << catcher.texts[0];
}

}  // namespace
