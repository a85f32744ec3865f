// Program-wide state shared by the engine, the list and the commands.
#pragma once
#include <cstdint>

enum { PathBufferSize = 1024 };

extern volatile bool AbortFlag;
extern bool QuitPending;                  // a quit message met in a drain, to be re-posted
extern uint64_t ScanDriveClusterSize;
extern uint64_t ScanDriveCapacity;
extern int CurrentLevel;
extern char CurrentPath[PathBufferSize];
extern char ScanRoot[PathBufferSize];

enum CompareModeValue { ByComponent = 0, ByFullPath = 1, ByOwnValues = 2 };
extern int CompareMode;
