// The directory walk: one enumeration per directory, a row per directory after
// the rows of its descendants, every file tallied under its extension.
#pragma once
#include "engine/error_codes.h"
#include "engine/file_system.h"
#include "engine/host.h"
#include "engine/tables.h"
#include "engine/walk_ahead.h"
#include <cstdint>

enum : int32_t { ScanDepthLimit = 100 };
// The walk shows the directory it enters at most this often (the root always).
enum : uint32_t { WalkStatusIntervalMs = 40 };

// How the walk counts files.
struct WalkOptions {
    uint64_t clusterSize;       // of the scanned drive, for every file's gap; 0: no gaps
    bool compressedSizes;       // a compressed file counts the space it takes on disk
    // The threads that list and what they may hold ahead of the walk; 0 in any field: as
    // suits the machine (MachineWalkThreads) and the walk (AheadEntriesHeld, AheadDirectoriesOpen).
    WalkThreading threading = {};
};

// What the walk meets, as it meets it: each file of a directory, then the directory itself
// after everything below it, with its own counts.
struct WalkSink {
    void* context;
    void (*File)(void* context, const char* name, uint64_t size, uint64_t gap);
    // path: the directory's text (code page 932, ending in a backslash); truePath: its true
    // path, given only when some name of it is not its text (else null). unreachable: its
    // listed name reaches another entry or none (its counts are then 0).
    void (*Directory)(void* context, const char* path, const TrueText* truePath, bool unreachable, int32_t depth,
                      uint32_t subdirs, uint32_t files, uint64_t size, uint64_t gap);
};

// The sink that makes the walk's rows and extension tallies in two tables.
struct TableSink {
    DirTable* dirs;
    ExtTable* exts;
    WalkSink sink;   // its context is this record
    TableSink(DirTable* dirs, ExtTable* exts);
    TableSink(const TableSink&) = delete;
    TableSink& operator=(const TableSink&) = delete;
};

// Walks the directory dirPath (ending in a backslash), which names the rows, through
// the platform's file system, reporting to its observer; truePath is the same directory
// as the user spelt it, for the platform. Without it, dirPath is that spelling.
void WalkDirectory(const RunPlatform& platform, const WalkSink& sink, const WalkOptions& options, const char* dirPath,
                   const TrueText& truePath, int32_t depth, int32_t depthLimit);
void WalkDirectory(const RunPlatform& platform, const WalkSink& sink, const WalkOptions& options, const char* dirPath,
                   int32_t depth, int32_t depthLimit);

// The cluster slack of a file of size bytes with clusters of cluster bytes.
uint64_t FileGap(uint64_t size, uint64_t cluster);
