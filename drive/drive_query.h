// A drive's cluster size, capacity and free space, and volume label.
// Drive numbers run from 1 for A to 26 for Z. Each query returns non-zero on success.
#pragma once
#include <cstdint>

enum { VolumeLabelSize = 32 };

// Bytes per sector x sectors per cluster; on failure *cluster stays as it was.
int QueryClusterSize(int drive, uint64_t* cluster);
// Total and free bytes; on failure both outputs stay as they were.
int QueryDriveSpace(int drive, uint64_t* capacity, uint64_t* freeBytes);
// The volume label into label (VolumeLabelSize bytes); on failure label becomes empty.
int QueryVolumeLabel(int drive, char* label);
