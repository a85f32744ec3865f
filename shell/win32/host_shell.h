// The platform's tables as the running program fills them: the real calls, with the
// main window's status bar, list and message boxes.
#pragma once
#include "engine/host.h"

// Puts the Win32 tables in force (engine/win32/win32_host.h) with the main window's
// steps, and fills ShellRun.
void InstallShellHost();

// The tables of the window's scans, sorts and deletions: the file system in force when
// InstallShellHost ran and the observer of the status bar and the error list. A test or
// a benchmark may put its own in.
extern RunPlatform ShellRun;

// A scan of root (ending in a backslash) begins: until it ends, the status bar shows the
// directories, files and bytes found so far beside each status text of the run, at most
// ten times a second, as kestrel-report's progress line does.
void ScanProgressBegins(const char* root);
// The scan is over: status texts are shown as they come again.
void ScanProgressEnds();

// The timer of the main window that paces the end-of-scan flashing; its WM_TIMER only
// wakes the waiting scan.
enum { FlashTimerId = 1 };
