// Scans started by the user, moving between levels, and redisplay after a change of order or mode.
#pragma once

// Scans CurrentPath and lists its top level. Returns 0 when the scan ran, -1 when the drive
// could not be queried (message 23 shown, no scan) or another scan is running.
int StartScan();
// Scans CurrentPath into the tables, the status bar showing how far the walk has got.
void ScanCurrentPath();
void SpecifyDirectory();
void DirectoryUp();
void OpenRow();
void ResortAndRedisplay();
void RedisplayForMode();
