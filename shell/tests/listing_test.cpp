// What the list shows as the user moves: up a level, above the root, after a scan.
#include "shell/listing.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

class ListingTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        SetScanRoot("", TrueText());
        SetCurrentLevel(1);
    }
    void TearDown() override {
        SetCurrentPath("", CurrentTruePath);
        SetScanRoot("", ScanRootTruePath);
        SetCurrentLevel(1);
        AllowUp(false);
    }
    // Listed: path at level, up allowed or not.
    void Listed(const char* path, int level, bool up) {
        ChooseDirectory(path);
        SetCurrentLevel(level);
        AllowUp(up);
    }
};

TEST_F(ListingTest, UpGoesToTheParentLevelAndAboveTheRootAsksForAScan) {
    const struct {
        const char* path;
        int level;
        UpStep step;
        const char* parent;
        int parentLevel;
        bool up;   // after the step, up allowed before it
    } cases[] = {
        {"C:\\", 1, UpNowhere, "C:\\", 1, true},                 // a drive root has no parent
        {"C:\\TOP\\A\\B\\", 3, UpToLevel, "C:\\TOP\\A\\", 2, true},
        {"C:\\TOP\\A\\", 2, UpToTop, "C:\\TOP\\", 1, true},
        {"C:\\A\\", 2, UpToTop, "C:\\", 1, false},                // up has nothing above a drive root
        {"C:\\TOP\\", 1, UpAboveRoot, "C:\\", 0, true},
        {"C:\\\x95\x5C\\A\\", 2, UpToTop, "C:\\\x95\x5C\\", 1, true},   // 表 ends in the byte of a backslash
    };
    for (const auto& c : cases) {
        Listed(c.path, c.level, true);
        EXPECT_EQ(GoUp(), c.step) << c.path;
        EXPECT_STREQ(CurrentPath, c.parent) << c.path;
        EXPECT_EQ(CurrentLevel, c.parentLevel) << c.path;
        EXPECT_EQ(CanGoUp(), c.up) << c.path;
        TrueText parent;
        Fs->ToTrue(c.parent, &parent);
        EXPECT_TRUE(CurrentTruePath == parent) << c.path;
    }
}

TEST_F(ListingTest, ACompleteScanIsTheNewRootAndAnyScanListsLevelOne) {
    SetScanRoot("C:\\OLD\\", u"C:\\OLD\\");
    Listed("C:\\NEW\\", 3, true);
    AfterScan(false);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_STREQ(ScanRoot, "C:\\OLD\\");
    EXPECT_TRUE(ScanRootTruePath == u"C:\\OLD\\");

    Listed("C:\\NEW\\", 3, true);
    AfterScan(true);
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_STREQ(ScanRoot, "C:\\NEW\\");
    EXPECT_TRUE(ScanRootTruePath == u"C:\\NEW\\");

    Listed("C:\\NEW\\SUB\\", 2, true);
    ShowTop();
    EXPECT_EQ(CurrentLevel, 1);
    EXPECT_STREQ(CurrentPath, "C:\\NEW\\");
    EXPECT_TRUE(CurrentTruePath == u"C:\\NEW\\");
}

TEST_F(ListingTest, TheToolbarHearsOfEveryChangeOfUp) {
    static int heard = 0;
    heard = 0;
    AllowUp(false);
    SetCanGoUpObserver([] { ++heard; });
    Listed("C:\\A\\B\\", 2, false);
    OpenLevel("C:\\A\\B\\C", u"C:\\A\\B\\C");
    EXPECT_TRUE(CanGoUp());
    EXPECT_EQ(heard, 1);
    EXPECT_STREQ(CurrentPath, "C:\\A\\B\\C\\");
    EXPECT_EQ(CurrentLevel, 3);
    AllowUp(true);                 // no change: nothing to hear
    EXPECT_EQ(heard, 1);
    ChooseDirectory("C:\\");
    AllowUpUnlessAtRoot();
    EXPECT_FALSE(CanGoUp());
    EXPECT_EQ(heard, 2);
    SetCanGoUpObserver(nullptr);
}

// Every step that changes the listed directory changes its text and its true path
// together: they differ at most in case.
TEST_F(ListingTest, EachStepKeepsTheTextAndTheTruePathInStep) {
    const struct {
        const char* name;
        void (*step)();
        const char* text;
        const char16_t* truePath;
    } cases[] = {
        {"the drive gave no information", CutToDrive, "q:", u"q:"},
        {"the scan starts", UpperCaseCurrentPathText, "Q:\\DATA\\SUB", u"q:\\Data\\sub"},
        {"a scan is asked for", BeforeScan, "q:\\Data\\sub", u"q:\\Data\\sub\\"},
    };
    for (const auto& c : cases) {
        ChooseDirectory("q:\\Data\\sub", u"q:\\Data\\sub");
        c.step();
        EXPECT_STREQ(CurrentPath, c.text) << c.name;
        EXPECT_TRUE(CurrentTruePath == c.truePath) << c.name;
    }
}

}  // namespace
