// The window acts on each row as the entry it stands for: levels of rows that show
// the same text, levels past MAX_PATH, the scan root's spelling, the file manager.
#include "shell/tests/win32/shell_fixture.h"
#include "engine/path932.h"
#include "engine/true_paths.h"
#include "ops/win32/archive.h"
#include "shell/win32/picker.h"
#include "testing/uni_tree.h"
#include "testing/win32/linux_side.h"
#include "view/list_contents.h"
#include "testing/win32/true_tree.h"
#include "testing/win32/clipboard_text.h"
#include <gtest/gtest.h>
#include <shellapi.h>
#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Started as the file manager by the launch test (the variable names the file to write):
// records its arguments and its working directory, one per line in UTF-8, and ends
// before any test runs.
const bool StartedAsFiler = [] {
    wchar_t file[MAX_PATH];
    if (!GetEnvironmentVariableW(L"KESTREL_FILER_RECORD", file, MAX_PATH)) return false;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::wstring lines;
    for (int i = 1; i < argc; ++i) lines += std::wstring(argv[i]) + L"\n";
    wchar_t directory[2048] = L"";
    GetCurrentDirectoryW(2048, directory);
    lines += std::wstring(directory) + L"\n";
    char utf8[8192] = "";
    WideCharToMultiByte(CP_UTF8, 0, lines.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    // Written beside it and renamed, so that the file appears whole however slowly this runs.
    std::wstring partial = std::wstring(file) + L".part";
    HANDLE out = CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(out, utf8, lstrlenA(utf8), &written, nullptr);
    CloseHandle(out);
    MoveFileExW(partial.c_str(), file, MOVEFILE_REPLACE_EXISTING);
    ExitProcess(0);
    return true;
}();

std::u16string Digits(uint64_t n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

std::string Upper(std::string text) {
    CharUpperA(&text[0]);
    return text;
}

std::string Text(const std::u16string& path) {
    char text[PathBufferSize] = "";
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(path.c_str()), -1, text, sizeof text, nullptr,
                        nullptr);
    return text;
}

class TrueNamesShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = TrueTempDirectory(::testing::UnitTest::GetInstance()->current_test_info()->name());
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
    }
    void TearDown() override {
        CloseMainWindow();
        RemoveTrueTree(root);
    }

    int Scan(const std::u16string& sub) {
        SetCurrentPath(Text(root + sub).c_str());
        return StartScan();
    }
    // Selects the listed directory row whose subtree has this size.
    bool SelectRowOfSize(uint64_t size) {
        LRESULT count = SendMessageA(MainList, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            LRESULT row = SendMessageA(MainList, LB_GETITEMDATA, i, 0) + 1;
            if (DirTab.rows[row].sizeTree != size || static_cast<uint32_t>(row) == DirTab.count) continue;
            if (CurrentLevel >= 2 && row == ListedLevel.dotIndex) continue;   // the "." row
            SendMessageA(MainList, LB_SETCURSEL, i, 0);
            SendMessageA(MainList, LB_SETCARETINDEX, i, FALSE);
            return true;
        }
        return false;
    }
    // The same, opened.
    bool OpenRowOfSize(uint64_t size) {
        if (!SelectRowOfSize(size)) return false;
        SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_MAINLIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(MainList));
        return true;
    }
    // The subtree sizes of the listed rows, in list order.
    std::vector<uint64_t> ListedSizes() {
        std::vector<uint64_t> sizes;
        LRESULT count = SendMessageA(MainList, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            LRESULT value = SendMessageA(MainList, LB_GETITEMDATA, i, 0);
            const DirRecord* row = &DirTab.rows[value + 1];
            if (CurrentLevel >= 2 && value + 1 == ListedLevel.dotIndex) row = &ListedLevel.dot;
            else if (CurrentLevel >= 2 && static_cast<uint32_t>(value + 1) == DirTab.count) row = &ListedLevel.total;
            sizes.push_back(row->sizeTree);
        }
        return sizes;
    }

    std::u16string root;
};

