// The project's archiver library on the real file system under Wine, called as the
// compress command calls it: every entry is packed as itself (trailing dots and blanks,
// paths past MAX_PATH), "inside" is told by identity, names code page 932 lacks are
// refused, and a killed run's work file is removed by the next run and nothing else.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ops/win32/archive.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/test_files.h"
#include "testing/win32/true_tree.h"

namespace {

// The library is looked for beside the test program: the path is kept up to and including its last
// backslash and the DLL name is added. Without a backslash, find_last_of gives npos, npos + 1
// wraps to 0, and the bare name is left to the loader's search.
std::string LibraryPath() {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string p = exe;
    return p.substr(0, p.find_last_of('\\') + 1) + "unlha32.dll";
}

// A run started with KESTREL_UNLHA_CHILD set is the library's run in a process of its
// own (for the test that kills one): it runs that command line and ends.
struct ChildRun {
    // Runs while the global childRun is constructed, before main, so a child process ends in
    // ExitProcess without starting any test.
    ChildRun() {
        char line[2048];
        DWORD n = GetEnvironmentVariableA("KESTREL_UNLHA_CHILD", line, sizeof line);
        // Zero means the variable is unset, as in an ordinary test run. A value too long for the
        // buffer returns the size it needs, so line holds no usable command then.
        if (n == 0 || n >= sizeof line) return;
        HMODULE library = LoadLibraryA(LibraryPath().c_str());
        UnlhaProc unlha = library ? reinterpret_cast<UnlhaProc>(reinterpret_cast<void (*)()>(GetProcAddress(library, "Unlha"))) : nullptr;
        ExitProcess(unlha ? static_cast<UINT>(unlha(nullptr, line, nullptr, 0)) : 99);
    }
} childRun;

struct Ran {
    int result;
    DWORD error;
    std::string text;
};

// Loads and frees the library around every call. If loading fails, the result stays -1 with the
// text "not loaded", which the tests print with their failed checks.
Ran RunLibrary(const std::string& line) {
    ArchiverFileName = "unlha32.dll";
    HMODULE library;
    UnlhaProc unlha;
    UnlhaGetRunningProc running;
    UnlhaSetBackGroundModeProc background;
    UnlhaSetCursorModeProc cursor;
    Ran ran = {-1, 0, "not loaded"};
    if (!LoadArchiver(&library, &unlha, &running, &background, &cursor)) return ran;
    char text[1024] = "";
    // Cleared so that an error left by loading is not taken for the run's own. The code is read
    // straight after the call, before FreeLibrary can change it.
    SetLastError(0);
    ran.result = unlha(nullptr, line.c_str(), text, sizeof text);
    ran.error = GetLastError();
    ran.text = text;
    FreeLibrary(library);
    return ran;
}

// The work directory follows the w switch directly, inside quotes. Line("", "C:\\B.lzh", "C:\\S")
// gives: a -r2xw"" "C:\B.lzh" "C:\S", with a leading blank. Quotes within a path are not escaped.
std::string Line(const std::string& work, const std::string& archive, const std::string& directory) {
    return " a -r2xw\"" + work + "\" \"" + archive + "\" \"" + directory + "\"";
}

// True for files and directories alike. It opens nothing, so it also answers for a file that
// another handle holds without sharing.
bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Widens char by char, which is right for ASCII only; a byte above 127 would become a wrong UTF-16
// unit.
std::u16string True(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class ArchiverLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeSharedTempDirectory("lib", &unixRoot);
        ASSERT_FALSE(root.empty());
    }
    // lhasa writes code page 932 bytes, no names Wine can remove.
    void TearDown() override { RemoveHostTree(root); }
    // Both name the same directory, root for Windows calls and unixRoot for shell scripts. root
    // ends in a backslash, as the tests append names to it directly.
    std::string root, unixRoot;
};

