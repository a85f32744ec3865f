// The rows of the drive-information dialog: what is known of each drive, and its texts.
#pragma once
#include <cstddef>
#include <cstdint>

enum { DriveLetters = 26, DriveLabelSize = 1024, DriveLabelShown = 13, DriveRowSize = 256 };

struct DriveEntry {
    char label[DriveLabelSize];
    uint32_t type;              // GetDriveTypeA of the root
    uint64_t clusterSize;       // 0 when its query failed
    uint64_t shownSpace;        // free space, or used space when DRVInf is 0
    uint64_t capacity;          // 0 when its query failed
};

// Types 0 (not determined) and 1 (no such drive) are not listed.
inline bool IsListedDriveType(uint32_t type) { return type > 1; }

// Queries drive index (0 for A) of the given type into entry, reading DRVInf.
void QueryDriveEntry(int index, uint32_t type, DriveEntry* entry);

// "%c:%-13s %7s %5s/%5s": letter, label (first 13 bytes), cluster size, shown space
// and capacity; the texts of failed queries are empty. row holds DriveRowSize bytes.
void FormatDriveRow(int index, const DriveEntry& entry, char* row);

// The gauge's share: shown space / capacity x 100 in single precision, truncated.
// Only for entries with a capacity.
int DriveGaugePercent(const DriveEntry& entry);

// "%3d%%" of percent into text (at least 8 bytes).
void FormatDrivePercent(int percent, char* text);
