// The scan root on the real platform: its text is upper-cased for the rows, while
// the platform is asked by the spelling the caller gave.
#include "engine/scan.h"
#include "testing/scan_setup.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "engine/walk.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/real_scan.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// Checks that a scan shows its root in upper case while still reaching the directory the caller
// spelled. One test walks an upper-cased path directly; the other scans two directories whose
// names differ only in case and tells them apart by total size and true path. Both read their
// results from the global DirTab, which TearDown destroys along with the temporary tree.
std::string Upper(std::string text) {
    CharUpperA(&text[0]);
    return text;
}

const DirRecord* Row(const std::string& name) {
    // Rows are numbered from 1, so the last one is at DirTab.count itself.
    for (uint32_t i = 1; i <= DirTab.count; ++i)
        if (name == DirTab.rows[i].name) return &DirTab.rows[i];
    return nullptr;
}

class Win32ScanRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ReadyRealScan(), 0);
        root = MakeTempDirectory("scanroot");
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override {
        DestroyTables(&DirTab, &ExtTab);
        RemoveTestTree(root);
    }

    std::string root;
};

TEST_F(Win32ScanRootTest, AWalkOfTheUpperCasedPathCountsTheFilesUnderItsName) {
    ASSERT_TRUE(CreateDirectoryA((root + "Mixed").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((root + "Mixed\\Sub").c_str(), nullptr));
    WriteTestFile(root + "Mixed\\Sub\\one.txt", "12345");
    std::string upper = Upper(root + "Mixed\\");
    WalkWithSettings(RealRun(), upper.c_str(), 0, ScanDepthLimit);
    ASSERT_EQ(DirTab.count, 2u);
    // Only the root part is in upper case; "Sub" keeps its spelling from the disk. It comes before
    // its parent because a directory's row follows those of its subdirectories.
    EXPECT_EQ(std::string(DirTab.rows[1].name), upper + "Sub\\");
    EXPECT_EQ(DirTab.rows[1].filesOwn, 1u);
    EXPECT_EQ(DirTab.rows[1].sizeOwn, 5u);
    EXPECT_EQ(std::string(DirTab.rows[2].name), upper);
    EXPECT_EQ(DirTab.rows[2].subdirsOwn, 1u);
}

// Linux keeps CaseRoot and CASEROOT apart; the one named is scanned, and its rows
// lead back to it, though both show as CASEROOT.
TEST_F(Win32ScanRootTest, TheDirectoryNamedIsScannedBesideOneThatDiffersOnlyInCase) {
    std::wstring base = UnixName(root);
    if (base.empty()) GTEST_SKIP() << "two names that differ in case need a Linux directory";
    // With -p mkdir also creates the missing parents, so one call makes both roots and a Sub in
    // each.
    std::wstring args = L"-p \"" + base + L"CaseRoot/Sub\" \"" + base + L"CASEROOT/Sub\"";
    ASSERT_TRUE(RunHostTool("/bin/mkdir", args, [&] {
        return GetFileAttributesA((root + "CASEROOT\\Sub").c_str()) != INVALID_FILE_ATTRIBUTES;
    }));
    // Wine finds the exact spelling first, so each file goes where it is named.
    WriteTestFile(root + "CaseRoot\\Sub\\mine.txt", "1234567");
    WriteTestFile(root + "CASEROOT\\other.txt", std::string(9000, 'o'));
    // other.txt was written under CASEROOT only; seeing it through CaseRoot would mean both names
    // lead to one directory.
    ASSERT_EQ(GetFileAttributesA((root + "CaseRoot\\other.txt").c_str()), INVALID_FILE_ATTRIBUTES)
        << "this file system does not tell the two apart";
    // "1234567" is 7 bytes and the other file 9000, so the total alone shows which directory was
    // scanned.
    const struct { const char* name; uint64_t size; } cases[] = {{"CaseRoot", 7}, {"CASEROOT", 9000}};
    for (const auto& c : cases) {
        // A writable buffer of full size, because the scan rewrites the path in place:
        // "...CaseRoot" comes back in upper case with a backslash added.
        char path[PathBufferSize];
        std::snprintf(path, sizeof path, "%s%s", root.c_str(), c.name);
        ScanWithSettings(RealRun(), path);
        EXPECT_EQ(std::string(path), Upper(root + "CASEROOT\\")) << c.name;
        const DirRecord* total = Row("\\TOTAL");
        ASSERT_NE(total, nullptr) << c.name;
        EXPECT_EQ(total->sizeTree, c.size) << c.name;
        // The row's text is the same in both rounds, so it cannot show which Sub was reached; the
        // true path below can.
        const DirRecord* sub = Row(Upper(root + "CASEROOT\\") + "Sub");
        ASSERT_NE(sub, nullptr) << c.name;
        TrueText reached, expected;
        ASSERT_TRUE(TruePathOfRow(&DirTab, sub, &reached));
        // The expected path is built from the caller's spelling, c.name, not from the upper-cased
        // buffer.
        Fs->ToTrue((root + c.name + "\\Sub").c_str(), &expected);
        EXPECT_TRUE(reached == expected) << c.name;
    }
}

}  // namespace
