// The directory listing the walk made before the file-system table: FindFirstFileA and
// FindNextFileA on a search pattern (the wide calls past MAX_PATH, names still in the
// ANSI code page). The differential test keeps it as its oracle.
#pragma once
#include <windows.h>
#include <cstdint>

// One directory entry as the enumeration reports it.
struct FindEntry {
    uint32_t attributes;      // 0x10 directory, 0x800 compressed, 0x400 reparse point
    uint32_t sizeHigh;
    uint32_t sizeLow;
    char name[260];           // without path, code page 932
};

// Null on failure, with the last error set.
void* NarrowFindFirst(const char* pattern, FindEntry* entry);
bool NarrowFindNext(void* search, FindEntry* entry);
void NarrowFindClose(void* search);
