// One whole scan: walk, roll-up, pseudo-rows, totals, sorts, end-of-scan notice.
#pragma once

// path: a writable 1024-byte buffer; comes back upper-cased and ending in a backslash.
void ScanDirectory(char* path);
