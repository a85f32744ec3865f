// One whole scan: walk, roll-up, pseudo-rows, totals, sorts, end-of-scan notice.
#pragma once

// The pace of the end-of-scan flashing of a minimised window.
enum { FlashIntervalMs = 500 };

#include "engine/file_system.h"

// path: a writable 1024-byte buffer; comes back upper-cased and ending in a backslash,
// the text of every row. spelling: the same directory as the platform is to reach it
// (the user's spelling, or a true path); null takes path as given.
void ScanDirectory(char* path, const TrueText* spelling = nullptr);

// The steps between the walk and the sorts, on DirTab and ExtTab after a walk of
// path: roll-up, names trimmed, the "\." and "\TOTAL" rows, the extension total
// row. Returns -1 when stopped by the abort flag, a quit or lost tables.
int CompleteTables(const char* path);
