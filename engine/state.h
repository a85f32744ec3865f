// Program-wide state shared by the engine, the list and the commands.
#pragma once
#include "engine/places.h"
#include <cstdint>

extern volatile bool AbortFlag;
extern bool QuitPending;                  // a quit message met in a drain, to be re-posted
extern uint64_t ScanDriveClusterSize;
extern uint64_t ScanDriveCapacity;

enum CompareModeValue { ByComponent = 0, ByFullPath = 1, ByOwnValues = 2 };
extern int CompareMode;
