// Scans started by the user, moving between levels, and redisplay after a change of order or mode.
#pragma once
#include "engine/true_name.h"

// Scans CurrentPath and lists its top level. Returns 0 when the scan ran, -1 when the drive
// could not be queried (message 23 shown, no scan) or another scan is running.
int StartScan();
// The same for the directory text (ending in a backslash) with its true path (the same),
// which becomes the listed directory only once its scan starts: refused, the listed
// directory stays as it was.
int StartScanOf(const char* text, const TrueText& truePath);
// Scans CurrentPath into the tables, the status bar showing how far the walk has got.
void ScanCurrentPath();
void SpecifyDirectory();
void DirectoryUp();
void OpenRow();
void ResortAndRedisplay();
void RedisplayForMode();
