// What grew since the last scan, in the real window: a tree scanned, changed (a directory
// grown, one shrunk, one added, one removed) and scanned again shows each directory's
// change, sorts by it apart from the stored order, names the scan it is compared with and
// what vanished, and refuses every earlier file that is no sound scan of the root.
#include "shell/tests/win32/growth_fixture.h"
#include "engine/sort.h"
#include "shell/win32/change_commands.h"
#include "shell/win32/commands.h"
#include "shell/win32/growth_view.h"
#include "settings/win32/registry.h"
#include "testing/win32/dialog_windows.h"
#include "testing/win32/pictures.h"
#include "view/change_view.h"
#include <atomic>
#include <thread>

namespace {

// The open dialog of the pick command answering with a file of the test's.
std::wstring pickAnswer;
BOOL WINAPI AnswerPick(OPENFILENAMEW* dialog) {
    if (pickAnswer.empty()) return FALSE;
    lstrcpynW(dialog->lpstrFile, pickAnswer.c_str(), static_cast<int>(dialog->nMaxFile));
    return TRUE;
}

class ChangeColumnTest : public GrowthWindowTest {
protected:
    void SetUp() override {
        GrowthWindowTest::SetUp();
        OpenFileDialog = AnswerPick;
        pickAnswer.clear();
        ChangeOrderChosen = false;
        root = base + "T\\";
        MakeTreeBefore(root);
    }
    void TearDown() override {
        OpenFileDialog = GetOpenFileNameW;
        GrowthWindowTest::TearDown();
    }

    // The tree scanned, changed and scanned again with the column on.
    void ScanChangeAndScanAgain() {
        ASSERT_EQ(ScanPath(root), 0);
        ASSERT_EQ(Kept().size(), 1u);
        ChangeTree(root);
        Settings.DspChange = 1;
        MessageBoxCatcher boxes;
        ASSERT_EQ(ScanPath(root), 0);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{});
    }

    // The newest kept scan of the root replaced by text under a later name.
    std::string PutNewestKept(const std::string& text) {
        std::vector<std::string> kept = Kept();
        std::string name = kept.back().substr(0, 9) + "29991231-235959-999.csv";
        WriteTestFile(Folder() + name, text);
        return Folder() + name;
    }

    std::string root;
};

const std::vector<std::string> ChangedRows = {". 0", "SAME 0", "NEW new", "SMALL -4,000", "BIG +2,000", "TOTAL -2,600"};

TEST_F(ChangeColumnTest, EachDirectoryShowsItsChangeAndTheStatusBarWhatItIsComparedWith) {
    ScanChangeAndScanAgain();
    EXPECT_EQ(NamesAndChanges(), ChangedRows);   // by size ascending, as stored
    EXPECT_EQ(Captions(), (std::vector<std::string>{"DirName", "", "Size ▲", "増減", "Gap", "Ratio", "File", "Dir"}));
    EXPECT_GT(ColumnWidths[ChangeColumn], 0);
    const std::string kept = ReadTestFile(Folder() + Kept().front());
    const std::string time = kept.substr(3 + 8, 19);   // after the mark and "Scanned,"
    EXPECT_EQ(StatusPart(1), "比較: " + time + "  消えたディレクトリ: 2 (1000B)");
    EXPECT_EQ(StatusPart(0).rfind("ﾄﾞﾗｲﾌﾞ：", 0), 0u) << StatusPart(0);
    SaveWindowPicture(MainWindow, "change_column.bmp");

    // In the current unit.
    Settings.DspByte = UnitKiloByte;
    FinishViewCommand();
    EXPECT_EQ(NamesAndChanges(5)[4], "BIG +2K");
    // Extension mode has no such column, and the status bar says nothing of it there.
    Command(CMD_EXTMODE);
    EXPECT_EQ(Captions().size(), 7u);
    EXPECT_EQ(StatusPart(1), "<no part>");
    Command(CMD_DIRMODE);
    EXPECT_EQ(CaptionAt(3), "増減");
    EXPECT_EQ(StatusPart(1), "比較: " + time + "  消えたディレクトリ: 2 (1000B)");

    // Off: the window is as it always was.
    Command(CMD_SHOWCHANGE);
    EXPECT_EQ(Settings.DspChange, 0);
    EXPECT_FALSE(ButtonChecked(CMD_SHOWCHANGE));
    EXPECT_EQ(Captions(), (std::vector<std::string>{"DirName", "", "Size ▲", "Gap", "Ratio", "File", "Dir"}));
    EXPECT_EQ(StatusPart(1), "<no part>");
    EXPECT_EQ(NamesAndChanges(5)[4], "BIG ");
    // On again: compared with the same earlier scan, not with the one just kept.
    Command(CMD_SHOWCHANGE);
    EXPECT_TRUE(ButtonChecked(CMD_SHOWCHANGE));
    EXPECT_EQ(NamesAndChanges(5)[4], "BIG +2K");
    EXPECT_EQ(StatusPart(1), "比較: " + time + "  消えたディレクトリ: 2 (1000B)");
}

