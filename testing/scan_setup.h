// The state a scan over the fake platform starts from, and the cleaning up after it.
#pragma once
#include "engine/file_system.h"
#include "engine/host.h"
#include <cstdint>

// Drive C: with 4096-byte clusters and 4000 of them, no abort or quit pending, a fresh
// drain clock, the inverted option flags left off, and new empty tables. Call after
// InstallFakeHost and after the test's own settings; returns what CreateTables returned.
int ReadyFakeScan();

// Frees the tables and clears the abort and quit flags.
void EndFakeScan();

// The files of WorkTree on the fake platform under C:\WORK\: README.EXE (100 bytes),
// DOCS\A.TXT and B.TXT (1000, 2000), DOCS\OLD\C.TXT (500), SRC\M, N and O.EXE
// (4000, 4000, 2000).
void AddWorkFiles();

// ScanDirectory with the options the window takes from Settings and ScanDriveClusterSize.
void ScanWithSettings(const RunPlatform& platform, char* path, const TrueText* spelling = nullptr);
// WalkDirectory into DirTab and ExtTab, counting files as ScanWithSettings does.
void WalkWithSettings(const RunPlatform& platform, const char* root, int32_t depth, int32_t depthLimit);
