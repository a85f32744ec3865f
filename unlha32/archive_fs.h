// What the archive writer needs of the platform. Everything it packs is read through
// the program's one file-system table (FsOps): each directory held open and listed
// through its handle, each entry opened relative to it by its true name, so that deep
// paths, names with trailing dots or blanks and links are handled as the walk and the
// deletion handle them. The archive itself is written through the few calls below.
// The Windows library fills them with wide calls on \\?\ paths, the native tests and
// the benchmark with POSIX ones. Results are 0 or a Win32 error code.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/file_system.h"

struct ArcFs {
    const FsOps* files;
    char16_t separator;
    // The full form of a path as given (absolute; no closing separator except for a
    // root); names are kept as spelt, trailing dots and blanks included. Empty when
    // the path names no place.
    TrueText (*FullPath)(const TrueText& path);

    // A new work file in dir, named by WorkFileName and held so that no other run takes
    // it for a stale one while it is open; its path goes to *path.
    uint32_t (*CreateWork)(const TrueText& dir, TrueText* path, void** file);
    uint32_t (*Write)(void* file, const void* data, size_t size);
    uint32_t (*Seek)(void* file, uint64_t offset);
    uint32_t (*Truncate)(void* file);                 // at the current offset
    // Flushes and closes; non-zero when the data did not reach the disk.
    uint32_t (*CloseWork)(void* file);
    // Puts the finished work file onto target, replacing what was there and never
    // leaving half a file under target's name (another volume: through a work file
    // beside the target).
    uint32_t (*Replace)(const TrueText& from, const TrueText& target);
    void (*Remove)(const TrueText& path);
    // Removes the file name of dir when it is a work file of a run that has ended: a
    // plain file with one name, no link, that nobody holds open. Anything else stays.
    void (*RemoveStale)(const TrueText& dir, const TrueText& name);
};

// The name of a work file: "unlha32-" and the process and serial as eight lower-case
// hexadecimal digits each, then ".tmp". No other program's file is taken for one of ours.
TrueText WorkFileName(uint32_t process, uint32_t serial);
bool IsWorkFileName(const char16_t* name, size_t units);

// Removes the stale work files in dir (a killed run leaves its work file behind).
void RemoveStaleWorkFiles(const ArcFs& fs, const TrueText& dir);
