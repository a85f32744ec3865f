// The delete command with ごみ箱へ移動 on, through the real window and the shell's Recycle
// Bin, which Wine keeps in the desktop's trash ($XDG_DATA_HOME/Trash: the test runner
// puts it inside the test's own prefix).
#include "shell/tests/win32/shell_fixture.h"
#include "shell/win32/recycle.h"
#include "engine/true_paths.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/test_files.h"
#include "testing/win32/true_tree.h"
#include <gtest/gtest.h>
#include <algorithm>

namespace {

const char RecycleAsked[] = "をごみ箱へ移動しますか";
const char NotMoved[] = "はごみ箱へ移動できませんでした";
const char Permanently[] = "ごみ箱を使わずに完全に削除しますか";

// The trash's folder of moved entries as Windows names it, or "" when the trash is not a
// test prefix's (the tests then refuse to run rather than fill the machine's).
std::string TrashFiles() {
    char home[1024] = "";
    DWORD n = GetEnvironmentVariableA("XDG_DATA_HOME", home, sizeof home);
    if (n == 0 || n >= sizeof home || std::strncmp(home, "/tmp/kestrel-pfx.", 17) != 0) return "";
    return DosName(std::string(home) + "/Trash/files/");
}

uint64_t SizeOf(const std::string& file) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data)) return ~0ull;
    return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
bool TrueExists(const std::u16string& path) { return GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

class RecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        trash = TrashFiles();
        ASSERT_FALSE(trash.empty()) << "XDG_DATA_HOME is no test prefix's: run through tools/wine-run.sh";
        base = FixtureRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
        Settings.RecycleBin = 0;   // ticked
        inTrash = TestFileNames(trash);
    }
    void TearDown() override { CloseMainWindow(); }

    // What arrived in the trash since the test began.
    std::vector<std::string> Arrived() {
        std::vector<std::string> now = TestFileNames(trash), arrived;
        for (const std::string& name : now)
            if (std::find(inTrash.begin(), inTrash.end(), name) == inTrash.end()) arrived.push_back(name);
        return arrived;
    }

    std::string trash, base;
    std::vector<std::string> inTrash;
};

TEST_F(RecycleTest, TheTreeArrivesWholeInTheTrashAndLeavesTheScan) {
    MakeTree(base, {"T\\Old\\a.txt 100", "T\\Old\\sub\\b.dat 2000", "T\\Keep\\c.txt 5"});
    const std::string root = base + "T\\";
    ASSERT_EQ(ScanPath(root), 0);
    ASSERT_TRUE(SelectListedRow("Old"));
    MessageBoxCatcher boxes;
    boxes.press = IDYES;
    boxes.picture = "recycle_question.bmp";
    Command(CMD_DELETEDIR);

    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("'" + root + "Old' " + RecycleAsked), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("2,100 バイト  ファイル 2  サブディレクトリ 1"), std::string::npos) << boxes.texts[0];

    EXPECT_FALSE(Exists(root + "Old"));
    const std::vector<std::string> arrived = Arrived();
    ASSERT_EQ(arrived.size(), 1u);
    const std::string moved = trash + arrived[0];
    EXPECT_EQ(arrived[0].compare(0, 3, "Old"), 0) << arrived[0];
    EXPECT_EQ(TestFileNames(moved + "\\"), std::vector<std::string>({"a.txt", "sub"}));
    EXPECT_EQ(SizeOf(moved + "\\a.txt"), 100u);
    EXPECT_EQ(SizeOf(moved + "\\sub\\b.dat"), 2000u);
    EXPECT_TRUE(Exists(trash + "..\\info\\" + arrived[0] + ".trashinfo"));

    // Rescanned as after a deletion: the top level without it.
    EXPECT_EQ(ListedNames(), std::vector<std::string>({".", "Keep", "TOTAL"}));
    EXPECT_EQ(DirTab.rows[DirTab.count].sizeTree, 5u);
    EXPECT_EQ(StatusText().find("ﾄﾞﾗｲﾌﾞ：C"), 0u) << StatusText();
}

