// The main window's toolbar: a button over the button strip for each command of the list
// that has one, in the list's order, with tooltips.
#pragma once
#include "shell/win32/command_state.h"

HWND CreateMainToolbar(HWND owner, const CommandEntry* commands, size_t count);
