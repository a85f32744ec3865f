// Texts and gauge shares of the drive-information rows.
#include "drive/drive_rows.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// Entries are filled through the fake host before they are formatted, so these tests cover the
// query and the text together.
class DriveRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        // Settings is shared by the tests, so a DRVInf left at 0 by one must not switch the next
        // to used space.
        Settings.DRVInf = 1;
    }
    // A drive of 512-byte sectors, 8 per cluster: 4096-byte clusters.
    void AddDisk(const char* root, uint32_t freeClusters, uint32_t totalClusters, const char* label) {
        // Only three fields are set here; the cluster geometry comes from FakeDisk's defaults, and
        // the expected sizes below depend on it.
        FakeDisk d;
        d.freeClusters = freeClusters;
        d.totalClusters = totalClusters;
        d.label = label;
        Fake().disks[root] = d;
    }
    std::string Row(int index) {
        // Type 3 is merely stored in the entry and has no effect on the text.
        DriveEntry e;
        QueryDriveEntry(index, 3, &e);
        char row[DriveRowSize];
        FormatDriveRow(index, e, row);
        return row;
    }
};

TEST_F(DriveRowsTest, RowTexts) {
    // 262,144,000 free of 1,073,741,824 bytes: 64,000 free of 262,144 clusters.
    struct Case {
        const char* name;
        int drvInf;
        const char* label;
        const char* row;
        int percent;
    };
    // Free space is 24.41% of the capacity, cut to 24. Used space is 198,144 clusters or
    // 811,597,824 bytes, shown as 774MB, and its 75.59% is cut to 75, so the two shares do not add
    // up to 100.
    const Case cases[] = {
        {"free", 1, "SYSTEM", "D:SYSTEM         4,096B 250MB/  1GB", 24},
        {"used", 0, "SYSTEM", "D:SYSTEM         4,096B 774MB/  1GB", 75},
        {"label cut at 13", 1, "ABCDEFGHIJKLMNOP", "D:ABCDEFGHIJKLM  4,096B 250MB/  1GB", 24},
        // 12 single bytes then a double-byte character: the cut keeps it whole or leaves it.
        {"no half character", 1, "ABCDEFGHIJKL\x95\x5C", "D:ABCDEFGHIJKL   4,096B 250MB/  1GB", 24},
        {"double-byte fits", 1, "ABCDEFGHIJK\x95\x5C", "D:ABCDEFGHIJK\x95\x5C  4,096B 250MB/  1GB", 24},
    };
    for (const Case& c : cases) {
        // Set before the query, because that is where free or used space is chosen.
        Settings.DRVInf = c.drvInf;
        AddDisk("D:\\", 64000, 262144, c.label);
        DriveEntry e;
        QueryDriveEntry(3, 3, &e);
        char row[DriveRowSize];
        FormatDriveRow(3, e, row);
        EXPECT_EQ(std::string(row), c.row) << c.name;
        EXPECT_EQ(DriveGaugePercent(e), c.percent) << c.name;
    }
}

// The shown space is 0 but the capacity is not, so the division is defined and gives a true 0
// rather than a failed query's.
TEST_F(DriveRowsTest, AFullDriveShowsZeroPercent) {
    AddDisk("E:\\", 0, 1000, "");
    DriveEntry e;
    QueryDriveEntry(4, 3, &e);
    EXPECT_EQ(DriveGaugePercent(e), 0);
    char text[8];
    FormatDrivePercent(DriveGaugePercent(e), text);
    // Padding to three digits keeps the percent sign in the same column from 0 to 100.
    EXPECT_STREQ(text, "  0%");
    FormatDrivePercent(24, text);
    EXPECT_STREQ(text, " 24%");
    FormatDrivePercent(100, text);
    EXPECT_STREQ(text, "100%");
}

TEST_F(DriveRowsTest, ADriveThatCannotBeQueriedShowsOnlyItsLetter) {
    DriveEntry e;
    std::memset(&e, 0x55, sizeof e);  // the dialog's table is not zeroed
    // The fake has no A:, so both size queries fail and the label is not even asked for.
    QueryDriveEntry(0, 2, &e);
    EXPECT_EQ(e.capacity, 0u);
    EXPECT_EQ(e.shownSpace, 0u);
    EXPECT_EQ(e.clusterSize, 0u);
    EXPECT_STREQ(e.label, "");
    char row[DriveRowSize];
    FormatDriveRow(0, e, row);
    // Letter and colon, 13 + 1 + 7 + 1 + 5 blanks, the slash, 5 blanks.
    EXPECT_EQ(std::string(row), "A:" + std::string(27, ' ') + "/" + std::string(5, ' '));
}

// Index 25 becomes drive 26, the highest number MakeRoot accepts. The capacity is about 7.63 GB
// and shows as 8GB, the free half about 3.81 and shows as 4GB: these texts are rounded, unlike the
// gauge's share.
TEST_F(DriveRowsTest, ZIsListedLikeAnyLetterAndLargeDrivesComeOutWhole) {
    // 2,000,000 clusters of 4096 bytes: 8,192,000,000 bytes, beyond 32 bits.
    AddDisk("Z:\\", 1000000, 2000000, "");
    EXPECT_EQ(Row(25), "Z:               4,096B   4GB/  8GB");
}

// Types 2 to 6 are the values GetDriveTypeA returns for removable, fixed, network, CD-ROM and RAM
// drives.
TEST_F(DriveRowsTest, OnlyRealDriveTypesAreListed) {
    const struct { uint32_t type; bool listed; } cases[] = {{0, false}, {1, false}, {2, true}, {3, true},
                                                            {4, true},  {5, true},  {6, true}};
    for (auto c : cases) EXPECT_EQ(IsListedDriveType(c.type), c.listed) << c.type;
}

}  // namespace