// Beside the comparison, the drive line keeps the fields that fit whole (none cut in half),
// and all of them again where the bar is wide enough or the comparison goes.
TEST_F(ChangeColumnTest, TheDriveLineBesideTheComparisonLosesOnlyWholeFields) {
    ScanChangeAndScanAgain();
    Command(CMD_SHOWCHANGE);
    const std::string whole = StatusPart(0);
    ASSERT_EQ(whole.rfind("ﾄﾞﾗｲﾌﾞ：", 0), 0u) << whole;
    Command(CMD_SHOWCHANGE);
    auto expectFitted = [&](const char* where) {
        const std::string shown = StatusPart(0);
        RECT part = {0, 0, 0, 0};
        SendMessageA(StatusBar, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&part));
        EXPECT_LE(TextWidthIn(StatusBar, shown), part.right - part.left) << where << ": " << shown;
        EXPECT_EQ(whole.compare(0, shown.size(), shown), 0) << where << ": " << shown;
        EXPECT_TRUE(shown.size() == whole.size() || whole.compare(shown.size(), 2, "  ") == 0) << where << ": " << shown;
        return shown;
    };
    const std::string cut = expectFitted("default size");
    EXPECT_LT(cut.size(), whole.size());
    EXPECT_GT(cut.size(), std::string("ﾄﾞﾗｲﾌﾞ：C").size());
    SetWindowPos(MainWindow, nullptr, 0, 0, 1200, 374, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(expectFitted("wide"), whole);
    SetWindowPos(MainWindow, nullptr, 0, 0, 630, 374, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(expectFitted("default size again"), cut);
    Command(CMD_SHOWCHANGE);
    EXPECT_EQ(StatusPart(0), whole);
}

TEST_F(ChangeColumnTest, AtALevelBelowTheRootTheDotRowIsTheOwnFilesAndTheTotalTheSubtree) {
    MakeTree(root, {"BIG\\IN\\g.dat 100"});
    // The first scan of a root has nothing to be compared with, and says so.
    Settings.DspChange = 1;
    ASSERT_EQ(ScanPath(root), 0);
    EXPECT_EQ(Captions().size(), 7u);
    EXPECT_EQ(StatusPart(1), "比較するスキャンがありません");
    SaveWindowPicture(MainWindow, "change_column_nothing_kept.bmp");
    MakeTree(root, {"BIG\\IN\\g.dat 150", "BIG\\own.dat 20"});
    ASSERT_EQ(ScanPath(root), 0);
    ASSERT_TRUE(OpenListedRow("BIG"));
    EXPECT_EQ(NamesAndChanges(), (std::vector<std::string>{"IN +50", ". +20", "TOTAL +70"}));
    SaveWindowPicture(MainWindow, "change_column_level.bmp");
    // In the order of the change, smallest first, the "." row takes its place by its own
    // files' change (+20), not its subtree's (+70).
    Command(CMD_DIRUP);
    ClickHeader(ChangeColumn);
    ClickHeader(ChangeColumn);
    ASSERT_TRUE(OpenListedRow("BIG"));
    EXPECT_EQ(NamesAndChanges(), (std::vector<std::string>{". +20", "IN +50", "TOTAL +70"}));
}

TEST_F(ChangeColumnTest, TheHeaderSortsByTheChangeApartFromTheStoredOrder) {
    ScanChangeAndScanAgain();
    ClickHeader(ChangeColumn);
    // Largest growth first; the two of no change in the order the sort gives equal values.
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"BIG", "NEW", "SAME", ".", "SMALL", "TOTAL"}));
    EXPECT_EQ(CaptionAt(3), "増減 ▼");
    EXPECT_EQ(CaptionAt(2), "Size");
    EXPECT_TRUE(ButtonChecked(CMD_DESCENDING));
    for (int key : {CMD_KEYNAME, CMD_KEYSIZE, CMD_KEYGAP}) EXPECT_FALSE(ButtonChecked(key)) << key;
    EXPECT_EQ(Settings.Sort, SortSizeAscending);
    SaveWindowPicture(MainWindow, "change_column_sorted.bmp");

    ClickHeader(ChangeColumn);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"SMALL", ".", "SAME", "NEW", "BIG", "TOTAL"}));
    EXPECT_EQ(CaptionAt(3), "増減 ▲");
    Command(CMD_DESCENDING);
    EXPECT_EQ(ListedNames().front(), "BIG");
    EXPECT_EQ(Settings.Sort, SortSizeAscending);

    // A rescan keeps the order; the size header takes its key in the stored direction.
    ASSERT_EQ(ScanPath(root), 0);
    EXPECT_EQ(CaptionAt(3), "増減 ▼");
    ClickHeader(2);
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{".", "SAME", "NEW", "SMALL", "BIG", "TOTAL"}));
    EXPECT_EQ(CaptionAt(2), "Size ▲");
    EXPECT_EQ(CaptionAt(3), "増減");

    // What is stored is the order as it was.
    ClickHeader(ChangeColumn);
    CloseMainWindow();
    EXPECT_EQ(ReadDwordValue(HKEY_CURRENT_USER, (std::string(SettingsKeyPath) + "\\Display").c_str(), "Sort", -1),
              SortSizeAscending);
    EXPECT_EQ(ReadDwordValue(HKEY_CURRENT_USER, (std::string(SettingsKeyPath) + "\\Display").c_str(), "DspChange", -1),
              1);
}

