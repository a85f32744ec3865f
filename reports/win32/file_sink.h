// Bytes into a file the caller opened, as a report or a kept scan is written.
#pragma once
#include <windows.h>
#include <cstddef>

// Writes all n bytes; false with *error set when they could not all be written (a disk that
// fills takes what fits and says no more: that is ERROR_DISK_FULL).
bool WriteWhole(HANDLE file, const char* bytes, size_t n, DWORD* error);
