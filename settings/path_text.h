// The start directory of the path dialogs' browse buttons.
#pragma once
#include <cstddef>

// The directory a browse starts in: path cut at its last backslash (found
// character by character), the backslash kept or not; a result shorter than
// three bytes gets a backslash appended ("D:" -> "D:\", "" -> "\").
void BrowseStartDirectory(const char* path, bool keepBackslash, char* buffer, size_t size);
