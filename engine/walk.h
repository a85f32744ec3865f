// The directory walk: one enumeration per directory, a row per directory after
// the rows of its descendants, every file tallied under its extension.
#pragma once
#include "engine/file_system.h"
#include "engine/tables.h"
#include <cstdint>

enum : int32_t { ScanDepthLimit = 100 };
// The walk shows the directory it enters at most this often (the root always).
enum : uint32_t { WalkStatusIntervalMs = 40 };
enum : uint32_t { ErrorFilenameExcedRange = 206, ErrorInvalidName = 123 };

// dirPath (ending in a backslash) names the rows; truePath is the same directory as
// the user spelt it, for the platform. Without it, dirPath is that spelling.
void WalkDirectory(DirTable* dirTable, ExtTable* extTable, const char* dirPath, const TrueText& truePath,
                   int32_t depth, int32_t depthLimit);
void WalkDirectory(DirTable* dirTable, ExtTable* extTable, const char* dirPath, int32_t depth,
                   int32_t depthLimit);

// The cluster slack of a file of size bytes with clusters of cluster bytes.
uint64_t FileGap(uint64_t size, uint64_t cluster);
