// The walk's error lines on the real platform are those of the narrow listing of each
// directory's search pattern (FindFirstFileA), for directories that change between the
// listing of their parent and their own, for scan roots that are no directory, and for
// an empty drive root.
#include "engine/file_system.h"
#include "engine/tables.h"
#include "engine/walk.h"
#include "engine/win32/win32_file_system.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/real_scan.h"
#include "testing/win32/recording_host.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// Compares the errors a directory walk logs with what FindFirstFileA gives for the same search
// pattern. The fixture runs the walk with a recording host and its own copy of the file system
// table, so a test can swap in a Next that alters the disk in the middle of a walk. Errors collect
// in record.log and rows in the global DirTab and ExtTab, so a test that walks more than once
// empties both in between.
typedef std::vector<std::pair<DWORD, std::string>> Log;

// What FindFirstFileA reports for pattern: 0 when it lists something.
DWORD NarrowListingError(const std::string& pattern) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern.c_str(), &found);
    // The error code is read at once, before another call can overwrite it.
    if (h == INVALID_HANDLE_VALUE) return GetLastError();
    FindClose(h);
    return 0;
}

class ListingErrorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ReadyRealScan(), 0);
        run = InstallRecordingHost(&record);
        files = Win32FileSystem();
        // run points at the fixture's copy, so replacing files.Next before Walk takes effect there
        // and leaves other tables alone.
        run.fs = &files;
    }
    void TearDown() override { DestroyTables(&DirTab, &ExtTab); }

    void Walk(const std::string& path) {
        TableSink tables(&DirTab, &ExtTab);
        WalkDirectory(run, tables.sink, WalkOptions{4096, false}, path.c_str(), 0, ScanDepthLimit);
    }

    HostRecord record;
    RunPlatform run;
    FsOps files;
};

// Global because NextThenChange is a plain function in a table and receives no context. It must
// end in a backslash, since names are appended directly.
std::string base;

// The real listing, then the directory just handed out changed on disk: VANISH removed,
// SWAP replaced by a file of its name.
uint32_t NextThenChange(FsNode* dir, FsEntry* entry) {
    // A separate table, so the call below reaches the platform's Next and not this function again.
    static const FsOps real = Win32FileSystem();
    uint32_t error = real.Next(dir, entry);
    if (error != 0) return error;
    const std::string name = entry->text, path = base + name;
    if (name == "VANISH") RemoveDirectoryA(path.c_str());
    // The file can take the name only once the directory has given it up, hence the condition.
    if (name == "SWAP" && RemoveDirectoryA(path.c_str())) WriteTestFile(path, "now a file");
    return 0;
}

TEST_F(ListingErrorsTest, ADirectoryChangedAfterItsParentWasListedIsReportedAsTheNarrowListingWould) {
    base = MakeTempDirectory("listing-errors");
    for (const char* dir : {"VANISH", "SWAP", "KEPT"}) CreateDirectoryA((base + dir).c_str(), nullptr);
    WriteTestFile(base + "KEPT\\f.txt", "12345");
    files.Next = NextThenChange;
    Walk(base);
    // Asked after the walk, when the disk is already changed; before it, both patterns would still
    // have listed and given 0. SWAP stands before VANISH to match the sorted log.
    const Log expected = {{NarrowListingError(base + "SWAP\\*.*"), base + "SWAP\\*.*"},
                          {NarrowListingError(base + "VANISH\\*.*"), base + "VANISH\\*.*"}};
    ASSERT_NE(expected[0].first, 0u);
    ASSERT_NE(expected[1].first, 0u);
    Log logged = record.log;
    // The order in which a file system lists its entries is not fixed, so the log is sorted by
    // pattern before comparing.
    std::sort(logged.begin(), logged.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(logged, expected);
    ASSERT_GE(DirTab.count, 1u);
    // Rows count from 1 and the walk's root comes last. All 3 subdirectories count, even the two
    // that could not be listed, because the parent's listing had named them.
    EXPECT_EQ(DirTab.rows[DirTab.count].subdirsOwn, 3u);
    DeleteFileA((base + "SWAP").c_str());
    RemoveTestTree(base);
}

TEST_F(ListingErrorsTest, AScanRootThatIsNoDirectoryIsReportedAsTheNarrowListingWould) {
    base = MakeTempDirectory("listing-roots");
    WriteTestFile(base + "FILE", "x");
    // Four ways to fail: a missing name, a file used as a directory, a name below a file, and a
    // path missing from its first part on.
    for (const std::string& root : {base + "MISSING\\", base + "FILE\\", base + "FILE\\BELOW\\", base + "A\\B\\"}) {
        record.log.clear();
        EmptyTables(&DirTab, &ExtTab);
        Walk(root);
        const std::string pattern = root + "*.*";
        const DWORD narrow = NarrowListingError(pattern);
        ASSERT_NE(narrow, 0u) << root;
        EXPECT_EQ(record.log, (Log{{narrow, pattern}})) << root;
    }
    RemoveTestTree(base);
}

TEST_F(ListingErrorsTest, AnEmptyDriveRootIsReportedAndADotEntryIsNeverCountedThere) {
    std::string folder;
    ASSERT_TRUE(MapDrive('T', &folder));
    // An ordinary empty directory still lists "." and "..", but a drive root has neither, so the
    // pattern matches nothing and the call fails.
    const DWORD narrow = NarrowListingError("T:\\*.*");
    ASSERT_NE(narrow, 0u) << "the narrow listing lists nothing at an empty drive root";
    Walk("T:\\");
    EXPECT_EQ(record.log, (Log{{narrow, "T:\\*.*"}}));
    // The failed listing still leaves a row for the root, with nothing counted in it.
    ASSERT_EQ(DirTab.count, 1u);
    EXPECT_EQ(DirTab.rows[1].subdirsOwn, 0u);

    CreateDirectoryA((folder + "SUB").c_str(), nullptr);
    WriteTestFile(folder + "f.txt", "123");
    record.log.clear();
    EmptyTables(&DirTab, &ExtTab);
    Walk("T:\\");
    EXPECT_TRUE(record.log.empty());
    ASSERT_EQ(DirTab.count, 2u);
    // SUB's row comes first and the root's second. Had a "." entry been counted, this would be
    // more than 1.
    EXPECT_EQ(DirTab.rows[2].subdirsOwn, 1u);
    EXPECT_EQ(DirTab.rows[2].filesOwn, 1u);
    RemoveTestTree(folder);
}

}  // namespace
