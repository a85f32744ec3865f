/*
 * Defines the globals shared during a scan, with their starting values.
 */
#include "engine/state.h"

volatile bool AbortFlag = false;
bool QuitPending = false;
uint64_t ScanDriveClusterSize = 0;
uint64_t ScanDriveCapacity = 0;
int CompareMode = ByComponent;
