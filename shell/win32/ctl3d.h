// The optional 3-D dialog-control library, used when it can be found.
#pragma once
#include <windows.h>

// Loads ctl3d32.dll when present with all four entry points; otherwise silently nothing.
void LoadCtl3d(HINSTANCE instance);
void ReleaseCtl3d(HINSTANCE instance);
// Passes WM_SYSCOLORCHANGE on when the library is loaded.
void NotifyColorChange();
