/*
 * Turns a drive number into a root path, asks the platform through Drives and multiplies cluster
 * counts into bytes. Outputs are assigned only after the platform call has succeeded, which is how
 * callers keep their old values on failure.
 */
#include "drive/drive_query.h"
#include "engine/host.h"
#include <cstdio>

namespace {

// "D:\" for drive 4. Numbers outside A..Z make no root: an empty root would
// ask the platform about the current drive instead.
bool MakeRoot(int drive, char* root) {
    if (drive < 1 || drive > 26) return false;
    // Four bytes hold the three characters and the terminator exactly.
    std::snprintf(root, 4, "%c:\\", static_cast<char>(drive + 64));
    return true;
}

}  // namespace

int QueryClusterSize(int drive, uint64_t* cluster) {
    char root[4];
    uint32_t sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
    if (!MakeRoot(drive, root) ||
        !Drives->DiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return 0;
    *cluster = static_cast<uint64_t>(bytesPerSector) * sectorsPerCluster;
    return 1;
}

int QueryDriveSpace(int drive, uint64_t* capacity, uint64_t* freeBytes) {
    char root[4];
    uint32_t sectorsPerCluster, bytesPerSector, freeClusters, totalClusters;
    if (!MakeRoot(drive, root) ||
        !Drives->DiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters))
        return 0;
    // Widened before multiplying, so the byte totals are 64-bit: 8 sectors of 512 bytes make 4096,
    // and 524288 such clusters make 2 GiB.
    uint64_t cluster = static_cast<uint64_t>(bytesPerSector) * sectorsPerCluster;
    *capacity = totalClusters * cluster;
    *freeBytes = freeClusters * cluster;
    return 1;
}

int QueryVolumeLabel(int drive, char* label) {
    char root[4];
    label[0] = '\0';
    if (!MakeRoot(drive, root) || !Drives->VolumeLabel(root, label, VolumeLabelSize)) {
        // Cleared again, since a failed call may have written part of a label.
        label[0] = '\0';
        return 0;
    }
    return 1;
}
