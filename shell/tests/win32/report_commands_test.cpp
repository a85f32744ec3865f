// The report commands through the real clipboard, with a main window and list of the test's own.
#include "engine/sort.h"
#include "engine/state.h"
#include "reports/tests/report_fixture.h"
#include "reports/win32/clipboard.h"
#include "shell/win32/app.h"
#include "shell/win32/commands.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/report_commands.h"
#include "res/resource.h"
#include "testing/win32/clipboard_text.h"
#include "testing/win32/dialog_windows.h"
#include <windows.h>
#include <functional>

namespace {

// ASSERT_TRUE returns only from the function it stands in, so a failure here marks the test failed
// but the calling test runs on.
void PutMarker(HWND window, const char* marker) { ASSERT_TRUE(PutClipboardText(window, marker)); }

// Texts of the message boxes shown while action runs; each box is answered with OK.
std::vector<std::string>* shownBoxes = nullptr;

// Runs on the test's own thread, called by the message loop of the modal box while the action is
// still blocked inside it. Ticks that find no box do nothing.
void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindDialog(nullptr);
    if (!box) return;
    shownBoxes->push_back(MessageBoxText(box));
    // Posted, not sent, so this callback returns to the box's loop before the box closes. Posted
    // messages come out ahead of WM_TIMER, so the box is gone before the next tick could record it
    // a second time.
    PostMessageA(box, WM_COMMAND, IDOK, 0);
}

// Ticks arrive only while the action pumps messages, so an action that shows no box gives an empty
// vector. Calls must not be nested, since shownBoxes is a single global that points at this call's
// local vector and is cleared before returning.
std::vector<std::string> MessageBoxesDuring(const std::function<void()>& action) {
    std::vector<std::string> boxes;
    shownBoxes = &boxes;
    // With no window given, SetTimer makes up the id itself, and KillTimer needs that returned
    // value.
    UINT_PTR timer = SetTimer(nullptr, 0, 50, LookForBox);
    action();
    KillTimer(nullptr, timer);
    shownBoxes = nullptr;
    return boxes;
}

class ReportCommandsTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        AppInstance = GetModuleHandleA(nullptr);
        MainWindow = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                     nullptr, nullptr, AppInstance, nullptr);
        ASSERT_NE(MainWindow, nullptr);
        // An owner-drawn list box without LBS_HASSTRINGS keeps a number for each item instead of a
        // text, which is what ListedRows reads back.
        MainList = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_NOTIFY | LBS_OWNERDRAWFIXED,
                                   0, 0, 300, 200, MainWindow, reinterpret_cast<HMENU>(1), AppInstance, nullptr);
        ASSERT_NE(MainList, nullptr);
        ScanRunning = false;
        // The commands' sorts report to the fake, as the tables are the fake's.
        shellRun = ShellRun;
        ShellRun = FakeRun();
    }
    void TearDown() override {
        // Destroying the main window destroys its child list too, so MainList only has to be
        // cleared.
        DestroyWindow(MainWindow);
        MainWindow = MainList = nullptr;
        ReportTest::TearDown();
        ShellRun = shellRun;
        // The fake file system goes with the fake tables: the window tests scan real trees.
        Fs = nullptr;
    }
    RunPlatform shellRun;

    // The list's items, each a row number.
    std::vector<int> ListedRows() {
        std::vector<int> rows;
        int n = static_cast<int>(SendMessageA(MainList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i) rows.push_back(static_cast<int>(SendMessageA(MainList, LB_GETITEMDATA, i, 0)));
        return rows;
    }
};

