// The directory chooser: the file-open dialog reduced to a directory and a drive list.
#pragma once
#include <windows.h>

// path: 1024-byte buffer, the start directory on entry, the chosen one (ending with a
// backslash) on OK. Returns 1 on OK, 0 on Cancel (path unchanged).
int PickDirectory(char* path, const char* title);