// café and cafè both show as caf?: each opens to its own sub-directory, and going up
// and down again keeps them apart.
TEST_F(TrueNamesShellTest, RowsOfTheSameTextOpenEachToItsOwnLevel) {
    MakeTrueTree(root, {u"UNI\\café\\sub\\a 1", u"UNI\\café\\b 10", u"UNI\\cafè\\sub\\a 200",
                        u"UNI\\cafè\\b 2000", u"UNI\\cafe\\sub\\a 30000"});
    ASSERT_EQ(Scan(u"UNI"), 0);
    const struct { uint64_t tree, own, sub; const char16_t* name; } dirs[] = {
        {11, 10, 1, u"café"}, {2200, 2000, 200, u"cafè"}, {30000, 0, 30000, u"cafe"},
    };
    for (const auto& d : dirs) {
        ASSERT_TRUE(OpenRowOfSize(d.tree)) << d.tree;
        ASSERT_EQ(CurrentLevel, 2) << d.tree;
        EXPECT_TRUE(CurrentTruePath == root + u"UNI\\" + d.name + u"\\") << Utf8(CurrentTruePath);
        // The sub-directory, the "." row with the directory's own files, " TOTAL".
        std::vector<uint64_t> sizes = ListedSizes();
        std::sort(sizes.begin(), sizes.end() - 1);
        std::vector<uint64_t> expected = {d.own, d.sub, d.tree};
        std::sort(expected.begin(), expected.end() - 1);
        EXPECT_EQ(sizes, expected) << d.tree;
        Command(CMD_DIRUP);
        EXPECT_EQ(CurrentLevel, 1);
        EXPECT_TRUE(CurrentTruePath == root + u"UNI\\");
    }
}

TEST_F(TrueNamesShellTest, ARowWhosePathPassesMaxPathOpens) {
    std::u16string deep = u"DEEP\\";
    for (int i = 0; i < 12; ++i) deep += u"level_of_twenty_" + Digits(static_cast<uint64_t>(10 + i)) + u"\\";
    MakeTrueTree(root, {deep + u"below\\f 5"});
    ASSERT_GT((root + deep).size(), static_cast<size_t>(MAX_PATH));
    ASSERT_EQ(Scan(u"DEEP"), 0);
    for (int level = 2; level <= 13; ++level) {
        ASSERT_TRUE(OpenRowOfSize(5)) << level;
        ASSERT_EQ(CurrentLevel, level);
    }
    EXPECT_GT(std::strlen(CurrentPath), static_cast<size_t>(MAX_PATH));
    EXPECT_EQ(ListedSizes(), (std::vector<uint64_t>{0, 5, 5}));   // ".", below, " TOTAL"
}