// DOCS counts OLD's 500 bytes within its 3,500, so TOTAL is 10,000 + 3,500 + 100 = 13,600, and
// SRC's ratio is 10,000 / 13,600 = 73.53%.
TEST_F(ReportCommandsTest, FullPathCommandCopiesAndReturnsToTheUsersOrder) {
    SetDirs(WorkTree());
    Settings.Sort = SortSizeDescending;
    SortDirTable(FakeObserver(), Settings.Sort);
    // Starts one level down, in DOCS, so that the checks for level 1 and the root path prove that
    // the command moved there.
    SetCurrentLevel(2);
    SetCurrentPath("C:\\WORK\\DOCS\\");
    OnCopyFullPath();
    // The user's key orders the whole table, at every depth.
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, ClipboardBlock(Lines({
        R"(     Size        Gap      Ratio   File  Dir  DirName)",
        R"(       10,000       2,288  73.53%    3/   0  C:\WORK\SRC)",
        R"(        3,500       8,788  25.74%    3/   1  C:\WORK\DOCS)",
        R"(          500       3,596   3.68%    1/   0  C:\WORK\DOCS\OLD)",
        R"(          100       3,996   0.74%    1/   2  \.)",
        R"(       13,600      15,072 100.00%    7/   3  TOTAL)",
    })));
    // Back in size order at the top level: SRC, DOCS, OLD, "\.", TOTAL.
    EXPECT_STREQ(DirTab.rows[1].name, "C:\\WORK\\SRC");
    EXPECT_STREQ(DirTab.rows[4].name, "\\.");
    EXPECT_EQ(CompareMode, ByComponent);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_STREQ(CurrentPath, "C:\\WORK\\");
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    // Items hold zero-based numbers while DirTab.rows counts from 1: item 0 is SRC in rows[1] and
    // item 4 is TOTAL in rows[5]. Number 2, OLD, is missing because it lies below the top level.
    EXPECT_EQ(ListedRows(), (std::vector<int>{0, 1, 3, 4}));
}

TEST_F(ReportCommandsTest, TreeCommandCopiesTheTree) {
    SetDirs(WorkTree());
    SortDirTable(FakeObserver(), Settings.Sort);
    OnCopyTree();
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, ClipboardBlock(WorkTreeReport()));
    EXPECT_TRUE(IsWindowEnabled(MainWindow));
    EXPECT_EQ(CompareMode, ByComponent);
}

TEST_F(ReportCommandsTest, LevelCommandCopiesTheListedLevelInBothModes) {
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    Settings.Sort = SortSizeDescending;
    SortDirTable(FakeObserver(), Settings.Sort);
    OnCopyCurrent();
    EXPECT_EQ(ReportPaths(ReadClipboard(MainWindow).bytes.c_str()),
              (std::vector<std::string>{R"(C:\WORK\SRC)", R"(C:\WORK\DOCS)", R"(\.)", "TOTAL"}));

    Settings.DspExt = ExtensionMode;
    Settings.Sort = SortSizeAscending;
    SortExtTable(FakeObserver(), Settings.Sort);
    // Taken before the command runs, so nothing the command does to the table can change the
    // expected text.
    const std::string extensions = WorkExtensionReport();
    OnCopyCurrent();
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, ClipboardBlock(extensions));
    // Both commands give the same text in extension mode. Without the marker, the second check
    // would pass on what OnCopyCurrent left behind.
    PutMarker(MainWindow, "marker");
    OnCopyFullPath();
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, ClipboardBlock(extensions));
}

TEST_F(ReportCommandsTest, TreeCommandInExtensionModeAsksForDirectoryMode) {
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    Settings.DspExt = ExtensionMode;
    PutMarker(MainWindow, "marker");
    auto boxes = MessageBoxesDuring([] { OnCopyTree(); });
    EXPECT_EQ(boxes, std::vector<std::string>{"画面をディレクトリ表示モードにして下さい"});
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, ClipboardBlock("marker"));
}

// The aborted case has a directory row but no closing TOTAL row. In both cases the full path and
// level commands leave the clipboard alone, while the tree command replaces it with a bare header.
TEST_F(ReportCommandsTest, WithoutAFinishedScanOnlyTheTreeHeaderIsCopied) {
    struct Case {
        const char* what;
        std::vector<FixtureDir> rows;
    } cases[] = {
        {"before any scan", {}},
        {"aborted", {{"C:\\WORK\\DOCS\\OLD\\", 2, 0, 0, 1, 1, 500, 500, 3596, 3596}}},
    };
    for (const Case& c : cases) {
        SetDirs(c.rows);
        PutMarker(MainWindow, "marker");
        OnCopyFullPath();
        OnCopyCurrent();
        // Has to be checked before OnCopyTree, which overwrites the marker.
        EXPECT_EQ(ReadClipboard(MainWindow).bytes, ClipboardBlock("marker")) << c.what;
        OnCopyTree();
        EXPECT_EQ(ReadClipboard(MainWindow).bytes,
                  ClipboardBlock(Lines({R"( DirName                                Size        Gap      Ratio   File  Dir)"})))
            << c.what;
        EXPECT_STREQ(CurrentPath, "C:\\WORK\\") << c.what;
        EXPECT_TRUE(IsWindowEnabled(MainWindow)) << c.what;
    }
}