TEST_F(ChangeColumnTest, TheCommandsAreHeldOffWhileAScanRuns) {
    ASSERT_EQ(ScanPath(root), 0);
    pickAnswer = L"C:\\nothing.csv";
    PostMessageA(MainWindow, WM_COMMAND, CMD_SHOWCHANGE, 0);
    PostMessageA(MainWindow, WM_COMMAND, CMD_PICKEARLIER, 0);
    MessageBoxCatcher boxes;
    ASSERT_EQ(ScanPath(root), 0);
    EXPECT_EQ(Settings.DspChange, 0);
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_EQ(Captions().size(), 7u);
}

TEST_F(ChangeColumnTest, AnotherKeptScanOrACsvOfKestrelReportIsPickedAndOneOfAnotherRootRefused) {
    ASSERT_EQ(ScanPath(root), 0);                     // the first: BIG 1000
    MakeTree(root, {"BIG\\x.dat 100"});
    ASSERT_EQ(ScanPath(root), 0);                     // the second: BIG 1100
    MakeTree(root, {"BIG\\y.dat 10"});
    Settings.DspChange = 1;
    ASSERT_EQ(ScanPath(root), 0);
    EXPECT_EQ(ChangeOf("BIG"), "+10");                // against the newest before it
    ASSERT_EQ(Kept().size(), 3u);

    pickAnswer = WideOf(Folder() + Kept()[0]);
    Command(CMD_PICKEARLIER);
    EXPECT_EQ(ChangeOf("BIG"), "+110");
    // The pick holds for the next scans of the root.
    ASSERT_EQ(ScanPath(root), 0);
    EXPECT_EQ(ChangeOf("BIG"), "+110");

    // A CSV kestrel-report wrote of the root.
    const std::string report = appData->Folder() + "report.csv";
    ReportRun run = RunReport(L"/CSV \"/O:" + WideOf(report) + L"\" \"" + WideOf(root.substr(0, root.size() - 1)) +
                              L"\"");
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    MakeTree(root, {"BIG\\z.dat 5"});
    ASSERT_EQ(ScanPath(root), 0);
    pickAnswer = WideOf(report);
    Command(CMD_PICKEARLIER);
    EXPECT_EQ(ChangeOf("BIG"), "+5");
    pickAnswer = WideOf(Folder() + Kept()[0]);
    Command(CMD_PICKEARLIER);
    EXPECT_EQ(ChangeOf("BIG"), "+115");

    // One of another root is refused and the comparison stays.
    const std::string other = base + "OTHER\\";
    CreateDirectoryA(other.c_str(), nullptr);
    MakeTree(other, {"X\\a.dat 1"});
    Settings.DspChange = 0;
    ASSERT_EQ(ScanPath(other), 0);
    Settings.DspChange = 1;
    ASSERT_EQ(ScanPath(root), 0);
    std::vector<std::string> kept = Kept();
    std::string otherFile;
    for (const std::string& k : kept)
        if (ReadTestFile(Folder() + k).find("\\OTHER\r\n") != std::string::npos) otherFile = Folder() + k;
    ASSERT_FALSE(otherFile.empty());
    pickAnswer = WideOf(otherFile);
    {
        MessageBoxCatcher boxes;
        Command(CMD_PICKEARLIER);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("以前の CSV は別のディレクトリの調査結果です  " + otherFile + "  1 行目"),
                  std::string::npos)
            << boxes.texts[0];
    }
    EXPECT_EQ(ChangeOf("BIG"), "+115");
}