bool Exists(const std::u16string& path) { return GetFileAttributesW(LongPath(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

// The last name of path as the file system's short name for it ("LONG~TX4" under Wine).
std::u16string ShortName(const std::u16string& path) {
    wchar_t shortPath[1024] = L"";
    DWORD n = GetShortPathNameW(reinterpret_cast<const wchar_t*>(path.c_str()), shortPath, 1024);
    if (n == 0 || n >= 1024) return u"";
    std::u16string whole(reinterpret_cast<const char16_t*>(shortPath), n);
    return whole.substr(whole.rfind(u'\\') + 1);
}

// Linux keeps CaseRoot and CASEROOT apart: the one named is the one listed, opened and
// deleted from, though both are shown upper-cased; and so it is when the path names its
// parent by a short name of another length than the long one.
TEST_F(TrueNamesShellTest, TheRootAsNamedIsTheOneOpenedAndDeletedFrom) {
    const std::u16string parent = u"LongNamedParent";
    MakeTrueTree(root, {parent + u"\\"});
    std::wstring base = UnixName(Text(root));
    if (base.empty()) GTEST_SKIP() << "two names that differ in case need a Linux directory";
    const std::u16string shortParent = ShortName(root + parent);
    ASSERT_FALSE(shortParent.empty());
    ASSERT_NE(shortParent.size(), parent.size()) << Utf8(shortParent);
    for (const std::u16string& named : {parent + u"\\CaseRoot", shortParent + u"\\CaseRoot"}) {
        SCOPED_TRACE(Utf8(named));
        MakeTrueTree(root, {parent + u"\\CaseRoot\\Sub\\Deeper\\mine 7"});
        std::wstring args = L"-p \"" + base + L"LongNamedParent/CASEROOT/Sub/Other\"";
        ASSERT_TRUE(RunHostTool("/bin/mkdir", args, [&] { return Exists(root + parent + u"\\CASEROOT\\Sub\\Other"); }));
        ASSERT_FALSE(Exists(root + parent + u"\\CaseRoot\\Sub\\Other")) << "this file system does not tell the two apart";
        ASSERT_EQ(Scan(named), 0);
        const std::string shown = Upper(Text(root + named)) + "\\";
        // The title shows the root as named, with or without its closing backslash.
        auto titled = [&] { return WindowTitle() + (EndsWithBackslash932(WindowTitle().c_str()) ? "" : "\\"); };
        EXPECT_EQ(titled(), shown);
        ASSERT_TRUE(OpenRowOfSize(7));
        std::vector<std::string> names = ListedNames();
        EXPECT_NE(std::find(names.begin(), names.end(), "Deeper"), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), "Other"), names.end());
        Command(CMD_DIRUP);
        ASSERT_TRUE(SelectListedRow("Sub"));
        MessageBoxCatcher yes;
        yes.press = IDYES;
        Command(CMD_DELETEDIR);
        ASSERT_EQ(yes.texts.size(), 1u);
        EXPECT_NE(yes.texts[0].find("'" + shown + "Sub' を削除しますか"), std::string::npos) << yes.texts[0];
        EXPECT_FALSE(Exists(root + parent + u"\\CaseRoot\\Sub"));
        EXPECT_TRUE(Exists(root + parent + u"\\CASEROOT\\Sub\\Other"));
        // The rescan is of the root as named: CaseRoot, now without its Sub (CASEROOT has two).
        ASSERT_GE(DirTab.count, 1u);
        EXPECT_EQ(DirTab.rows[DirTab.count].subdirsTree, 0u);
        EXPECT_EQ(titled(), shown);
    }
}

// Each row's deletion takes its own entry: VICTIM. and not VICTIM, café and not cafe.
TEST_F(TrueNamesShellTest, DeletingARowRemovesThatEntryOnly) {
    MakeTrueTree(root, {u"DT\\VICTIM.\\a 1", u"DT\\VICTIM\\a 20", u"DT\\café\\a 300", u"DT\\cafe\\a 4000"});
    const struct { uint64_t size; const char* text; const char16_t* gone; const char16_t* kept; } cases[] = {
        {1, "DT\\VICTIM.", u"DT\\VICTIM.", u"DT\\VICTIM\\a"},
        {300, "DT\\caf?", u"DT\\café", u"DT\\cafe\\a"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Scan(u"DT"), 0);
        ASSERT_TRUE(SelectRowOfSize(c.size)) << c.text;
        MessageBoxCatcher yes;
        yes.press = IDYES;
        Command(CMD_DELETEDIR);
        ASSERT_EQ(yes.texts.size(), 1u) << c.text;
        EXPECT_NE(yes.texts[0].find("'" + Upper(Text(root)) + c.text + "' を削除しますか"), std::string::npos)
            << yes.texts[0];
        EXPECT_FALSE(Exists(root + c.gone)) << c.text;
        EXPECT_TRUE(Exists(root + c.kept)) << c.text;
    }
}

// A Linux name that is no UTF-8 lists as U+FFFD U+FFFD, beside the directory truly so
// named, which answers to that name: the scan marks the row it cannot reach, and its
// deletion is refused rather than taking the other.
TEST_F(TrueNamesShellTest, TheRowOfADirectoryItsNameDoesNotReachIsNotDeleted) {
    std::wstring unixRoot = UnixName(Text(root));
    if (unixRoot.empty()) GTEST_SKIP() << "Linux names need Wine";
    std::string tw(unixRoot.begin(), unixRoot.end());
    tw += "TW/";
    MakeTrueTree(root, {u"TW\\\uFFFD\uFFFD\\v 5000"});
    std::wstring script = L"-c \"mkdir " + std::wstring(tw.begin(), tw.end()) + L"$(printf '\\377\\376') && printf x > " +
                          std::wstring(tw.begin(), tw.end()) + L"made\"";
    ASSERT_TRUE(RunHostTool("/bin/sh", script, [&] { return Exists(root + u"TW\\made"); }));
    ASSERT_EQ(Scan(u"TW"), 0);
    ASSERT_TRUE(SelectRowOfSize(0));
    std::vector<std::string> shown;
    {
        MessageBoxCatcher box;
        box.press = IDYES;
        Command(CMD_DELETEDIR);
        shown = box.texts;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("指定のファイルが存在しません  " + Upper(Text(root)) + "TW\\??"), std::string::npos) << shown[0];
    EXPECT_TRUE(Exists(root + u"TW\\\uFFFD\uFFFD\\v"));
    // Nor do the row menu's own commands take the other: the file manager is not started
    // (it would say that it cannot be), and the clipboard keeps what it held.
    lstrcpyA(Settings.ExeApl, "C:\\nowhere\\filer.exe");
    ASSERT_TRUE(PutClipboardText(MainWindow, "kept"));
    for (int command : {CMD_ROWFILER, CMD_COPYROWPATH}) {
        MessageBoxCatcher box;
        Command(command);
        ASSERT_EQ(box.texts.size(), 1u) << command;
        EXPECT_NE(box.texts[0].find("指定のファイルが存在しません  " + Upper(Text(root)) + "TW\\??"), std::string::npos)
            << box.texts[0];
    }
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, std::string("kept") + '\0');
    RemoveHostTree(Text(root) + "TW\\");
}

