// Real Linux bind mounts inside a tree, under Wine, where no Windows call shows them:
// the deletion leaves a folder another file system (or another view of this one) is
// mounted on as it is, and the scan does not go round a mount of the tree's own parent.
// The mounts live in the test program's own mount namespace (tools/private-mounts.sh).
#include "ops/win32/delete_tree_win32.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "testing/scan_setup.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/private_mounts.h"
#include "testing/win32/quiet_deletion.h"
#include "testing/win32/recording_host.h"
#include "testing/win32/test_files.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool Yes(const char*, const char*) { return true; }

class PrivateMounts : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!PrivateMountsAllowed(&why)) GTEST_SKIP() << why;
        InstallRecordingHost(&recorded);
        ApplyDefaults(&Settings);
        Settings.AllDelFlag = 0;
        ops = QuietDeletionOps(Yes);
        AbortFlag = false;
        QuitPending = false;
        ScanDriveClusterSize = 4096;
        ASSERT_EQ(CreateTables(&DirTab, &ExtTab), 0);
        // Everything a test touches is below parent: beside the tree, and mounted into it.
        parent = MakeSharedTempDirectory("mounts", &unixParent);
        ASSERT_FALSE(parent.empty());
        for (const char* dir : {"tree", "tree\\sub", "tree\\sub\\mnt", "sibling", "OUTSIDE", "OUTSIDE\\inner"})
            ASSERT_TRUE(CreateDirectoryA((parent + dir).c_str(), nullptr)) << dir;
        for (const char* file : {"tree\\a.txt", "tree\\sub\\b.txt", "sibling\\keep.txt", "OUTSIDE\\o.txt",
                                 "OUTSIDE\\inner\\i.txt"})
            WriteTestFile(parent + file, file);
        SetScanRoot(parent.c_str(), ScanRootTruePath);
        SetCurrentPath(parent.c_str(), CurrentTruePath);
    }
    void TearDown() override {
        if (parent.empty()) return;
        DestroyTables(&DirTab, &ExtTab);
        // The tree goes only once nothing is mounted in it: rm would follow a mount.
        bool unmounted = true;
        for (const std::string& target : mounted) unmounted = Unmount(parent, unixParent, target) && unmounted;
        if (unmounted) RemoveHostTree(parent);
        else ADD_FAILURE() << "still mounted below " << unixParent << ": left in place";
    }

    // Mounts the folder source (relative to parent, "" for parent itself) on target.
    void Bind(const std::string& source, const std::string& target) {
        std::string to = unixParent + target;
        int rc = BindMount(parent, unixParent, unixParent + source, to);
        if (rc != 0) GTEST_SKIP() << "mount --bind failed here (" << rc << ")";
        mounted.push_back(to);
    }
    void MountTmpfs(const std::string& target) {
        std::string to = unixParent + target;
        int rc = RunOnLinux(parent, unixParent, "mount -t tmpfs -o size=64k tmpfs '" + to + "'");
        if (rc != 0) GTEST_SKIP() << "no tmpfs can be mounted here (" << rc << ")";
        mounted.push_back(to);
    }
    bool Exists(const std::string& rel) { return GetFileAttributesA((parent + rel).c_str()) != INVALID_FILE_ATTRIBUTES; }
    bool Logged(DWORD error, const std::string& rel) {
        for (const auto& line : recorded.log)
            if (line.first == error && line.second == parent + rel) return true;
        return false;
    }

    HostRecord recorded;
    DeleteOps ops;
    std::string parent, unixParent;
    std::vector<std::string> mounted;
};

