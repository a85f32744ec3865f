#include "engine/walk.h"
#include "engine/disk_spelling.h"
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "settings/settings.h"
#include <cstring>

namespace {

uint32_t lastStatusTick = 0;

void ShowEntering(const char* dirPath, int32_t depth) {
    uint32_t now = Host->TickCount();
    if (depth == 0 || now - lastStatusTick >= WalkStatusIntervalMs) {
        lastStatusTick = now;
        Host->SetStatusText(dirPath);
    }
}

bool IsDotEntry(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The error list gets an entry whose path does not fit a path buffer.
void ReportTooLong(const char* dirPath, const char* name) {
    char cut[PathBufferSize];
    JoinPath932(cut, sizeof cut, dirPath, name, "");
    Host->SetLastError(ErrorFilenameExcedRange);
    Host->LogLastError(cut);
}

// A name that cannot be used in a path (see IsOwnName932) is reported, not followed.
void ReportOddName(const char* dirPath, const char* name) {
    char cut[PathBufferSize];
    JoinPath932(cut, sizeof cut, dirPath, name, "");
    Host->SetLastError(ErrorInvalidName);
    Host->LogLastError(cut);
}

// The error list names the search pattern as the scan spells it. The error code
// is read by the logging itself, so nothing here may touch it.
void LogSearchError(const char* dirPath) {
    char pattern[PathBufferSize];
    JoinPath932(pattern, sizeof pattern, dirPath, "*.*", "");
    Host->LogLastError(pattern);
}

uint64_t EntrySize(const char* dirPath, const char* diskPath, const FindEntry& entry) {
    uint64_t listed = (static_cast<uint64_t>(entry.sizeHigh) << 32) | entry.sizeLow;
    if (Settings.NTFScmp != 0 || !(entry.attributes & AttrCompressed) || !IsOwnName932(entry.name))
        return listed;
    char path[PathBufferSize];
    if (!JoinPath932(path, sizeof path, diskPath, entry.name, "")) {
        ReportTooLong(dirPath, entry.name);
        return listed;
    }
    uint32_t high = 0;
    Host->SetLastError(0);
    uint32_t low = Host->CompressedFileSize(path, &high);
    if (low == 0xFFFFFFFFu && Host->LastError() != 0) return listed;
    return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

uint64_t FileGap(uint64_t size, uint64_t cluster) {
    if (cluster == 0) return 0;
    uint64_t rest = size % cluster;
    return rest ? cluster - rest : 0;
}

namespace {

// dirPath names the rows, the status text and the error list's lines; diskPath is
// the same directory spelt as on disk, for the platform calls.
void Walk(DirTable* dirTable, ExtTable* extTable, const char* dirPath, const char* diskPath,
          int32_t depth, int32_t depthLimit) {
    ShowEntering(dirPath, depth);
    char pattern[PathBufferSize];
    uint32_t files = 0;
    int32_t subdirs = 0;
    uint64_t sizeSum = 0, gapSum = 0;

    FindEntry entry;
    void* search = nullptr;
    if (!JoinPath932(pattern, sizeof pattern, diskPath, "*.*", "")) {
        Host->SetLastError(ErrorFilenameExcedRange);
        Host->LogLastError(dirPath);
    } else if (!(search = Host->FindFirst(pattern, &entry))) {
        LogSearchError(dirPath);
    }
    if (search) {
        do {
            if (AbortFlag || PollMessages()) {
                Host->FindClose(search);
                return;
            }
            if (entry.attributes & AttrDirectory) {
                if (IsDotEntry(entry.name)) continue;
                ++subdirs;
                // A reparse point is counted but never entered: it may lead
                // outside the tree or back into it.
                if (depth >= depthLimit || (entry.attributes & AttrReparsePoint)) continue;
                if (!IsOwnName932(entry.name)) {
                    ReportOddName(dirPath, entry.name);
                    continue;
                }
                char subPath[PathBufferSize], subDisk[PathBufferSize];
                if (!JoinPath932(subPath, sizeof subPath, dirPath, entry.name, "\\") ||
                    !JoinPath932(subDisk, sizeof subDisk, diskPath, entry.name, "\\")) {
                    ReportTooLong(dirPath, entry.name);
                    continue;
                }
                Walk(dirTable, extTable, subPath, subDisk, depth + 1, depthLimit);
                if (AbortFlag || QuitPending) {
                    Host->FindClose(search);
                    return;
                }
            } else {
                uint64_t size = EntrySize(dirPath, diskPath, entry);
                uint64_t gap = FileGap(size, ScanDriveClusterSize);
                ++files;
                sizeSum += size;
                gapSum += gap;
                TallyExtension(extTable, entry.name, size, gap);
            }
        } while (Host->FindNext(search, &entry));
        // Logs nothing for the normal end of the listing.
        LogSearchError(dirPath);
        Host->FindClose(search);
    }
    AppendDirRow(dirTable, dirPath, depth, static_cast<uint32_t>(subdirs), files, sizeSum, gapSum);
}

}  // namespace

void WalkDirectory(DirTable* dirTable, ExtTable* extTable, const char* dirPath, int32_t depth,
                   int32_t depthLimit) {
    char diskPath[PathBufferSize];
    SpellAsOnDisk(dirPath, diskPath, sizeof diskPath);
    Walk(dirTable, extTable, dirPath, diskPath, depth, depthLimit);
}
