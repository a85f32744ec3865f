/*
 * Collects what the dialog shows of one drive and formats it. Failed queries are carried as zeros
 * and an empty label, which the row formatter turns into blank columns, so no separate error flag
 * is needed.
 */
#include "drive/drive_rows.h"
#include "drive/drive_query.h"
#include "engine/path932.h"
#include "settings/settings.h"
#include "view/format.h"
#include <cstdio>
#include <cstring>

void QueryDriveEntry(int index, uint32_t type, DriveEntry* entry) {
    entry->type = type;
    entry->label[0] = '\0';
    entry->clusterSize = 0;
    entry->shownSpace = 0;
    entry->capacity = 0;
    int drive = index + 1;
    uint64_t cluster = 0;
    if (QueryClusterSize(drive, &cluster)) entry->clusterSize = cluster;
    uint64_t capacity = 0, freeBytes = 0;
    if (QueryDriveSpace(drive, &capacity, &freeBytes)) {
        entry->capacity = capacity;
        // The subtraction is unsigned: free space above the capacity would wrap to a huge used
        // size, so it counts as 0 used.
        if (DriveShowsUsedSpace(Settings))
            entry->shownSpace = freeBytes > capacity ? 0 : capacity - freeBytes;
        else
            entry->shownSpace = freeBytes;
        // Asked only once the space query has succeeded; a drive without a readable medium keeps
        // its empty label.
        QueryVolumeLabel(drive, entry->label);
    }
}

void FormatDriveRow(int index, const DriveEntry& entry, char* row) {
    char space[FormatBufferSize] = "", capacity[FormatBufferSize] = "", cluster[FormatBufferSize] = "";
    if (entry.capacity != 0) {
        FormatScaledSize(entry.shownSpace, space);
        FormatScaledSize(entry.capacity, capacity);
    }
    if (entry.clusterSize != 0) {
        FormatDecimal(entry.clusterSize, true, cluster);
        std::strcat(cluster, "B");
    }
    // The label's first 13 bytes, never half a double-byte character.
    char label[DriveLabelShown + 1];
    CopyWholeChars932(label, sizeof label, entry.label);
    std::snprintf(row, DriveRowSize, "%c:%-13s %7s %5s/%5s", static_cast<char>(index + 65), label, cluster,
                  space, capacity);
}

// 500 of 2000 bytes gives 25, and 312 MB of 2 GB gives 15 from 15.23. Callers check the capacity
// first, as 0 would be the divisor.
int DriveGaugePercent(const DriveEntry& entry) {
    float shown = static_cast<float>(entry.shownSpace);
    return static_cast<int>(shown / static_cast<float>(entry.capacity) * 100.0f);
}

void FormatDrivePercent(int percent, char* text) { std::snprintf(text, 8, "%3d%%", percent); }