TEST_F(ReportCommandsTest, CommandsDoNothingWhileAScanRuns) {
    SetDirs(WorkTree());
    PutMarker(MainWindow, "marker");
    ScanRunning = true;
    // Goes through DispatchCommand, unlike the other tests, which call the handlers directly.
    for (int id : {CMD_COPYFULLPATH, CMD_COPYTREE, CMD_COPYCURRENT}) DispatchCommand(id, 0);
    ScanRunning = false;
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, ClipboardBlock("marker"));
    EXPECT_STREQ(DirTab.rows[1].name, "C:\\WORK\\DOCS\\OLD");  // not re-sorted
}

// Another window keeps the clipboard open until released.
struct ClipboardHolder {
    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;

    // The window is created and destroyed on this thread because a window can be destroyed only by
    // the thread that made it. The clipboard is opened but not emptied, so its text survives.
    static DWORD WINAPI Hold(void* self) {
        ClipboardHolder* h = static_cast<ClipboardHolder*>(self);
        HWND window = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        BOOL held = OpenClipboard(window);
        // Signalled even when the clipboard could not be opened, otherwise the constructor would
        // wait forever.
        SetEvent(h->opened);
        WaitForSingleObject(h->release, INFINITE);
        if (held) CloseClipboard();
        DestroyWindow(window);
        return 0;
    }
    // Returns only once the thread has tried to open the clipboard, so the test body cannot run
    // ahead of it.
    ClipboardHolder() {
        thread = CreateThread(nullptr, 0, Hold, this, 0, nullptr);
        WaitForSingleObject(opened, INFINITE);
    }
    // The thread uses this object and its events, so it must have ended before the handles are
    // closed and the members go.
    ~ClipboardHolder() {
        SetEvent(release);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(opened);
        CloseHandle(release);
    }
};

TEST_F(ReportCommandsTest, AClipboardHeldByAnotherWindowIsReportedAndKeepsItsText) {
    SetDirs(WorkTree());
    SortDirTable(FakeObserver(), Settings.Sort);
    PutMarker(MainWindow, "marker");
    std::vector<std::string> boxes;
    {
        // The holder's scope ends before the clipboard is read, because ReadClipboard needs it
        // released.
        ClipboardHolder holder;
        boxes = MessageBoxesDuring([] { OnCopyCurrent(); });
    }
    EXPECT_EQ(boxes, std::vector<std::string>{"クリップボードにコピー出来ませんでした"});
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, ClipboardBlock("marker"));
    // Once released, the same command succeeds.
    OnCopyCurrent();
    EXPECT_EQ(ReportPaths(ReadClipboard(MainWindow).bytes.c_str()).size(), 4u);
}

TEST_F(ReportCommandsTest, ALargeTreeGoesOverWhole) {
    // 100,000 directories below C:\BIG\: groups of a parent and nine children.
    std::vector<FixtureDir> rows;
    SetRoot("C:\\BIG\\");
    for (int parent = 0; parent < 10000; ++parent) {
        std::string name = "C:\\BIG\\P" + std::to_string(parent);
        for (int child = 0; child < 9; ++child)
            rows.push_back({name + "\\C" + std::to_string(child), 2, 0, 0, 1, 1, 10, 10, 4086, 4086});
        // The parent's tree figures sum its nine children: 9 x 10 = 90 bytes and 9 x 4,086 =
        // 36,774 of gap. Ten thousand such groups give the 900,000 and 367,740,000 of the TOTAL
        // row.
        rows.push_back({name, 1, 9, 9, 0, 9, 0, 90, 0, 36774});
    }
    rows.push_back({"\\.", 1, 10000, 10000, 0, 0, 0, 0, 0, 0});
    rows.push_back({"\\TOTAL", 1, 100000, 100000, 90000, 90000, 900000, 900000, 367740000, 367740000});
    SetDirs(rows);
    OnCopyTree();
    ClipboardText clip = ReadClipboard(MainWindow);
    const uint64_t length = MeasureReport(TreeReport);
    // Guards the checks below against passing on a short report, and keeps length - 60 from
    // wrapping below zero.
    ASSERT_GT(length, 100000u * 40);
    // The block holds the text and one terminating zero. The next check finds the first zero
    // exactly at the end, so no earlier one cuts the text short.
    EXPECT_EQ(clip.blockSize, length + 1);
    EXPECT_EQ(clip.bytes.find('\0'), length);
    EXPECT_EQ(clip.bytes.substr(length - 60, 60), Report(TreeReport).substr(length - 60));
}

}  // namespace