TEST_F(ArchiverLibrary, PacksEveryEntryAsItselfPastMaxPath) {
    std::u16string deep = u"SRC\\deep";
    for (int i = 0; i < 10; ++i) deep += u"\\" + True(std::string(39, static_cast<char>('a' + i)));
    // Each entry is a name, a blank and a size, so "bar  3" is the name "bar " with 3 bytes and
    // "bar 4" is "bar" with 4. Ordinary Win32 path handling strips trailing dots and blanks, which
    // would merge foo. with foo and "bar " with bar.
    MakeTrueTree(True(root), {u"SRC\\foo\\a.txt 10", u"SRC\\foo.\\b.txt 20", u"SRC\\bar  3", u"SRC\\bar 4",
                              deep + u"\\leaf.txt 5"});
    // deep alone has 8 + 10 * 40 = 408 characters, well past MAX_PATH.
    ASSERT_GT(root.size() + deep.size(), 400u);
    Ran ran = RunLibrary(Line("", root + "SRC.lzh", root + "SRC"));
    ASSERT_EQ(0, ran.result) << ran.text;
    std::string leaf = Utf8(deep) + "/leaf.txt";
    std::replace(leaf.begin(), leaf.end(), '\\', '/');
    // The steps are joined by &&, so the first failure decides the exit code. The final byte count
    // shows that "bar " holds its own 3 bytes and not the 4 of bar.
    std::string script = "cd " + unixRoot + " && lha t SRC.lzh && mkdir out && cd out && lha xfq ../SRC.lzh && "
                         "cmp ../SRC/foo/a.txt SRC/foo/a.txt && cmp ../SRC/foo./b.txt SRC/foo./b.txt && "
                         "cmp '../SRC/bar ' 'SRC/bar ' && cmp ../SRC/bar SRC/bar && cmp ../" + leaf + " " + leaf +
                         " && test $(wc -c < 'SRC/bar ') = 3";
    EXPECT_EQ(0, RunOnLinux(root, unixRoot, script));
}

struct InsideCase {
    const char* what;
    std::string archive;
    int result;
};

// C:\AX\SRC is also Z:\<prefix>\drive_c\AX\SRC: whichever name the archive is saved
// through, it would be packed into itself.
TEST_F(ArchiverLibrary, AnArchiveSavedThroughAnotherNameOfTheDirectoryIsRefused) {
    std::string drive = DriveCOnZ();
    ASSERT_FALSE(drive.empty()) << "drive C: as drive Z: names it";
    // The path is fixed, so leftovers of an earlier run must go first or the exact listings below
    // would fail.
    RemoveTestTree("C:\\AX\\");
    CreateDirectoryA("C:\\AX", nullptr);
    CreateDirectoryA("C:\\AX\\SRC", nullptr);
    CreateDirectoryA("C:\\AX\\SRC\\sub", nullptr);
    WriteTestFile("C:\\AX\\SRC\\a.txt", "kept");
    const InsideCase cases[] = {
        {"its own path", "C:\\AX\\SRC\\backup.lzh", 5},
        {"its path in other letters", "c:\\ax\\src\\sub\\backup.lzh", 5},
        {"the same folder through drive Z:", drive + "\\AX\\SRC\\backup.lzh", 5},
        {"a folder below it through drive Z:", drive + "\\AX\\SRC\\sub\\backup.lzh", 5},
        {"beside it through drive Z:", drive + "\\AX\\backup.lzh", 0},
    };
    for (const InsideCase& c : cases) {
        SCOPED_TRACE(c.what);
        Ran ran = RunLibrary(Line("", c.archive, "C:\\AX\\SRC"));
        EXPECT_EQ(c.result, ran.result) << ran.text;
        EXPECT_EQ("kept", ReadTestFile("C:\\AX\\SRC\\a.txt"));
        // A refused run must leave neither an archive nor a work file in the source; the listing
        // has to match exactly.
        EXPECT_EQ((std::vector<std::string>{"a.txt", "sub"}), TestFileNames("C:\\AX\\SRC\\"));
        EXPECT_TRUE(TestFileNames("C:\\AX\\SRC\\sub\\").empty());
        EXPECT_EQ(c.result == 0, Exists("C:\\AX\\backup.lzh"));
        DeleteFileA("C:\\AX\\backup.lzh");
    }
    RemoveTestTree("C:\\AX\\");
}

TEST_F(ArchiverLibrary, ANameTheCodePageLacksRefusesTheRun) {
    const std::u16string names[] = {u"caf\u00e9\\x.txt 3", u"\ud55c\uae00.txt 4"};
    for (const std::u16string& name : names) {
        SCOPED_TRACE(Utf8(name));
        // Clears the previous name's tree, so each pass is refused for its own name: first a
        // directory, then a file.
        RemoveTrueTree(True(root + "SRC"));
        MakeTrueTree(True(root), {u"SRC\\ok.txt 2", u"SRC\\" + name});
        Ran ran = RunLibrary(Line("", root + "SRC.lzh", root + "SRC"));
        EXPECT_EQ(8, ran.result) << ran.text;
        EXPECT_EQ(1113u, ran.error);
        EXPECT_NE(std::string::npos, ran.text.find(root + "SRC\\")) << ran.text;
        EXPECT_FALSE(Exists(root + "SRC.lzh"));
        // SRC as the sole entry shows that no partial archive stays, although ok.txt could have
        // been packed.
        EXPECT_EQ((std::vector<std::string>{"SRC"}), TestFileNames(root));
    }
}

