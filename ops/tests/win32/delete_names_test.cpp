// Deletion of trees whose entries' narrow names are not their real names. In code
// page 932 the yen sign is listed as a backslash, so a single name made of yen signs
// and dots reads as a path that climbs out of the tree.
#include "ops/win32/delete_tree_win32.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "ops/win32/link_removal.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/quiet_deletion.h"
#include "testing/win32/recording_host.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

int questions;
bool SayYes(const char*, const char*) {
    ++questions;
    return true;
}

class DeleteOddNames : public ::testing::Test {
protected:
    void SetUp() override {
        InstallRecordingHost(&recorded);
        ApplyDefaults(&Settings);
        ops = QuietDeletionOps(SayYes);
        questions = 0;
        AbortFlag = false;
        QuitPending = false;
        ASSERT_EQ(CreateTables(&DirTab, &ExtTab), 0);

        wchar_t temp[MAX_PATH], unique[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
        ASSERT_NE(GetTempFileNameW(temp, L"kdn", 0, unique), 0u);
        DeleteFileW(unique);
        root = unique;
        ASSERT_TRUE(CreateDirectoryW(root.c_str(), nullptr));
        root += L"\\";
        char narrow[MAX_PATH * 2];
        ASSERT_GT(WideCharToMultiByte(CP_ACP, 0, root.c_str(), -1, narrow, sizeof narrow, nullptr, nullptr), 0);
        narrowRoot = narrow;
        Dir(L"TREE");
        File(L"TREE\\a.txt");
        Dir(L"OUTSIDE");
        File(L"OUTSIDE\\keep.txt");
        File(L"target.txt");
        SetScanRoot(narrowRoot.c_str(), ScanRootTruePath);
        SetCurrentPath(narrowRoot.c_str(), CurrentTruePath);
    }
    void TearDown() override {
        DestroyTables(&DirTab, &ExtTab);
        if (RemoveHostTree(narrowRoot)) return;
        RemoveAll(root);
        RemoveDirectoryW(root.substr(0, root.size() - 1).c_str());
    }

    // The fixture's own clean-up goes by the real (wide) names.
    void RemoveAll(const std::wstring& dir) {
        WIN32_FIND_DATAW f;
        HANDLE h = FindFirstFileW((dir + L"*").c_str(), &f);
        if (h == INVALID_HANDLE_VALUE) return;
        do {
            std::wstring name = f.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring p = dir + name;
            SetFileAttributesW(p.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveAll(p + L"\\");
                RemoveDirectoryW(p.c_str());
            } else {
                DeleteFileW(p.c_str());
            }
        } while (FindNextFileW(h, &f));
        FindClose(h);
    }
    void Dir(const std::wstring& rel) { ASSERT_TRUE(CreateDirectoryW((root + rel).c_str(), nullptr)); }
    void File(const std::wstring& rel) {
        HANDLE h = CreateFileW((root + rel).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(h, "data", 4, &written, nullptr);
        CloseHandle(h);
    }
    bool Exists(const std::wstring& rel) {
        return GetFileAttributesW((root + rel).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // The entries of a directory below root, "." and ".." left out.
    size_t CountEntries(const std::wstring& rel) {
        WIN32_FIND_DATAW f;
        HANDLE h = FindFirstFileW((root + rel + L"\\*").c_str(), &f);
        if (h == INVALID_HANDLE_VALUE) return 0;
        size_t n = 0;
        do {
            if (std::wcscmp(f.cFileName, L".") != 0 && std::wcscmp(f.cFileName, L"..") != 0) ++n;
        } while (FindNextFileW(h, &f));
        FindClose(h);
        return n;
    }

    HostRecord recorded;
    DeleteOps ops;
    std::wstring root;
    std::string narrowRoot;
};

// An entry of the tree whose narrow name climbs to the root's OUTSIDE or target.txt.
struct OddEntryCase {
    const wchar_t* name;
    bool directory;
};

class OddEntries : public DeleteOddNames, public ::testing::WithParamInterface<OddEntryCase> {};

TEST_P(OddEntries, GoByTheirTrueNamesAndLeaveEverythingOutsideTheTree) {
    const OddEntryCase& c = GetParam();
    std::wstring odd = std::wstring(L"TREE\\") + c.name;
    if (c.directory) {
        Dir(odd);
        File(odd + L"\\inner.txt");
    } else {
        File(odd);
    }
    EXPECT_EQ(DeleteTree(RecordingRun(), ops, (narrowRoot + "TREE").c_str(), ScanRoot, 1), 0);

    EXPECT_TRUE(Exists(L"OUTSIDE\\keep.txt"));
    EXPECT_TRUE(Exists(L"OUTSIDE"));
    EXPECT_TRUE(Exists(L"target.txt"));
    // The entry is reached by its true name, so it goes with the rest of the tree.
    EXPECT_FALSE(Exists(L"TREE"));
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_TRUE(recorded.log.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, OddEntries,
                         ::testing::Values(OddEntryCase{L"x\u00A5..\u00A5..\u00A5OUTSIDE", true},
                                           OddEntryCase{L"y\u00A5..\u00A5..\u00A5target.txt", false},
                                           OddEntryCase{L"\u00A5..\u00A5OUTSIDE", true}));

// A Linux name may hold characters no Windows name can (Wine lists them as they are, and
// no Windows open reaches them): a mail folder's files, a name that reads as a path out of
// the tree, a control character. Each goes by its name through the directory's Linux side;
// a directory so named goes only when empty. One message says that something stayed.
TEST_F(DeleteOddNames, LinuxNamesNoWindowsEntryCanHaveGoByTheirLinuxNames) {
    if (!RunningUnderWine()) GTEST_SKIP() << "Linux names need Wine";
    std::wstring unixRootName = UnixName(narrowRoot);
    std::string unixRoot(unixRootName.begin(), unixRootName.end());
    if (unixRoot.back() != '/') unixRoot += '/';
    std::string tree = unixRoot + "TREE";
    std::string script = "cd '" + tree + "' && for i in $(seq 20); do printf m > \"17000000$i.M1P2.host:2,S\"; done && "
                         "touch 'a\\..\\..\\OUTSIDE' 'b:c' 'q?' '\"x\"' '<>|*' \"c$(printf '\\001')l\" && "
                         "chmod 444 'b:c' && mkdir 'dir:empty' 'dir:full' && touch 'dir:full/inner'";
    ASSERT_EQ(RunOnLinux(narrowRoot, unixRoot, script), 0);
    ASSERT_EQ(CountEntries(L"TREE"), 29u);
    EXPECT_EQ(DeleteTree(RecordingRun(), ops, (narrowRoot + "TREE").c_str(), ScanRoot, 1), 0);
    EXPECT_EQ(questions, 2);   // the tree, and the read-only b:c
    EXPECT_TRUE(Exists(L"OUTSIDE\\keep.txt"));
    EXPECT_TRUE(Exists(L"target.txt"));
    EXPECT_EQ(CountEntries(L"TREE"), 1u);
    EXPECT_EQ(RunOnLinux(narrowRoot, unixRoot, "test -f '" + tree + "/dir:full/inner'"), 0);
    std::vector<std::pair<int, std::string>> expected = {{MSG_DELETEERROR, narrowRoot + "TREE"}};
    EXPECT_EQ(recorded.messages, expected);
    // Logged while deleting, and again after the rescan.
    std::vector<std::pair<DWORD, std::string>> lines = {{ERROR_INVALID_NAME, narrowRoot + "TREE\\dir:full"},
                                                        {ERROR_DIR_NOT_EMPTY, narrowRoot + "TREE"}};
    std::vector<std::pair<DWORD, std::string>> twice = lines;
    twice.insert(twice.end(), lines.begin(), lines.end());
    EXPECT_EQ(recorded.log, twice);
}

// Paths handed in for deletion that lead elsewhere than they seem: refused before the question.
class LeadingPaths : public DeleteOddNames, public ::testing::WithParamInterface<const char*> {};

TEST_P(LeadingPaths, AreRefusedAndNothingIsTouched) {
    std::string path = narrowRoot + GetParam();
    EXPECT_EQ(DeleteTree(RecordingRun(), ops, path.c_str(), ScanRoot, 1), 0);
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(Exists(L"OUTSIDE\\keep.txt"));
    EXPECT_TRUE(Exists(L"TREE\\a.txt"));
    std::vector<std::pair<int, std::string>> expected = {{MSG_DELETEERROR, path}};
    EXPECT_EQ(recorded.messages, expected);
}

INSTANTIATE_TEST_SUITE_P(Paths, LeadingPaths,
                         ::testing::Values("TREE\\..\\OUTSIDE", "TREE\\X\\..\\..\\OUTSIDE", "TREE/../OUTSIDE",
                                           "TREE\\.\\..\\OUTSIDE", "TREE\\..", "OUTSIDE\\.", "TREE\\*"));

TEST_F(DeleteOddNames, APlainPathWithDotsInNamesIsStillDeleted) {
    Dir(L"TREE\\v1..2");
    File(L"TREE\\v1..2\\..txt");
    EXPECT_EQ(DeleteTree(RecordingRun(), ops, (narrowRoot + "TREE").c_str(), ScanRoot, 1), 0);
    EXPECT_EQ(questions, 1);
    EXPECT_FALSE(Exists(L"TREE"));
    EXPECT_TRUE(recorded.messages.empty());
}

}  // namespace
