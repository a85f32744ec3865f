/*
 * Checks the drive queries against a fake host whose disks are keyed by root path. Each test
 * starts with a newly installed fake, adds the disks it needs and queries by number, so a wrongly
 * built root shows up as a failed query. Outputs are preset where a test must tell a written value
 * from one left alone.
 */
#include "drive/drive_query.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

// No case below yields this value, so an output still holding it was not written.
const uint64_t Untouched = 0xDEADBEEFull;

class DriveQueryTest : public ::testing::Test {
protected:
    void SetUp() override { InstallFakeHost(); }
};

}  // namespace

// The first case multiplies out as 8 x 512 = 4096 bytes per cluster and 4000 x 4096 = 16,384,000
// bytes in all. No free clusters is a valid answer, not a failure.
TEST_F(DriveQueryTest, ProductsOfTheGeometry) {
    struct Case { uint32_t spc, bps, freeClusters, totalClusters; uint64_t cluster, capacity, freeBytes; };
    const Case cases[] = {
        {8, 512, 1000, 4000, 4096, 16384000, 4096000},
        {1, 512, 0, 1, 512, 512, 0},
        // Beyond 4 GiB the products must not wrap at 32 bits.
        {8, 512, 2000000, 0xFFFFFFFFu, 4096, 17592186040320ull, 8192000000ull},
        {128, 4096, 0xFFFFFFFFu, 0xFFFFFFFFu, 524288, 2251799813160960ull, 2251799813160960ull},
    };
    for (const Case& c : cases) {
        Fake().disks["D:\\"] = {c.spc, c.bps, c.freeClusters, c.totalClusters, ""};
        uint64_t cluster = Untouched, capacity = Untouched, freeBytes = Untouched;
        EXPECT_NE(QueryClusterSize(4, &cluster), 0);
        EXPECT_NE(QueryDriveSpace(4, &capacity, &freeBytes), 0);
        EXPECT_EQ(cluster, c.cluster) << c.spc << "x" << c.bps;
        EXPECT_EQ(capacity, c.capacity) << c.totalClusters;
        EXPECT_EQ(freeBytes, c.freeBytes) << c.freeClusters;
    }
}

TEST_F(DriveQueryTest, DriveNumberNamesTheRoot) {
    // Only D:\ exists, so every query of drive 4 must ask for exactly that root.
    Fake().disks["D:\\"] = {8, 512, 1000, 4000, "DATA"};
    uint64_t cluster = 0, capacity = 0, freeBytes = 0;
    char label[VolumeLabelSize];
    EXPECT_NE(QueryClusterSize(4, &cluster), 0);
    EXPECT_NE(QueryDriveSpace(4, &capacity, &freeBytes), 0);
    EXPECT_NE(QueryVolumeLabel(4, label), 0);
    EXPECT_STREQ(label, "DATA");
    // Drives 3 and 5 are C: and E:, which the fake lacks; an offset of one either way would find
    // D: here.
    EXPECT_EQ(QueryClusterSize(3, &cluster), 0);
    EXPECT_EQ(QueryClusterSize(5, &cluster), 0);
}

// C: is present so that drive 2 would succeed if its number were taken one too high. -64 is what
// ShowDriveStatus computes from an empty path.
TEST_F(DriveQueryTest, FailureLeavesOutputsOrEmptiesLabel) {
    Fake().disks["C:\\"] = {8, 512, 1000, 4000, "SYSTEM"};
    // B: is absent; 0, 27 and -64 name no drive at all (and must not become an empty root).
    for (int drive : {2, 0, 27, -64}) {
        uint64_t cluster = Untouched, capacity = Untouched, freeBytes = Untouched;
        // Preset so that an empty label proves the query cleared it.
        char label[VolumeLabelSize] = "junk";
        EXPECT_EQ(QueryClusterSize(drive, &cluster), 0) << drive;
        EXPECT_EQ(QueryDriveSpace(drive, &capacity, &freeBytes), 0) << drive;
        EXPECT_EQ(QueryVolumeLabel(drive, label), 0) << drive;
        EXPECT_EQ(cluster, Untouched) << drive;
        EXPECT_EQ(capacity, Untouched) << drive;
        EXPECT_EQ(freeBytes, Untouched) << drive;
        EXPECT_STREQ(label, "") << drive;
    }
}

TEST_F(DriveQueryTest, LabelOfThirtyOneBytesFits) {
    const std::string longLabel(40, 'L');
    Fake().disks["C:\\"] = {8, 512, 1000, 4000, longLabel};
    // Eight spare bytes keep an overrun inside the array, where the last check can see it.
    char label[VolumeLabelSize + 8];
    std::memset(label, 'x', sizeof label);
    EXPECT_NE(QueryVolumeLabel(3, label), 0);
    EXPECT_EQ(std::string(label), std::string(VolumeLabelSize - 1, 'L'));
    EXPECT_EQ(label[VolumeLabelSize], 'x');   // nothing written past the 32 bytes
}