// Beside each directory of the UNI tree: its child, the row deleted, and another one.
std::vector<std::u16string> StartTreeLines() {
    std::vector<std::u16string> lines;
    for (const UniDirectory& d : UniTree) {
        lines.push_back(u"ST\\" + std::u16string(d.name) + u"\\child\\f " + Digits(d.size));
        lines.push_back(u"ST\\" + std::u16string(d.name) + u"\\other\\inner\\g 7");
    }
    return lines;
}

// The start directory is taken from the wide command line as the user typed it: a name
// the code page lacks is shown with "?" in the title and the rows, and the scan, the
// deletion and its rescan act on that directory, not on its twin of the same text.
TEST_F(TrueNamesShellTest, AStartDirectoryTheCodePageLacksIsScannedAndDeletedFromAsItself) {
    const std::u16string st = root + u"ST\\";
    const struct {
        std::u16string arg;     // as the command line gives it
        const char16_t* name;   // the directory meant
        const char* text;
        uint64_t size;          // its child's
        const char16_t* twin;   // a directory beside it that must stay whole
    } cases[] = {
        {st + u"café", u"café", "caf?", 1000, u"cafe"},
        {st + u"한글\\", u"한글", "??", 2000, u"ok"},
        {st + u"emoji😀", u"emoji😀", "emoji?", 4000, u"café"},
        {st + u"cafe", u"cafe", "cafe", 3000, u"café"},
        {u" \"" + st + u"café\\\" ", u"café", "caf?", 1000, u"cafe"},   // quoted, closing \" read as a quote
        {u"\"" + st + u"ok\"", u"ok", "ok", 5000, u"cafe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MakeTrueTree(root, StartTreeLines());
        MessageBoxCatcher yes;
        yes.press = IDYES;
        StartFromCommandLine({u"/A", c.arg});
        ASSERT_TRUE(yes.texts.empty()) << yes.texts[0];
        const std::string shown = Upper(Text(st) + c.text) + "\\";
        EXPECT_EQ(WindowTitle(), shown);
        EXPECT_TRUE(CurrentTruePath == st + c.name + u"\\") << Utf8(CurrentTruePath);
        std::vector<std::string> names = ListedNames();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{".", "TOTAL", "child", "other"}));
        EXPECT_EQ(DirTab.rows[DirTab.count].sizeTree, c.size + 7);
        // A level below it, and back.
        ASSERT_TRUE(OpenListedRow("other"));
        EXPECT_EQ(CurrentLevel, 2);
        EXPECT_TRUE(CurrentTruePath == st + c.name + u"\\other\\") << Utf8(CurrentTruePath);
        EXPECT_EQ(ListedSizes(), (std::vector<uint64_t>{0, 7, 7}));   // ".", inner, " TOTAL"
        Command(CMD_DIRUP);
        EXPECT_EQ(WindowTitle(), shown);
        ASSERT_TRUE(SelectListedRow("child"));
        EXPECT_STREQ(DirTab.rows[SendMessageA(MainList, LB_GETITEMDATA, SendMessageA(MainList, LB_GETCARETINDEX, 0, 0), 0) + 1].name,
                     (shown + "child").c_str());
        Command(CMD_DELETEDIR);
        ASSERT_EQ(yes.texts.size(), 1u);
        EXPECT_NE(yes.texts[0].find("'" + shown + "child' を削除しますか"), std::string::npos) << yes.texts[0];
        EXPECT_FALSE(Exists(st + c.name + u"\\child"));
        EXPECT_TRUE(Exists(st + c.name + u"\\other\\inner\\g"));
        EXPECT_TRUE(Exists(st + c.twin + u"\\child\\f"));
        // The rescan after the deletion is of the same directory.
        EXPECT_EQ(WindowTitle(), shown);
        EXPECT_EQ(DirTab.rows[DirTab.count].sizeTree, 7u);
        // Up from the root scans its parent, where every directory of the tree is a row.
        Command(CMD_DIRUP);
        EXPECT_TRUE(CurrentTruePath == st) << Utf8(CurrentTruePath);
        EXPECT_EQ(ListedNames().size(), 2 + sizeof UniTree / sizeof UniTree[0]);
    }
}