// The real dialog opens in the kept scans' folder and lists them; Cancel changes nothing.
TEST_F(ChangeColumnTest, ThePickDialogShowsTheKeptScans) {
    ScanChangeAndScanAgain();
    const std::string before = ChangeOf("BIG");
    OpenFileDialog = GetOpenFileNameW;
    std::atomic<bool> ended{false};
    int listed = -1;
    std::thread helper([&] {
        HWND dialog = WaitUntilShown("比較するスキャン", ended);
        if (!dialog) return;
        Sleep(300);   // the folder's listing fills after the dialog shows
        HWND view = FindWindowExA(FindWindowExA(dialog, nullptr, "SHELLDLL_DefView", nullptr), nullptr,
                                  "SysListView32", nullptr);
        if (view) listed = static_cast<int>(SendMessageA(view, LVM_GETITEMCOUNT, 0, 0));
        SaveWindowPicture(dialog, "change_pick_dialog.bmp");
        Press(dialog, IDCANCEL);
    });
    Command(CMD_PICKEARLIER);
    ended = true;
    helper.join();
    EXPECT_EQ(listed, static_cast<int>(Kept().size()));
    EXPECT_EQ(ChangeOf("BIG"), before);
}

TEST_F(ChangeColumnTest, EveryBadEarlierFileIsRefusedNamingItAndTheScanIsShownWithoutTheColumn) {
    ASSERT_EQ(ScanPath(root), 0);
    const std::string sound = ReadTestFile(Folder() + Kept().back());
    const std::string heading = sound.substr(0, sound.find("\r\n", sound.find("\r\n") + 2) + 2);
    const std::string firstLine = sound.substr(0, sound.find("\r\n"));
    struct Case {
        const char* label;
        std::string text;
        std::string said;
    };
    std::string latin = sound;
    latin.replace(latin.find("SMALL"), 5, "SM\xC4LL");
    const Case cases[] = {
        {"cut short", sound.substr(0, sound.size() - 10), "TOTAL の行がありません (途中で切れています)"},
        {"not UTF-8", latin, "UTF-8 のテキストではありません"},
        {"the heading alone", heading, "TOTAL の行がありません (途中で切れています)"},
    };
    Settings.DspChange = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = PutNewestKept(c.text);
        MessageBoxCatcher boxes;
        ASSERT_EQ(ScanPath(root), 0);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(c.said + "  " + file + "  "), std::string::npos) << boxes.texts[0];
        EXPECT_EQ(Captions().size(), 7u);
        EXPECT_EQ(ListedNames().size(), 6u);
        EXPECT_EQ(StatusPart(1), "比較できません");
        DeleteFileA(file.c_str());
    }

    // Held by another program without sharing: it cannot be read.
    const std::string held = PutNewestKept(sound);
    HANDLE lock = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    {
        MessageBoxCatcher boxes;
        ASSERT_EQ(ScanPath(root), 0);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("以前の CSV を読めません  " + held), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[0].find("ErrorCode=32"), std::string::npos) << boxes.texts[0];
    }
    CloseHandle(lock);
    DeleteFileA(held.c_str());

    // Larger than any scan that is kept: a sound first line and then 201 MB, left sparse.
    const std::string huge = PutNewestKept(firstLine + "\r\n");
    HANDLE grow = CreateFileA(huge.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    LARGE_INTEGER size;
    size.QuadPart = KeptScansLimit + 1024 * 1024;
    SetFilePointerEx(grow, size, nullptr, FILE_BEGIN);
    SetEndOfFile(grow);
    CloseHandle(grow);
    {
        MessageBoxCatcher boxes;
        ASSERT_EQ(ScanPath(root), 0);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find("以前の CSV が大きすぎます  " + huge), std::string::npos) << boxes.texts[0];
    }
    DeleteFileA(huge.c_str());

    // Each refused the same way when picked, the comparison that was kept.
    ASSERT_EQ(ScanPath(root), 0);
    ASSERT_EQ(ChangeOf("SMALL"), "0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string file = appData->Folder() + "picked.csv";
        WriteTestFile(file, c.text);
        pickAnswer = WideOf(file);
        MessageBoxCatcher boxes;
        Command(CMD_PICKEARLIER);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_NE(boxes.texts[0].find(c.said + "  " + file), std::string::npos) << boxes.texts[0];
        EXPECT_EQ(ChangeOf("SMALL"), "0");
    }
}

}  // namespace
