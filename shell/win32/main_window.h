// The main window: toolbar, header, owner-drawn list and status bar.
#pragma once
#include <windows.h>

extern const char MainClassName[];     // "KestrelClass"
extern int HeaderTop, ListTop, StatusHeight;
extern TEXTMETRICA ListFontMetrics;

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the main window class; returns false when the platform refuses.
bool RegisterMainClass(HINSTANCE instance);
// Re-reads the list font's metrics and the heights of the toolbar and the status bar.
void UpdateFontMetrics();