// A start path the code page lacks that names nothing is said with its text; one that
// names a file is ignored without a word, as for any other path.
TEST_F(TrueNamesShellTest, AStartPathTheCodePageLacksThatIsNoDirectoryIsNotScanned) {
    MakeTrueTree(root, StartTreeLines());
    const std::u16string st = root + u"ST\\";
    const struct {
        std::u16string arg;
        std::string box;   // empty: none
    } cases[] = {
        {st + u"cafë", "指定のファイルが存在しません  " + Text(st) + "caf?"},
        {st + u"café\\child\\f", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Utf8(c.arg));
        SetCurrentPath("C:\\BEFORE\\");
        MessageBoxCatcher catcher;
        StartFromCommandLine({c.arg});
        EXPECT_STREQ(CurrentPath, "C:\\BEFORE\\");
        EXPECT_EQ(SendMessageA(MainList, LB_GETCOUNT, 0, 0), 0);
        if (c.box.empty()) {
            EXPECT_TRUE(catcher.texts.empty()) << catcher.texts[0];
        } else {
            ASSERT_EQ(catcher.texts.size(), 1u);
            EXPECT_NE(catcher.texts[0].find(c.box), std::string::npos) << catcher.texts[0];
        }
    }
}

// The picker gives the directory it was in by its true name, with the text the rows
// show; a setting kept as code page 932 text refuses it.
TEST_F(TrueNamesShellTest, ThePickerGivesADirectoryTheCodePageLacksAsItself) {
    MakeTrueTree(root, StartTreeLines());
    const std::u16string cafe = root + u"ST\\café\\";
    const std::string shown = Text(root) + "ST\\caf?\\";
    {
        char text[PathBufferSize];
        lstrcpyA(text, shown.c_str());
        TrueText truePath = cafe;
        MessageBoxCatcher catcher;   // presses OK
        EXPECT_EQ(PickDirectory(text, &truePath, "検索ディレクトリ指定"), 1);
        EXPECT_EQ(catcher.texts.size(), 1u);
        EXPECT_TRUE(truePath == cafe) << Utf8(truePath);
        EXPECT_STREQ(text, shown.c_str());
    }
    // ディレクトリ指定 from there scans café, not cafe.
    SetCurrentPath(shown.c_str(), cafe);
    {
        MessageBoxCatcher catcher;
        Command(CMD_SPECIFYDIR);
        EXPECT_EQ(catcher.texts.size(), 1u);
    }
    EXPECT_EQ(WindowTitle(), Upper(shown));
    EXPECT_EQ(DirTab.rows[DirTab.count].sizeTree, 1007u);
    // The work directory dialog's picker, in café by the process's current directory.
    SetCurrentDirectoryW(reinterpret_cast<const wchar_t*>(cafe.c_str()));
    char path[PathBufferSize];
    lstrcpyA(path, "C:\\nowhere\\");
    MessageBoxCatcher catcher;
    EXPECT_EQ(PickDirectory(path, "作業ディレクトリ指定"), 0);
    SetCurrentDirectoryW(L"C:\\");
    EXPECT_STREQ(path, "C:\\nowhere\\");
    ASSERT_EQ(catcher.texts.size(), 2u);
    EXPECT_NE(catcher.texts[1].find("指定のファイルが存在しません  " + shown), std::string::npos) << catcher.texts[1];
}

