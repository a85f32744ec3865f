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

// The timer of the main window that paces the end-of-scan flashing; its WM_TIMER only
// wakes the waiting scan.
enum { FlashTimerId = 1 };
