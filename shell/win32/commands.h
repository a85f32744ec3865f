// The commands of the main window, one list: each command's handler, what it may do while
// a scan, sort or deletion runs and its toolbar button. The dispatch guard, the menu's
// graying, the toolbar and the close check all follow from it.
#pragma once
#include "shell/win32/command_state.h"

extern const CommandEntry CommandTable[];
extern const size_t CommandCount;

// Dispatches one WM_COMMAND of the main window; the list's double click is the command
// that opens a row.
void DispatchCommand(WPARAM wParam, LPARAM lParam);
