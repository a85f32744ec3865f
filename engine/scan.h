// One whole scan: walk, roll-up, pseudo-rows, totals, sorts, end-of-scan notice.
#pragma once

// The pace of the end-of-scan flashing of a minimised window.
enum { FlashIntervalMs = 500 };

#include "engine/file_system.h"
#include "engine/walk.h"

// What a scan is asked to do beside the walk: the order the tables end in, what a main
// window minimised meanwhile is told at the end, and how files are counted.
struct ScanOptions {
    int32_t sort;               // the SortKey code both tables are sorted by
    bool minimise;              // the main window is minimised while the scan runs
    bool flashUntilRestored;    // at the end a minimised window flashes until restored; else it is restored
    const char* wave;           // played at the end in a minimised window; empty: the default beep
    WalkOptions walk;
};

// Fills DirTab and ExtTab with the scan of path and sorts them; the caller shows them.
// The scan lists through the platform's file system and tells its observer what it does.
// path: a writable 1024-byte buffer; comes back upper-cased and ending in a backslash,
// the text of every row. spelling: the same directory as the platform is to reach it
// (the user's spelling, or a true path); null takes path as given.
void ScanDirectory(const RunPlatform& platform, char* path, const TrueText* spelling, const ScanOptions& options);

// The steps between the walk and the sorts, on DirTab and ExtTab after a walk of
// path: roll-up, names trimmed, the "\." and "\TOTAL" rows, the extension total
// row. Returns -1 when stopped by the abort flag, a quit or lost tables.
int CompleteTables(const RunObserver& observer, const char* path);
