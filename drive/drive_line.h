// The drive line of the status bar, written after every scan, sort, deletion and archive run.
#pragma once

// Writes the drive line of the drive of path (first character an upper-case letter)
// into the status bar, then gives the keyboard focus to the main list.
void ShowDriveStatus(const char* path);
