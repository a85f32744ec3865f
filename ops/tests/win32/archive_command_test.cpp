// The compress command end to end under Wine: the save dialog answered by the test,
// the real unlha32.dll from the build directory (or a stand-in), lhasa reading the
// archive on the Linux side, and the directory deleted or kept.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/state.h"
#include "res/resource.h"
#include "ops/win32/archive.h"
#include "ops/win32/delete_tree_win32.h"
#include "settings/settings.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/private_mounts.h"
#include "testing/win32/recording_host.h"
#include "testing/win32/test_files.h"
#include "testing/win32/true_tree.h"

namespace {

struct Recorded : HostRecord {
    int dialogs = 0;
    OPENFILENAMEA dialog = {};
    std::string proposed;
    std::string initialDirectory;
    std::string answer;              // the file the user picks; empty: cancel
    int questions = 0;
    bool yes = true;
    std::function<void()> beforeDeletion;   // after the archive is made, before the deletion asks
};
Recorded* rec;

void NoFocus() {}

BOOL WINAPI AnswerDialog(OPENFILENAMEA* d) {
    rec->dialogs++;
    rec->dialog = *d;
    rec->proposed = d->lpstrFile;
    rec->initialDirectory = d->lpstrInitialDir ? d->lpstrInitialDir : "(none)";
    if (rec->answer.empty()) return FALSE;
    lstrcpynA(d->lpstrFile, rec->answer.c_str(), d->nMaxFile);
    return TRUE;
}

bool Answer(const char*, const char*) {
    rec->questions++;
    return rec->yes;
}
void NoState(bool) {}
void NoRescan(const char*) {}
void NoTopLevel(const char*) {}

int DeleteAnswered(const RunPlatform& platform, const DeleteOps& deletion, const char* path, const TrueText& truePath,
                   const char* rescanPath, MayRemoveProc mayRemove, void* context) {
    if (rec->beforeDeletion) rec->beforeDeletion();
    DeleteOps ops = deletion;
    ops.Confirm = Answer;
    ops.SetCommandState = NoState;
    ops.Rescan = NoRescan;
    ops.ShowTopLevel = NoTopLevel;
    ops.ShowDriveStatus = NoTopLevel;
    ops.MayRemove = mayRemove;
    ops.mayRemoveContext = context;
    return DeleteTree(platform, ops, path, truePath, rescanPath, 1);
}

std::string BuildDir() {
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, sizeof exe);
    std::string p = exe;
    return p.substr(0, p.find_last_of('\\') + 1);
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string Text(size_t n) {
    std::string s;
    unsigned x = 1;
    const char* words[] = {"cluster ", "gap ", "size\r\n", "directory ", "total "};
    while (s.size() < n) s += words[(x = x * 1103515245u + 12345u) >> 16 & 3];
    return s.substr(0, n);
}

std::string Noise(size_t n) {
    std::string s(n, '\0');
    unsigned x = 7;
    for (char& c : s) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    return s;
}

class ArchiveCommand : public ::testing::Test {
protected:
    void SetUp() override {
        rec = &recorded;
        InstallRecordingHost(&recorded);
        window = *Window;
        window.FocusList = NoFocus;
        Window = &window;
        ArchiveSaveDialog = AnswerDialog;
        ArchiveDeleteTree = DeleteAnswered;
        ArchiverFileName = "unlha32.dll";
        Settings.LzhDlt = 1;

        // The tree lives under Z:\tmp, which the Linux side sees as /tmp. Process ids
        // repeat across Wine prefixes and runs, so the first name not yet taken is used.
        static int serial = 0;
        std::string name;
        for (;;) {
            name = "kestrel-arc-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
            root = "Z:\\tmp\\" + name + "\\";
            if (CreateDirectoryA(root.c_str(), nullptr)) break;
            ASSERT_EQ(static_cast<DWORD>(ERROR_ALREADY_EXISTS), GetLastError()) << root;
        }
        unixRoot = "/tmp/" + name + "/";
        CreateDirectoryA((root + "work").c_str(), nullptr);
        lstrcpyA(Settings.LhaWork, (root + "work\\").c_str());
        src = root + "SRC";
        CreateDirectoryA(src.c_str(), nullptr);
        CreateDirectoryA((src + "\\empty").c_str(), nullptr);
        CreateDirectoryA((src + "\\表示").c_str(), nullptr);
        WriteTestFile(src + "\\a.txt", Text(50000));
        WriteTestFile(src + "\\zero.txt", "");
        WriteTestFile(src + "\\表示\\データ.bin", Noise(100000));
        // 表 ends in the byte of a backslash: its files must still be found.
        CreateDirectoryA((src + "\\表").c_str(), nullptr);
        WriteTestFile(src + "\\表\\能.txt", Text(3000));
        SetCurrentPath(root.c_str(), CurrentTruePath);
        SetScanRoot(root.c_str(), ScanRootTruePath);
        SetEnvironmentVariableA("KESTREL_STAND_IN_MARK", (root + "mark").c_str());
    }
    void TearDown() override {
        // Removed on the Linux side: lhasa writes the extracted names as code page 932
        // bytes, which are no valid file names for Wine and would stay behind.
        RemoveHostTree(root);
    }

