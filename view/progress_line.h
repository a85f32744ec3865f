// The progress line of a scan: directories, files and bytes so far beside the directory
// being entered, rewritten at most ten times a second. kestrel-report writes it on the
// console, the window in its status bar.
#pragma once
#include "engine/pace.h"
#include "engine/state.h"
#include <cstddef>
#include <cstdint>

enum : uint32_t { ProgressIntervalMs = 100 };

// The line's text in code page 932, at most width - 1 columns so that it never wraps
// (a byte is a column in code page 932). A path too long for the rest is shown by its
// end, cut between characters. out holds size bytes.
void FormatProgressLine(char* out, size_t size, uint32_t directories, uint32_t files, uint64_t bytes,
                        const char* entering, unsigned width);

// True when a status text shows that the walk is over: the walk shows the root and each
// directory below it as it enters them (and the empty text before it starts); any other
// text comes after it, when the tables take their total rows.
bool WalkIsOver(const char* status, const char* root);

// A scan's progress as its status texts and tables tell it.
struct ScanProgress {
    char root[PathBufferSize];     // the scanned directory, as the walk names it
    char status[PathBufferSize];   // the last status text: the directory entered, later the scan's step
    bool walking = true;           // the tables hold only what the walk found
    uint32_t directories = 0, files = 0;
    uint64_t bytes = 0;
    Pace pace{ProgressIntervalMs};   // the first line at once
};

// A scan of root (ending in a backslash) begins: nothing counted, the root beside the
// counts, a line due at once.
void StartScanProgress(ScanProgress* progress, const char* root);
// A status text of the scan, shown beside the counts (an empty one leaves the last). The
// first one that is not the walk's freezes the counts: the tables then take their total rows.
void TakeStatusText(ScanProgress* progress, const char* text);
// True when a line is due at tick now (by its pace); the counts are then read from the
// tables, while the walk goes on.
bool ProgressLineDue(ScanProgress* progress, uint32_t now);
// The line of the counts and the last status text, at most width - 1 columns.
void FormatScanProgress(const ScanProgress& progress, unsigned width, char* out, size_t size);