// The child inherits the variable from this process and has its own copy once created, so it can
// be cleared at once; otherwise later children would inherit it too. If the start fails, hProcess
// stays null. The caller closes both handles.
PROCESS_INFORMATION StartChild(const std::string& line) {
    SetEnvironmentVariableA("KESTREL_UNLHA_CHILD", line.c_str());
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::string command = std::string("\"") + exe + "\"";
    CreateProcessA(exe, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA("KESTREL_UNLHA_CHILD", nullptr);
    return pi;
}

// The file that appears in dir beside those named in before, waiting at most 30 s.
std::string NewFile(const std::string& dir, const std::vector<std::string>& before) {
    // Unsigned subtraction keeps the limit right when the tick count wraps: from 0xFFFFFFF0 to
    // 0x10 is 32 ms. The short sleep lets the caller kill the run soon after the file appears.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000; Sleep(2))
        for (const std::string& name : TestFileNames(dir))
            if (std::find(before.begin(), before.end(), name) == before.end()) return name;
    return "";
}

TEST_F(ArchiverLibrary, AKilledRunsWorkFileIsRemovedByTheNextRunAndNothingElse) {
    std::string work = root + "work\\";
    CreateDirectoryA(work.c_str(), nullptr);
    CreateDirectoryA((root + "BIG").c_str(), nullptr);
    CreateDirectoryA((root + "SRC").c_str(), nullptr);
    std::string noise(24 << 20, '\0');
    unsigned x = 5;
    // Pseudo-random bytes hardly compress, so packing 24 MB lasts long enough to be interrupted.
    // The fixed seed gives the same data each time; the first byte is 223.
    for (char& c : noise) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    WriteTestFile(root + "BIG\\big.bin", noise);
    WriteTestFile(root + "SRC\\a.txt", "small");
    WriteTestFile(root + "victim.txt", "outside");
    WriteTestFile(work + "lzh1A2B.tmp", "another archiver's");
    WriteTestFile(work + "unlha32-XYZ.tmp", "not ours");
    // Taken after the two decoy files are written, so NewFile passes over them and reports just
    // the file the child adds.
    std::vector<std::string> before = TestFileNames(work);

    // A run killed while it works.
    PROCESS_INFORMATION killed = StartChild(Line(work, root + "BIG.lzh", root + "BIG"));
    ASSERT_NE(nullptr, killed.hProcess);
    std::string stale = NewFile(work, before);
    TerminateProcess(killed.hProcess, 1);
    // Termination is asynchronous. Until the process has ended, it may still hold the work file
    // open, and the next run would meet a file in use.
    WaitForSingleObject(killed.hProcess, 30000);
    CloseHandle(killed.hThread);
    CloseHandle(killed.hProcess);
    ASSERT_FALSE(stale.empty()) << "the killed run made no work file";
    ASSERT_TRUE(Exists(work + stale)) << "the killed run left its work file";
    EXPECT_FALSE(Exists(root + "BIG.lzh"));

    Ran ran = RunLibrary(Line(work, root + "SRC.lzh", root + "SRC"));
    EXPECT_EQ(0, ran.result) << ran.text;
    EXPECT_FALSE(Exists(work + stale));
    // Equality with the earlier listing also proves that this run removed its own work file.
    EXPECT_EQ(before, TestFileNames(work));
    EXPECT_EQ("another archiver's", ReadTestFile(work + "lzh1A2B.tmp"));
    EXPECT_EQ("not ours", ReadTestFile(work + "unlha32-XYZ.tmp"));

    // A work file held open, as a run in another session holds its own, stays.
    HANDLE open = CreateFileA((work + stale).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CREATE_NEW succeeds only because the stale file is gone. The handle shares reading but not
    // deletion, so the file cannot be deleted while it is open.
    ASSERT_NE(INVALID_HANDLE_VALUE, open);
    ran = RunLibrary(Line(work, root + "SRC.lzh", root + "SRC"));
    EXPECT_EQ(0, ran.result) << ran.text;
    EXPECT_TRUE(Exists(work + stale)) << "a work file still open was taken";
    CloseHandle(open);
    // Frees the name for the link made next.
    DeleteFileA((work + stale).c_str());

    // A Linux link named as a work file leads to a file outside: the link and the file stay.
    std::wstring link = UnixName(work + stale);
    ASSERT_FALSE(link.empty());
    ASSERT_TRUE(RunHostTool("/bin/ln", L"-s " + UnixName(root + "victim.txt") + L" " + link,
                            [&] { return Exists(work + stale); }));
    ran = RunLibrary(Line(work, root + "SRC.lzh", root + "SRC"));
    EXPECT_EQ(0, ran.result) << ran.text;
    EXPECT_TRUE(Exists(work + stale));
    // Checked apart from the link, since deleting or writing through it would damage this file
    // while the link's name could remain.
    EXPECT_EQ("outside", ReadTestFile(root + "victim.txt"));
}

}  // namespace