bool nameAsked = false;
BOOL WINAPI AskNoName(OPENFILENAMEA*) {
    nameAsked = true;
    return FALSE;
}

// The archiver's command line holds code page 932 text: a row whose name the code page
// lacks is refused with the row's text, and nothing is packed.
TEST_F(TrueNamesShellTest, ARowWhosePathTheArchiverCannotBeHandedIsRefused) {
    MakeTrueTree(root, {u"DT\\café\\a 300", u"DT\\cafe\\a 4000"});
    ASSERT_EQ(Scan(u"DT"), 0);
    char archiverError[256] = "";
    LoadStringA(GetModuleHandleA(nullptr), MSG_ARCHIVERERROR, archiverError, sizeof archiverError);
    ASSERT_TRUE(SelectRowOfSize(300));
    // Were the archive's name asked for, the refusal would have come too late.
    nameAsked = false;
    auto dialog = ArchiveSaveDialog;
    ArchiveSaveDialog = AskNoName;
    MessageBoxCatcher catcher;
    Command(CMD_COMPRESSDIR);
    ArchiveSaveDialog = dialog;
    EXPECT_FALSE(nameAsked);
    ASSERT_EQ(catcher.texts.size(), 1u);
    EXPECT_NE(catcher.texts[0].find(std::string(archiverError) + "  " + Upper(Text(root)) + "DT\\caf?"),
              std::string::npos)
        << catcher.texts[0];
}