    bool DriveLineShown() {
        return !rec->status.empty() && rec->status.back().rfind("ﾄﾞﾗｲﾌﾞ：Z", 0) == 0;
    }

    Recorded recorded;
    WindowSteps window;
    std::string root, unixRoot, src;
};

TEST_F(ArchiveCommand, MakesAnArchiveThatLhasaExtractsByteForByte) {
    recorded.answer = root + "SRC.lzh";
    EXPECT_EQ(0, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
    EXPECT_EQ(1, recorded.dialogs);
    EXPECT_EQ("SRC.lzh", recorded.proposed);
    EXPECT_STREQ("ディレクトリ圧縮", recorded.dialog.lpstrTitle);
    EXPECT_EQ(0, memcmp("圧縮ﾌｧｲﾙ(*.lzh)\0*.lzh\0", recorded.dialog.lpstrFilter, sizeof "圧縮ﾌｧｲﾙ(*.lzh)\0*.lzh\0"));
    EXPECT_EQ(1u, recorded.dialog.nFilterIndex);
    EXPECT_EQ(1024u, recorded.dialog.nMaxFile);
    EXPECT_EQ(static_cast<DWORD>(OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR), recorded.dialog.Flags);
    EXPECT_EQ(root, recorded.initialDirectory);   // the parent of SRC
    EXPECT_EQ(nullptr, recorded.dialog.lpstrDefExt);
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_TRUE(recorded.log.empty());
    EXPECT_TRUE(DriveLineShown());
    EXPECT_TRUE(Exists(src));   // LzhDlt off

    // Names as UTF-8 for the Linux originals (Wine's), as code page 932 bytes in the archive.
    std::string script = "cd " + unixRoot + " && lha t SRC.lzh && mkdir out && cd out && lha xfq ../SRC.lzh && cd .. && "
                         "cmp SRC/a.txt out/SRC/a.txt && cmp SRC/zero.txt out/SRC/zero.txt && test -d out/SRC/empty && "
                         "cmp 'SRC/" + std::string(u8"表示/データ.bin") + "' 'out/SRC/" + std::string("表示/データ.bin") + "' && "
                         "cmp 'SRC/" + std::string(u8"表/能.txt") + "' 'out/SRC/" + std::string("表/能.txt") + "'";
    EXPECT_EQ(0, RunOnLinux(root, unixRoot, script));
}

// A folder mounted in the tree (a bind mount of one outside it) is left out of the
// archive, as a folder another volume is mounted on, and the deletion leaves it as it is.
TEST_F(ArchiveCommand, PrivateMountsAFolderMountedInTheTreeIsNeitherPackedNorDeleted) {
    std::string why;
    if (!PrivateMountsAllowed(&why)) GTEST_SKIP() << why;
    CreateDirectoryA((root + "OUTSIDE").c_str(), nullptr);
    WriteTestFile(root + "OUTSIDE\\outside.txt", Text(2000));
    CreateDirectoryA((src + "\\mnt").c_str(), nullptr);
    ScopedBind bind(root, unixRoot, unixRoot + "OUTSIDE", unixRoot + "SRC/mnt");
    if (bind.result() != 0) GTEST_SKIP() << "mount --bind failed here (" << bind.result() << ")";
    recorded.answer = root + "SRC.lzh";
    // Compressing alone says what it leaves out.
    EXPECT_EQ(0, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
    EXPECT_EQ(recorded.log, (std::vector<std::pair<DWORD, std::string>>{{ERROR_NOT_SAME_DEVICE, src + "\\mnt"}}));
    Settings.LzhDlt = 0;
    EXPECT_EQ(0, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
    EXPECT_TRUE(Exists(root + "OUTSIDE\\outside.txt"));
    EXPECT_FALSE(Exists(src + "\\a.txt"));
    EXPECT_EQ(0, RunOnLinux(root, unixRoot, "cd " + unixRoot + " && lha l SRC.lzh | grep -q a.txt && ! lha l SRC.lzh | grep -q mnt"));
}

struct DeletionCase {
    const char* what;
    int lzhDlt;
    bool yes;
    int questions;
    bool kept;
};

TEST_F(ArchiveCommand, DeletesAfterACompleteArchiveAsLzhDltAndTheAnswerSay) {
    const DeletionCase cases[] = {
        {"option on, answered yes", 0, true, 1, false},
        {"option on, answered no", 0, false, 1, true},
        {"option off", 1, true, 0, true},
    };
    for (const DeletionCase& c : cases) {
        SCOPED_TRACE(c.what);
        CreateDirectoryA(src.c_str(), nullptr);
        WriteTestFile(src + "\\a.txt", Text(1000));
        recorded.questions = 0;
        recorded.yes = c.yes;
        recorded.answer = root + "SRC.lzh";
        Settings.LzhDlt = c.lzhDlt;
        EXPECT_EQ(0, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
        EXPECT_EQ(c.questions, recorded.questions);
        EXPECT_EQ(c.kept, Exists(src + "\\a.txt"));
        EXPECT_TRUE(Exists(root + "SRC.lzh"));
    }
}

struct RefusalCase {
    const char* what;
    const char* library;       // beside the test program; null: a name that is nowhere
    const char* archive;       // relative to root; null: the dialog is cancelled
    int message;               // 0: none
    int result;
    bool libraryCalled;
};

TEST_F(ArchiveCommand, NothingIsDeletedWhenNoCompleteArchiveWasMade) {
    const RefusalCase cases[] = {
        {"dialog cancelled", "unlha32.dll", nullptr, 0, -1, false},
        {"library missing", nullptr, "SRC.lzh", MSG_NOARCHIVER, -1, false},
        {"library without one export", "partial_unlha32.dll", "SRC.lzh", MSG_NOARCHIVER, -1, false},
        {"library busy", "busy_unlha32.dll", "SRC.lzh", MSG_ARCHIVERBUSY, -1, false},
        {"library says done but writes nothing", "idle_unlha32.dll", "SRC.lzh", MSG_ARCHIVERERROR, 0, true},
        {"archive chosen inside the directory", "unlha32.dll", "SRC\\SRC.lzh", MSG_ARCHIVERERROR, -1, false},
    };
    std::string build = BuildDir();
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        recorded = Recorded();
        recorded.yes = true;
        Settings.LzhDlt = 0;
        std::string library = c.library ? build + c.library : root + "nowhere\\unlha32.dll";
        ArchiverFileName = library.c_str();
        recorded.answer = c.archive ? root + c.archive : "";
        DeleteFileA((root + "mark").c_str());
        EXPECT_EQ(c.result, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
        EXPECT_EQ(1, recorded.dialogs);
        if (c.message) {
            ASSERT_EQ(1u, recorded.messages.size());
            EXPECT_EQ(c.message, recorded.messages[0].first);
        } else {
            EXPECT_TRUE(recorded.messages.empty());
        }
        EXPECT_EQ(c.libraryCalled, Exists(root + "mark"));
        EXPECT_EQ(0, recorded.questions);
        EXPECT_TRUE(Exists(src + "\\a.txt"));
        EXPECT_FALSE(Exists(root + "SRC\\SRC.lzh"));
        EXPECT_TRUE(DriveLineShown());
    }
}

// An archive of the chosen name left by an earlier run holds the directory as it was then:
// when this run's library says it is done without writing, that archive is not taken for
// its work, and nothing is deleted.
TEST_F(ArchiveCommand, AnOlderArchiveOfTheChosenNameIsNotTakenForThisRunsWork) {
    recorded.answer = root + "SRC.lzh";
    Settings.LzhDlt = 1;
    ASSERT_EQ(0, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
    ASSERT_TRUE(recorded.messages.empty());
    HANDLE archive = CreateFileA((root + "SRC.lzh").c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, archive);
    FILETIME now, hourAgo;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t = {{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 3600ull * 10000000ull;
    hourAgo.dwLowDateTime = t.LowPart;
    hourAgo.dwHighDateTime = t.HighPart;
    ASSERT_TRUE(SetFileTime(archive, nullptr, nullptr, &hourAgo));
    CloseHandle(archive);
    const std::string before = ReadTestFile(root + "SRC.lzh");

    std::string library = BuildDir() + "idle_unlha32.dll";
    ArchiverFileName = library.c_str();
    Settings.LzhDlt = 0;
    recorded.yes = true;
    EXPECT_EQ(0, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
    ASSERT_EQ(1u, recorded.messages.size());
    EXPECT_EQ(MSG_ARCHIVERERROR, recorded.messages[0].first);
    EXPECT_EQ(0, recorded.questions);
    EXPECT_TRUE(Exists(src + "\\a.txt"));
    EXPECT_TRUE(Exists(src + "\\表\\能.txt"));
    EXPECT_EQ(before, ReadTestFile(root + "SRC.lzh"));
}

TEST_F(ArchiveCommand, AFailedRunIsSaidAndListedWithItsCommandLineAndLeavesNoArchive) {
    // A work directory that does not exist: the archiver cannot begin.
    lstrcpyA(Settings.LhaWork, (root + "missing\\").c_str());
    Settings.LzhDlt = 0;
    recorded.answer = root + "SRC.lzh";
    int result = CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str());
    EXPECT_NE(0, result);
    EXPECT_NE(-1, result);
    ASSERT_EQ(1u, recorded.messages.size());
    EXPECT_EQ(MSG_ARCHIVERERROR, recorded.messages[0].first);
    EXPECT_EQ(root + "SRC.lzh", recorded.messages[0].second);
    ASSERT_EQ(1u, recorded.log.size());
    EXPECT_EQ(" a -r2xw\"" + root + "missing\\\" \"" + root + "SRC.lzh\" \"" + src + "\"", recorded.log[0].second);
    EXPECT_FALSE(Exists(root + "SRC.lzh"));
    EXPECT_EQ(0, recorded.questions);
    EXPECT_TRUE(Exists(src + "\\a.txt"));
}

struct WorkDirCase {
    const char* what;
    const char* work;          // LhaWork; "<root>" stands for the test's directory
    bool made;                 // else refused with message 25 naming the setting
};

TEST_F(ArchiveCommand, TheWorkDirectorySettingNeitherBreaksTheLineNorSilencesTheRun) {
    const WorkDirCase cases[] = {
        {"empty: beside the archive", "", true},
        {"blanks and a switch in its name", "<root>my work -d\\", true},
        // Read as a work directory, the archive victim.txt and the sources SRC, SRC.lzh, SRC.
        {"a quotation mark from the registry", "<root>work \"<root>victim.txt\" \"<root>SRC\"", false},
    };
    CreateDirectoryA((root + "my work -d").c_str(), nullptr);
    for (const WorkDirCase& c : cases) {
        SCOPED_TRACE(c.what);
        recorded = Recorded();
        recorded.yes = true;
        Settings.LzhDlt = 0;
        std::string work = c.work;
        for (size_t at; (at = work.find("<root>")) != std::string::npos;) work.replace(at, 6, root);
        lstrcpyA(Settings.LhaWork, work.c_str());
        WriteTestFile(root + "victim.txt", "not an archive");
        if (!c.made) WriteTestFile(root + "SRC.lzh", "the old archive");
        recorded.answer = root + "SRC.lzh";
        EXPECT_EQ(c.made ? 0 : -1, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
        EXPECT_TRUE(ReadTestFile(root + "victim.txt") == "not an archive") << "written over";
        if (c.made) {
            EXPECT_TRUE(recorded.messages.empty());
            EXPECT_EQ(1, recorded.questions);
            EXPECT_FALSE(Exists(src));
            EXPECT_EQ(0, RunOnLinux(root, unixRoot, "cd " + unixRoot + " && lha t SRC.lzh"));
            // Nothing of the run is left beside the archive or in the work directory.
            EXPECT_EQ((std::vector<std::string>{"SRC.lzh", "check.sh", "my work -d", "rc", "victim.txt", "work"}),
                      TestFileNames(root));
            EXPECT_TRUE(TestFileNames(root + "my work -d\\").empty());
            DeleteFileA((root + "SRC.lzh").c_str());
            CreateDirectoryA(src.c_str(), nullptr);
            WriteTestFile(src + "\\a.txt", Text(1000));
        } else {
            ASSERT_EQ(1u, recorded.messages.size());
            EXPECT_EQ(MSG_ARCHIVERERROR, recorded.messages[0].first);
            EXPECT_EQ(work, recorded.messages[0].second);
            EXPECT_EQ(0, recorded.questions);
            EXPECT_TRUE(Exists(src + "\\a.txt"));
            EXPECT_EQ("the old archive", ReadTestFile(root + "SRC.lzh"));
        }
    }
}

std::u16string True(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A file of 4 GiB that takes no space: its size alone is what counts.
void MakeSparseFile(const std::string& path, uint64_t size) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, h) << path;
    LONG high = static_cast<LONG>(size >> 32);
    SetFilePointer(h, static_cast<LONG>(size & 0xFFFFFFFFu), &high, FILE_BEGIN);
    EXPECT_TRUE(SetEndOfFile(h));
    CloseHandle(h);
}

struct UnholdableCase {
    const char* what;
    std::function<void(const std::string& src)> make;
    DWORD error;
    const char* shown;          // below SRC, as the error list shows it
};

// The archive's headers hold code page 932 names and 32-bit sizes. An entry that cannot
// be held as itself is not packed under another name: the run is refused before the
// archiver is called, the first such entry named in the message and each with its error
// line, and nothing is archived or deleted (LzhDlt on, every question answered yes).
TEST_F(ArchiveCommand, EntriesTheArchiveCannotHoldAreNamedAndNothingIsArchivedOrDeleted) {
    const UnholdableCase one[] = {
        {"a directory named cafe with an accent", [](const std::string& s) { MakeTrueTree(True(s + "\\"), {u"caf\u00e9\\x.txt 3"}); },
         1113, "caf?"},
        {"a file named in Hangul", [](const std::string& s) { MakeTrueTree(True(s + "\\"), {u"\ud55c\uae00.txt 4"}); },
         1113, "??.txt"},
        {"a file of 4 GiB", [](const std::string& s) { MakeSparseFile(s + "\\huge.bin", 1ull << 32); }, 223, "huge.bin"},
        {"a Linux name no entry can have",
         [](const std::string& s) {
             size_t before = TestFileNames(s + "\\").size();
             ASSERT_TRUE(RunHostTool("/usr/bin/touch", L"\"" + UnixName(s) + L"/a\\b\"",
                                     [&] { return TestFileNames(s + "\\").size() == before + 1; }));
         },
         123, "a\\b"},
    };
    Settings.LzhDlt = 0;
    recorded.answer = root + "SRC.lzh";
    auto check = [&](const std::vector<std::pair<DWORD, std::string>>& lines) {
        std::vector<std::string> tree = TestFileNames(src + "\\");
        EXPECT_EQ(-1, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
        ASSERT_EQ(1u, recorded.messages.size());
        EXPECT_EQ(MSG_ARCHIVERERROR, recorded.messages[0].first);
        // The message names the first entry the error list names.
        ASSERT_FALSE(recorded.log.empty());
        EXPECT_EQ(recorded.log[0].second, recorded.messages[0].second);
        std::vector<std::pair<DWORD, std::string>> logged = recorded.log;
        std::sort(logged.begin(), logged.end());
        EXPECT_EQ(lines, logged);
        EXPECT_EQ(0, recorded.questions);
        EXPECT_FALSE(Exists(root + "SRC.lzh"));
        EXPECT_TRUE(TestFileNames(root + "work\\").empty());
        EXPECT_EQ(tree, TestFileNames(src + "\\"));
        EXPECT_TRUE(Exists(src + "\\表示\\データ.bin"));
    };
    for (const UnholdableCase& c : one) {
        SCOPED_TRACE(c.what);
        recorded = Recorded();
        recorded.answer = root + "SRC.lzh";
        c.make(src);
        check({{c.error, src + "\\" + c.shown}});
        RemoveHostTree(src + "\\");
        CreateDirectoryA(src.c_str(), nullptr);
        WriteTestFile(src + "\\a.txt", Text(100));
        CreateDirectoryA((src + "\\表示").c_str(), nullptr);
        WriteTestFile(src + "\\表示\\データ.bin", Noise(1000));
        for (const char* extra : {"empty", "表"}) CreateDirectoryA((src + "\\" + extra).c_str(), nullptr);
        WriteTestFile(src + "\\zero.txt", "");
    }
    SCOPED_TRACE("all of them in one tree");
    recorded = Recorded();
    recorded.answer = root + "SRC.lzh";
    std::vector<std::pair<DWORD, std::string>> lines;
    for (const UnholdableCase& c : one) {
        c.make(src);
        lines.push_back({c.error, src + "\\" + c.shown});
    }
    std::sort(lines.begin(), lines.end());
    check(lines);
}

// C:\AX\SRC is also Z:\<prefix>\drive_c\AX\SRC: saved through any name of the chosen
// directory or one below it, the archive is refused before the archiver is called
// (it would be packed into itself, and deleted with the directory).
TEST_F(ArchiveCommand, AnArchiveSavedThroughAnotherNameOfTheDirectoryIsRefusedBeforeTheRun) {
    std::string drive = DriveCOnZ();
    ASSERT_FALSE(drive.empty()) << "drive C: as drive Z: names it";
    RemoveTestTree("C:\\AX\\");
    for (const char* dir : {"C:\\AX", "C:\\AX\\SRC", "C:\\AX\\SRC\\sub"}) CreateDirectoryA(dir, nullptr);
    WriteTestFile("C:\\AX\\SRC\\a.txt", "kept");
    std::string library = BuildDir() + "idle_unlha32.dll";
    ArchiverFileName = library.c_str();
    Settings.LzhDlt = 0;
    const std::string archives[] = {"c:\\ax\\src\\backup.lzh", drive + "\\AX\\SRC\\backup.lzh",
                                    drive + "\\AX\\SRC\\sub\\backup.lzh"};
    for (const std::string& archive : archives) {
        SCOPED_TRACE(archive);
        recorded = Recorded();
        recorded.answer = archive;
        DeleteFileA((root + "mark").c_str());
        EXPECT_EQ(-1, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), "C:\\AX\\SRC"));
        ASSERT_EQ(1u, recorded.messages.size());
        EXPECT_EQ(MSG_ARCHIVERERROR, recorded.messages[0].first);
        EXPECT_FALSE(Exists(root + "mark")) << "the archiver was called";
        EXPECT_EQ(0, recorded.questions);
        EXPECT_EQ("kept", ReadTestFile("C:\\AX\\SRC\\a.txt"));
    }
    RemoveTestTree("C:\\AX\\");
}

// After a complete archive the deletion removes what the archive holds, and only that:
// what was made or changed after the archiver read it stays with an error line, and so
// do the archive itself and a linked directory the archive left out.
TEST_F(ArchiveCommand, TheDeletionRemovesOnlyWhatTheArchiveHolds) {
    CreateDirectoryA((root + "OUTSIDE").c_str(), nullptr);
    WriteTestFile(root + "OUTSIDE\\keep.txt", "outside");
    ASSERT_TRUE(RunHostTool("/bin/ln", L"-s " + UnixName(root + "OUTSIDE") + L" " + UnixName(src) + L"/linked",
                            [&] { return Exists(src + "\\linked"); }));
    Settings.LzhDlt = 0;
    recorded.answer = root + "SRC.lzh";
    recorded.beforeDeletion = [&] {
        WriteTestFile(src + "\\new.txt", "made after the archiver read the directory");
        WriteTestFile(src + "\\a.txt", Text(50001));
        // The same size, a later time.
        HANDLE h = CreateFileA((src + "\\zero.txt").c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        FILETIME now;
        GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER later;
        later.LowPart = now.dwLowDateTime;
        later.HighPart = now.dwHighDateTime;
        later.QuadPart += 50000000;
        now.dwLowDateTime = later.LowPart;
        now.dwHighDateTime = later.HighPart;
        SetFileTime(h, nullptr, nullptr, &now);
        CloseHandle(h);
        MoveFileA((root + "SRC.lzh").c_str(), (src + "\\empty\\SRC.lzh").c_str());
    };
    EXPECT_EQ(0, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
    EXPECT_EQ(1, recorded.questions);
    for (const char* kept : {"new.txt", "a.txt", "zero.txt", "empty\\SRC.lzh", "linked"})
        EXPECT_TRUE(Exists(src + "\\" + kept)) << kept;
    EXPECT_EQ("outside", ReadTestFile(root + "OUTSIDE\\keep.txt"));
    for (const char* gone : {"表示\\データ.bin", "表示", "表\\能.txt", "表"}) EXPECT_FALSE(Exists(src + "\\" + gone)) << gone;
    auto logged = [&](DWORD error, const std::string& below) {
        return std::find(recorded.log.begin(), recorded.log.end(), std::make_pair(error, src + "\\" + below)) !=
               recorded.log.end();
    };
    EXPECT_TRUE(logged(1168, "new.txt"));
    EXPECT_TRUE(logged(1006, "a.txt"));
    EXPECT_TRUE(logged(1006, "zero.txt"));
    EXPECT_TRUE(logged(1168, "empty\\SRC.lzh"));
    EXPECT_TRUE(logged(1168, "linked"));
    RemoveHostTree(src + "\\");
}

// Past MAX_PATH, and with names ending in a dot or a blank beside the same names
// without: each entry is archived as itself, then deleted as itself.
TEST_F(ArchiveCommand, ADeepTreeWithOddNamesIsArchivedAndThenDeletedWhole) {
    std::u16string deep = u"deep";
    for (int i = 0; i < 10; ++i) deep += u"\\" + True(std::string(39, static_cast<char>('a' + i)));
    MakeTrueTree(True(src + "\\"), {deep + u"\\leaf.txt 5", u"foo.\\b.txt 2", u"foo\\a.txt 1", u"bar  3"});
    ASSERT_GT(src.size() + deep.size(), 400u);
    Settings.LzhDlt = 0;
    recorded.answer = root + "SRC.lzh";
    EXPECT_EQ(0, CompressDirectory(RecordingRun(), nullptr, Win32DeleteOps(), src.c_str()));
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_TRUE(recorded.log.empty());
    EXPECT_EQ(1, recorded.questions);
    EXPECT_FALSE(Exists(src));
    std::string leaf = "SRC/" + Utf8(deep) + "/leaf.txt";
    std::replace(leaf.begin(), leaf.end(), '\\', '/');
    std::string script = "cd " + unixRoot + " && lha t SRC.lzh && mkdir out && cd out && lha xfq ../SRC.lzh && "
                         "test $(wc -c < " + leaf + ") = 5 && test $(wc -c < SRC/foo./b.txt) = 2 && "
                         "test $(wc -c < SRC/foo/a.txt) = 1 && test $(wc -c < 'SRC/bar ') = 3";
    EXPECT_EQ(0, RunOnLinux(root, unixRoot, script));
}

TEST_F(ArchiveCommand, LoadArchiverFindsTheLibraryBesideTheProgram) {
    HMODULE library;
    UnlhaProc unlha;
    UnlhaGetRunningProc running;
    UnlhaSetBackGroundModeProc background;
    UnlhaSetCursorModeProc cursor;
    ASSERT_EQ(1, LoadArchiver(&library, &unlha, &running, &background, &cursor));
    EXPECT_EQ(0, running());
    FreeLibrary(library);
    std::string partial = BuildDir() + "partial_unlha32.dll";
    ArchiverFileName = partial.c_str();
    EXPECT_EQ(0, LoadArchiver(&library, &unlha, &running, &background, &cursor));
    EXPECT_EQ(nullptr, library);
    EXPECT_EQ(nullptr, unlha);
}

}  // namespace