// rm -r --one-file-system leaves such a folder too: whatever is mounted there keeps
// every file, and so does all beside the tree. Wine lists a folder another device is
// mounted on (a tmpfs) as it lists a link to a directory; one with a name no Windows
// entry can have is reached through the Linux side alone.
TEST_F(PrivateMounts, TheDeletionLeavesAFolderMountedInTheTreeAsItIs) {
    const struct {
        const char* what;
        const char* source;   // bound there; null: a tmpfs
        const char* target;
    } cases[] = {{"the tree's own parent", "", "tree\\sub\\mnt"},
                 {"a folder outside the tree", "OUTSIDE", "tree\\sub\\mnt"},
                 {"a tmpfs", nullptr, "tree\\sub\\mnt"},
                 {"a folder outside, at a name no Windows entry can have", "OUTSIDE", "tree\\sub\\odd:mnt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!Exists("tree\\a.txt")) {
            WriteTestFile(parent + "tree\\a.txt", "a");
            WriteTestFile(parent + "tree\\sub\\b.txt", "b");
        }
        std::string target = c.target;
        std::replace(target.begin(), target.end(), '\\', '/');
        ASSERT_EQ(RunOnLinux(parent, unixParent, "mkdir -p '" + unixParent + target + "'"), 0);
        if (c.source) Bind(c.source, target);
        else MountTmpfs(target);
        if (!c.source) WriteTestFile(parent + c.target + "\\t.txt", "t");
        recorded.log.clear();
        EXPECT_EQ(DeleteTree(RecordingRun(), ops, (parent + "tree").c_str(), ScanRoot, 1), 0);
        for (const char* kept : {"sibling\\keep.txt", "OUTSIDE\\o.txt", "OUTSIDE\\inner\\i.txt"})
            EXPECT_TRUE(Exists(kept)) << kept;
        if (!c.source) {
            EXPECT_TRUE(Exists(std::string(c.target) + "\\t.txt"));
        }
        EXPECT_FALSE(Exists("tree\\a.txt"));
        EXPECT_FALSE(Exists("tree\\sub\\b.txt"));
        EXPECT_TRUE(Logged(ERROR_NOT_SAME_DEVICE, c.target));
        EXPECT_TRUE(Logged(ERROR_DIR_NOT_EMPTY, "tree"));
        ASSERT_TRUE(Unmount(parent, unixParent, mounted.back()));
        mounted.pop_back();
    }
}

// A read-only file mounted on a file of the tree cannot go (the name is a mount point),
// and the attribute cleared to remove it is the outside file's: it is put back.
TEST_F(PrivateMounts, AReadOnlyFileMountedOnAFileOfTheTreeStaysReadOnly) {
    WriteTestFile(parent + "OUTSIDE\\ro.txt", "outside");
    ASSERT_TRUE(SetFileAttributesA((parent + "OUTSIDE\\ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    WriteTestFile(parent + "tree\\ro.txt", "");
    Bind("OUTSIDE/ro.txt", "tree/ro.txt");
    EXPECT_EQ(DeleteTree(RecordingRun(), ops, (parent + "tree").c_str(), ScanRoot, 1), 0);
    EXPECT_TRUE(Exists("tree\\ro.txt"));
    EXPECT_TRUE(Logged(ERROR_SHARING_VIOLATION, "tree\\ro.txt"));
    EXPECT_EQ(RunOnLinux(parent, unixParent, "test \"$(stat -c %a '" + unixParent + "OUTSIDE/ro.txt')\" = 444"), 0);
    EXPECT_EQ(ReadTestFile(parent + "OUTSIDE\\ro.txt"), "outside");
    SetFileAttributesA((parent + "OUTSIDE\\ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// The scan counts what is mounted, as it always has, but goes round the tree only once.
TEST_F(PrivateMounts, TheScanOfATreeHoldingItsOwnParentDoesNotGoRound) {
    Bind("", "tree/sub/mnt");
    WalkWithSettings(RecordingRun(), (parent + "tree\\").c_str(), 0, 100);
    std::vector<std::string> rows;
    for (uint32_t i = 1; i <= DirTab.count; ++i) rows.push_back(DirTab.rows[i].name + parent.size());
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"tree\\", "tree\\sub\\", "tree\\sub\\mnt\\",
                                              "tree\\sub\\mnt\\OUTSIDE\\", "tree\\sub\\mnt\\OUTSIDE\\inner\\",
                                              "tree\\sub\\mnt\\sibling\\"}));
    ASSERT_EQ(recorded.log.size(), 1u);
    EXPECT_EQ(recorded.log[0], (std::pair<DWORD, std::string>{ERROR_CANT_RESOLVE_FILENAME, parent + "tree\\sub\\mnt\\tree"}));
}

}  // namespace
