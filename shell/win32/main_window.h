// The main window: toolbar, header, owner-drawn list and status bar.
#pragma once
#include <windows.h>

extern const char MainClassName[];     // "KestrelClass"

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the main window class; returns false when the platform refuses.
bool RegisterMainClass(HINSTANCE instance);
