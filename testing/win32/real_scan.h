// The state a scan of real directories starts from on the Win32 platform.
#pragma once
#include "engine/host.h"

// The Win32 platform in force (InstallWin32Host); no abort or quit pending, the settings
// cleared but for NTFScmp (inverted: left off), 4096-byte clusters and new empty tables.
// Returns what CreateTables returned.
int ReadyRealScan();

// The tables of a scan over the file system in force (Fs), its error lines to the debugger.
RunPlatform RealRun();