// The file manager is handed the current directory quoted and by its true name, as
// its argument and as its working directory.
// What the file manager, this program started as one, was handed by command: its
// argument and its working directory, one per line.
std::string FilerRecord(const std::u16string& record, int command) {
    DeleteFileW(LongPath(record).c_str());
    SetEnvironmentVariableW(L"KESTREL_FILER_RECORD", reinterpret_cast<const wchar_t*>(record.c_str()));
    MessageBoxCatcher catcher;
    Command(command);
    SetEnvironmentVariableW(L"KESTREL_FILER_RECORD", nullptr);
    EXPECT_TRUE(catcher.texts.empty()) << catcher.texts[0];
    DWORD begun = GetTickCount();
    while (GetFileAttributesW(LongPath(record).c_str()) == INVALID_FILE_ATTRIBUTES && GetTickCount() - begun < 30000)
        Sleep(20);
    std::ifstream in(Text(record), std::ios::binary);
    std::stringstream lines;
    lines << in.rdbuf();
    return lines.str();
}

// No working directory can be MAX_PATH long: past that the file manager starts where
// Kestrel is (Wine's shell aborted on such a directory) and still gets the directory whole.
TEST_F(TrueNamesShellTest, TheFileManagerGetsTheCurrentDirectoryWhole) {
    const std::u16string longName(250, u'L');
    MakeTrueTree(root, {u"FM\\with blank\\inner\\f 1", u"FM\\café\\inner\\f 20", u"FM\\" + longName + u"\\inner\\f 300"});
    GetModuleFileNameA(nullptr, Settings.ExeApl, sizeof Settings.ExeApl);
    std::u16string record = root + u"filer.txt";
    wchar_t own[MAX_PATH] = L"";
    GetCurrentDirectoryW(MAX_PATH, own);
    for (uint64_t size : {1, 20, 300}) {
        ASSERT_EQ(Scan(u"FM"), 0);
        ASSERT_TRUE(OpenRowOfSize(size));
        std::u16string directory = CurrentTruePath;
        std::u16string working = directory.size() < MAX_PATH ? directory.substr(0, directory.size() - 1)
                                                             : reinterpret_cast<const char16_t*>(own);
        ASSERT_EQ(directory.size() >= MAX_PATH, size == 300) << Utf8(directory);
        EXPECT_EQ(FilerRecord(record, CMD_LAUNCHFILER), Utf8(directory) + "\n" + Utf8(working) + "\n") << size;
    }
}

// A row's copied path is the entry's true path as Unicode text, its text (with "?") in the code page.
TEST_F(TrueNamesShellTest, ARowsCopiedPathIsItsTruePathAndItsText) {
    MakeTrueTree(root, {u"CP\\café\\f 20", u"CP\\cafe\\f 3"});
    ASSERT_EQ(Scan(u"CP"), 0);
    ASSERT_TRUE(SelectRowOfSize(20));
    Command(CMD_COPYROWPATH);
    const std::u16string truePath = root + u"CP\\café";
    EXPECT_TRUE(ReadClipboardUnicode(MainWindow) == truePath) << Utf8(ReadClipboardUnicode(MainWindow));
    EXPECT_EQ(ReadClipboard(MainWindow).bytes, Text(root) + "CP\\caf?" + std::string(1, '\0'));
}

// From a row's menu the file manager opens the row's own directory; from the "." row,
// the listed one.
TEST_F(TrueNamesShellTest, TheFileManagerOfARowGetsItsDirectoryWhole) {
    MakeTrueTree(root, {u"FM\\with blank\\inner\\f 1", u"FM\\café\\inner\\f 20", u"FM\\own 300"});
    GetModuleFileNameA(nullptr, Settings.ExeApl, sizeof Settings.ExeApl);
    std::u16string record = root + u"filer.txt";
    ASSERT_EQ(Scan(u"FM"), 0);
    for (const auto& row : {std::make_pair(1, u"FM\\with blank"), std::make_pair(20, u"FM\\café"),
                            std::make_pair(300, u"FM")}) {
        if (row.first == 300) ASSERT_TRUE(SelectListedRow("."));
        else ASSERT_TRUE(SelectRowOfSize(row.first));
        std::string directory = Utf8(root + row.second);
        EXPECT_EQ(FilerRecord(record, CMD_ROWFILER), directory + "\n" + directory + "\n") << directory;
    }
}

}  // namespace
