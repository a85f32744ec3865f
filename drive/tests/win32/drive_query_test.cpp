// The drive queries through the real Win32 host on the drives Wine provides.
#include "drive/drive_query.h"
#include "engine/host.h"
#include "engine/win32/win32_host.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>

namespace {

// A value preset in the outputs, so that a query which writes on failure is noticed.
const uint64_t Untouched = 0xDEADBEEFull;

class DriveQueryWin32Test : public ::testing::Test {
protected:
    // The queries go through the global host, so the real one must be in place before each test.
    void SetUp() override { InstallWin32Host(); }
};

// The first letter that names no drive at all.
int AbsentDrive() {
    // Bit 0 stands for A and bit 25 for Z. The search runs down from Z, so with only C and Z
    // present it returns 25, the number of Y. 0 means that every letter is taken.
    DWORD present = GetLogicalDrives();
    for (int n = 26; n >= 1; --n)
        if (!(present & (1u << (n - 1)))) return n;
    return 0;
}

}  // namespace

TEST_F(DriveQueryWin32Test, DriveCAsTheSystemReportsIt) {
    DWORD spc = 0, bps = 0, freeClusters = 0, totalClusters = 0;
    // The same figures taken straight from the system, to compare the queries with.
    ASSERT_TRUE(GetDiskFreeSpaceA("C:\\", &spc, &bps, &freeClusters, &totalClusters));

    uint64_t cluster = Untouched, capacity = Untouched, freeBytes = Untouched;
    EXPECT_NE(QueryClusterSize(3, &cluster), 0);
    EXPECT_EQ(cluster, 4096u);   // Wine: 8 sectors of 512 bytes
    EXPECT_EQ(cluster, static_cast<uint64_t>(spc) * bps);

    EXPECT_NE(QueryDriveSpace(3, &capacity, &freeBytes), 0);
    EXPECT_EQ(capacity, static_cast<uint64_t>(totalClusters) * spc * bps);
    EXPECT_GT(capacity, 0u);
    EXPECT_LE(freeBytes, capacity);           // free space may move between the calls
    // Free space is counted in whole clusters, so no remainder can be left.
    EXPECT_EQ(freeBytes % cluster, 0u);

    char label[VolumeLabelSize];
    // Filled without a terminator, so the length check below depends on the query having written
    // one.
    std::memset(label, 'x', sizeof label);
    EXPECT_NE(QueryVolumeLabel(3, label), 0);
    EXPECT_LT(std::strlen(label), static_cast<size_t>(VolumeLabelSize));
}

TEST_F(DriveQueryWin32Test, AbsentDriveFailsAndLeavesOutputs) {
    int drive = AbsentDrive();
    ASSERT_NE(drive, 0) << "every letter is a drive";
    uint64_t cluster = Untouched, capacity = Untouched, freeBytes = Untouched;
    // Starts non-empty because the label, unlike the numbers, must be emptied on failure.
    char label[VolumeLabelSize] = "junk";
    EXPECT_EQ(QueryClusterSize(drive, &cluster), 0);
    EXPECT_EQ(QueryDriveSpace(drive, &capacity, &freeBytes), 0);
    EXPECT_EQ(QueryVolumeLabel(drive, label), 0);
    EXPECT_EQ(cluster, Untouched);
    EXPECT_EQ(capacity, Untouched);
    EXPECT_EQ(freeBytes, Untouched);
    EXPECT_STREQ(label, "");
}
