// The on-disk spelling of a path on the real platform, and a walk of an upper-cased path.
#include "engine/disk_spelling.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/walk.h"
#include "testing/win32/real_scan.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>

namespace {

HostOps testOps;

// CharUpperA changes the buffer in place. The text is taken by value, so the caller's string keeps
// its case.
std::string Upper(std::string text) {
    CharUpperA(&text[0]);
    return text;
}

class Win32SpellingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ReadyRealScan(&testOps), 0);
        // The name ends in a backslash, so names are joined to it directly.
        root = MakeTempDirectory("spelling");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(CreateDirectoryA((root + "Mixed").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryA((root + "Mixed\\" + sub).c_str(), nullptr));
        WriteTestFile(root + "Mixed\\" + sub + "\\one.txt", "12345");
    }
    void TearDown() override {
        DestroyTables(&DirTab, &ExtTab);
        RemoveTestTree(root);
    }

    std::string root, sub = "Sub";
};

TEST_F(Win32SpellingTest, AnUpperCasedPathIsSpeltAsListed) {
    char spelt[PathBufferSize];
    SpellAsOnDisk(root.c_str(), spelt, sizeof spelt);
    // The temporary directory may itself be given in another spelling than the disk holds, so the
    // expected path starts from its spelt form, not from root.
    std::string base = spelt;
    std::string upper = Upper(root + "Mixed\\" + sub + "\\");
    SpellAsOnDisk(upper.c_str(), spelt, sizeof spelt);
    EXPECT_EQ(std::string(spelt), base + "Mixed\\" + sub + "\\");
    // Only the case may differ: apart from that the spelt path is the one passed in.
    EXPECT_EQ(lstrcmpiA(spelt, upper.c_str()), 0);
}

TEST_F(Win32SpellingTest, AWalkOfTheUpperCasedPathCountsTheFilesUnderItsName) {
    std::string upper = Upper(root + "Mixed\\");
    WalkDirectory(&DirTab, &ExtTab, upper.c_str(), 0, ScanDepthLimit);
    ASSERT_EQ(DirTab.count, 2u);
    // The given part of the path keeps the caller's upper case, and only what the walk adds below
    // it, "Sub", is spelt as listed.
    EXPECT_EQ(std::string(DirTab.rows[1].name), upper + sub + "\\");
    EXPECT_EQ(DirTab.rows[1].filesOwn, 1u);
    EXPECT_EQ(DirTab.rows[1].sizeOwn, 5u);
    EXPECT_EQ(std::string(DirTab.rows[2].name), upper);
    EXPECT_EQ(DirTab.rows[2].subdirsOwn, 1u);
}

}  // namespace
