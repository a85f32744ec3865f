// The progress line of a scan on a console: directories, files and bytes so far and
// the directory being entered, rewritten in place at most ten times a second.
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t { ProgressIntervalMs = 100 };

struct ProgressPace {
    bool shown = false;
    uint32_t last = 0;       // tick of the last line written
};

// True when a line is due at tick now (the first one at once); it then counts as written.
bool ProgressDue(ProgressPace* pace, uint32_t now);

// The line's text in code page 932, at most width - 1 columns so that it never wraps
// (a byte is a column in code page 932). A path too long for the rest is shown by its
// end, cut between characters. out holds size bytes.
void FormatProgressLine(char* out, size_t size, uint32_t directories, uint32_t files, uint64_t bytes,
                        const char* entering, unsigned width);

// True when a status text shows that the walk is over: the walk shows the root and each
// directory below it as it enters them (and the empty text before it starts); any other
// text comes after it, when the tables take their total rows.
bool WalkIsOver(const char* status, const char* root);