// An Enter pressed by mistake answers no, to the move as to the deletion.
TEST_F(RecycleTest, AnEnterOrANoMovesNothingAndTheOptionOffDeletesAsBefore) {
    MakeTree(base, {"T\\Old\\a.txt 100", "T\\Keep\\c.txt 5"});
    ASSERT_EQ(ScanPath(base + "T\\"), 0);
    for (int setting : {0, 1}) {
        Settings.RecycleBin = setting;
        for (int press : {int(MessageBoxCatcher::PressEnter), IDNO}) {
            SCOPED_TRACE(std::to_string(setting) + " " + std::to_string(press));
            ASSERT_TRUE(SelectListedRow("Old"));
            MessageBoxCatcher boxes;
            boxes.press = press;
            Command(CMD_DELETEDIR);
            ASSERT_EQ(boxes.texts.size(), 1u);
            EXPECT_NE(boxes.texts[0].find(setting == 0 ? RecycleAsked : "を削除しますか"), std::string::npos) << boxes.texts[0];
            EXPECT_TRUE(Exists(base + "T\\Old\\a.txt"));
            EXPECT_EQ(ListedNames().size(), 4u);
        }
    }
    ASSERT_TRUE(SelectListedRow("Old"));
    MessageBoxCatcher boxes;
    boxes.press = IDYES;
    Command(CMD_DELETEDIR);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts[0].find("Old' を削除しますか"), std::string::npos) << boxes.texts[0];
    EXPECT_NE(boxes.texts[0].find("100 バイト  ファイル 1  サブディレクトリ 0"), std::string::npos) << boxes.texts[0];
    EXPECT_FALSE(Exists(base + "T\\Old"));
    EXPECT_TRUE(Arrived().empty());
}

