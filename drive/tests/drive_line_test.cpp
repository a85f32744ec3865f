// The drive line written into the status bar, then the focus given to the list.
#include "drive/drive_line.h"
#include "engine/state.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class DriveStatusTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        ScanDriveClusterSize = 4096;
    }
};

TEST_F(DriveStatusTest, LineOfTheDriveThenFocus) {
    struct Case { const char* path; FakeDisk disk; const char* root; uint64_t cluster; const char* line; };
    const Case cases[] = {
        // 312 MB free of 2 GB with 4096-byte clusters.
        {"C:\\", {8, 512, 79872, 524288, ""}, "C:\\", 4096,
         "ﾄﾞﾗｲﾌﾞ：C  ｸﾗｽﾀｻｲｽﾞ：4,096B  空容量：312MB  全容量：2GB  未使用比率：15.23%"},
        // The cluster size shown is the one recorded for the scan, not the drive's.
        {"D:\\DATA\\", {1, 512, 1000, 4000, ""}, "D:\\", 32768,
         "ﾄﾞﾗｲﾌﾞ：D  ｸﾗｽﾀｻｲｽﾞ：32,768B  空容量：500KB  全容量：2MB  未使用比率：25.00%"},
        // A drive without capacity shows 0.00% instead of dividing by zero.
        {"E:\\", {8, 512, 0, 0, ""}, "E:\\", 4096,
         "ﾄﾞﾗｲﾌﾞ：E  ｸﾗｽﾀｻｲｽﾞ：4,096B  空容量：0B  全容量：0B  未使用比率：0.00%"},
        // More than 4 GiB free of 16 TiB.
        {"F:\\", {8, 512, 1048576, 0xFFFFFFFFu, ""}, "F:\\", 4096,
         "ﾄﾞﾗｲﾌﾞ：F  ｸﾗｽﾀｻｲｽﾞ：4,096B  空容量：4GB  全容量：16TB  未使用比率：0.02%"},
    };
    for (const Case& c : cases) {
        InstallFakeHost();
        Fake().disks[c.root] = c.disk;
        ScanDriveClusterSize = c.cluster;
        ShowDriveStatus(c.path);
        ASSERT_EQ(Fake().status.size(), 1u) << c.path;
        EXPECT_EQ(Fake().status[0], c.line) << c.path;
        EXPECT_EQ(Fake().events, std::vector<std::string>{"focus"}) << c.path;
    }
}

TEST_F(DriveStatusTest, TextIsCodePage932) {
    Fake().disks["C:\\"] = FakeDisk{};
    ShowDriveStatus("C:\\");
    ASSERT_EQ(Fake().status.size(), 1u);
    // Half-width katakana are single bytes; the colon is the full-width 0x81 0x46.
    EXPECT_EQ(Fake().status[0].substr(0, 9), "\xC4\xDE\xD7\xB2\xCC\xDE\x81\x46" "C");
}

TEST_F(DriveStatusTest, FailedQueryLeavesStatusButFocuses) {
    // C: is not there; an empty path (no scan yet) names no drive at all.
    for (const char* path : {"C:\\", ""}) {
        InstallFakeHost();
        Fake().disks["D:\\"] = FakeDisk{};
        ShowDriveStatus(path);
        EXPECT_TRUE(Fake().status.empty()) << path;
        EXPECT_EQ(Fake().events, std::vector<std::string>{"focus"}) << path;
    }
}
