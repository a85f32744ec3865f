// The host table of the running program: the platform calls with the real windows.
#pragma once
#include "engine/host.h"

// Fills the table from the platform's base table and the main window, and makes it Host.
void InstallShellHost();

// The timer of the main window that paces the end-of-scan flashing; its WM_TIMER only
// wakes the waiting scan.
enum { FlashTimerId = 1 };