// "DIR." would be parsed as DIR by the shell: it is never handed over. The user is told,
// and may delete it for ever instead, without being asked twice.
TEST_F(RecycleTest, ANameTheShellWouldTakeForAnotherIsOfferedThePermanentDeletion) {
    const std::u16string root = TrueTempDirectory("RecycleDot");
    MakeTrueTree(root, {u"T\\DIR.\\a 100", u"T\\DIR\\b 20"});
    bool lossy = false;
    std::string text = TextOfTruePath(root + u"T\\", &lossy);
    SetCurrentPath(text.c_str());
    ASSERT_EQ(StartScan(), 0);
    const std::u16string dotted = root + u"T\\DIR.", plain = root + u"T\\DIR";
    for (int answer : {int(MessageBoxCatcher::PressEnter), IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(SelectListedRow("DIR."));
        MessageBoxCatcher boxes;
        boxes.presses = {IDYES, answer};
        Command(CMD_DELETEDIR);
        ASSERT_EQ(boxes.texts.size(), 2u);
        EXPECT_NE(boxes.texts[0].find(RecycleAsked), std::string::npos) << boxes.texts[0];
        EXPECT_NE(boxes.texts[1].find(NotMoved), std::string::npos) << boxes.texts[1];
        EXPECT_NE(boxes.texts[1].find("取り違える名前"), std::string::npos) << boxes.texts[1];
        EXPECT_NE(boxes.texts[1].find("元の場所にそのまま残っています"), std::string::npos) << boxes.texts[1];
        EXPECT_NE(boxes.texts[1].find(Permanently), std::string::npos) << boxes.texts[1];
        EXPECT_TRUE(Arrived().empty());
        EXPECT_TRUE(TrueExists(plain));
        EXPECT_EQ(TrueExists(dotted), answer != IDYES);
    }
    EXPECT_EQ(ListedNames(), std::vector<std::string>({".", "DIR", "TOTAL"}));
    RemoveTrueTree(root);
}

// The shell as it is where its Recycle Bin cannot take a tree (another volume without
// one, a tree too big for it): it asks its own question, whether to delete the tree for
// ever, and does so on a yes.
int WINAPI ShellWithoutABin(SHFILEOPSTRUCTW* operation) {
    int answer = MessageBoxW(operation->hwnd, L"delete for ever?", L"shell", MB_YESNO);
    if (answer == IDYES) {
        SHFILEOPSTRUCTW nuke = *operation;
        nuke.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
        return SHFileOperationW(&nuke);
    }
    operation->fAnyOperationsAborted = TRUE;
    return 0;
}

// The shell failing half way: one sub-directory moved, then an error.
std::string movedAway;
int WINAPI ShellFailingHalfWay(SHFILEOPSTRUCTW* operation) {
    std::wstring first = std::wstring(operation->pFrom) + L"\\s";
    std::string away = movedAway;
    MoveFileW(first.c_str(), std::wstring(away.begin(), away.end()).c_str());
    return ERROR_SHARING_VIOLATION;
}

struct StandInShell {
    explicit StandInShell(int(WINAPI* shell)(SHFILEOPSTRUCTW*)) : kept(ShellFileOperation) { ShellFileOperation = shell; }
    ~StandInShell() { ShellFileOperation = kept; }
    int(WINAPI* kept)(SHFILEOPSTRUCTW*);
};

// The shell's own offer to delete for ever is declined: the user is asked instead, with
// the program's deletion behind the answer, and the tree stays whole on a no.
TEST_F(RecycleTest, WhereTheBinWillNotTakeTheTreeTheShellsOwnOfferIsDeclined) {
    MakeTree(base, {"T\\Far\\a.txt 300", "T\\Far\\s\\b.txt 40", "T\\Near\\c.txt 5"});
    ASSERT_EQ(ScanPath(base + "T\\"), 0);
    StandInShell shell(ShellWithoutABin);
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(SelectListedRow("Far"));
        MessageBoxCatcher boxes;
        boxes.presses = {IDYES, IDYES, answer};   // ours; the shell's own, which must be declined; the offer
        if (answer == IDNO) {
            boxes.picture = "recycle_refused_question.bmp";
            boxes.pictureOf = 2;
        }
        Command(CMD_DELETEDIR);
        ASSERT_EQ(boxes.texts.size(), 3u);
        EXPECT_NE(boxes.texts[1].find("delete for ever?"), std::string::npos) << boxes.texts[1];
        const std::string& offer = boxes.texts[2];
        EXPECT_NE(offer.find(NotMoved), std::string::npos) << offer;
        EXPECT_NE(offer.find("このドライブのごみ箱が受け取りませんでした"), std::string::npos) << offer;
        EXPECT_NE(offer.find("元の場所にそのまま残っています"), std::string::npos) << offer;
        EXPECT_NE(offer.find("340 バイト  ファイル 2  サブディレクトリ 1"), std::string::npos) << offer;
        EXPECT_EQ(Exists(base + "T\\Far\\s\\b.txt"), answer == IDNO);
        EXPECT_EQ(Exists(base + "T\\Far\\a.txt"), answer == IDNO);
    }
    EXPECT_EQ(ListedNames(), std::vector<std::string>({".", "Near", "TOTAL"}));
}

// A move that failed half way: the rescan shows what is left, and the offer says so.
TEST_F(RecycleTest, AMoveThatFailedHalfWaySaysWhatStandsWhere) {
    MakeTree(base, {"T\\Far\\a.txt 300", "T\\Far\\s\\b.txt 40", "T\\Near\\c.txt 5", "Away\\"});
    movedAway = base + "Away\\s";
    ASSERT_EQ(ScanPath(base + "T\\"), 0);
    StandInShell shell(ShellFailingHalfWay);
    ASSERT_TRUE(SelectListedRow("Far"));
    MessageBoxCatcher boxes;
    boxes.presses = {IDYES, IDNO};
    Command(CMD_DELETEDIR);
    ASSERT_EQ(boxes.texts.size(), 2u);
    const std::string& offer = boxes.texts[1];
    EXPECT_NE(offer.find("移動に失敗しました（エラー 32）"), std::string::npos) << offer;
    EXPECT_NE(offer.find("の一部はごみ箱へ移り、残りが元の場所にあります（ファイル 2 のうち 1）"), std::string::npos) << offer;
    EXPECT_NE(offer.find("300 バイト  ファイル 1  サブディレクトリ 0"), std::string::npos) << offer;
    EXPECT_TRUE(Exists(base + "T\\Far\\a.txt"));
    EXPECT_EQ(ListedNames(), std::vector<std::string>({".", "Near", "Far", "TOTAL"}));   // rescanned
}

}  // namespace
