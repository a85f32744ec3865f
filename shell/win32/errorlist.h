// The error list: a small top-level window under the main window whose list
// box collects the system errors met while walking, deleting and archiving.
#pragma once
#include <windows.h>
#include <cstdint>

// ErrorWindow and ErrorListBox (declared in shell/win32/app.h) are defined in
// errorlist.cpp. The main window's creation calls RegisterErrorWindowClass and
// CreateErrorWindow(AppInstance, RowHeight); its WM_WINDOWPOSCHANGED calls
// FollowMainWindow; the error-display command sets ErrOut and calls
// UpdateErrorWindowShown.

// Left, top, width and height of the error window, kept current by the window.
struct ErrorWindowPlace {
    int left, top, width, height;
};
extern ErrorWindowPlace ErrorWindowRect;

extern const char ErrorWindowClass[];   // "KestrelErrClass"

// Registers the error window's class; false when that fails.
bool RegisterErrorWindowClass(HINSTANCE instance);
// Creates the error window under the main window (from Settings: left Xpos,
// top Ypos + Height + 1, width Width, height 5 * rowHeight), shown without
// activation when ErrOut is non-zero. Sets ErrorWindow and ErrorListBox.
// The class must be registered. Returns the window or null.
HWND CreateErrorWindow(HINSTANCE instance, int rowHeight);
// Moves the error window under the main window's remembered place, keeping its height.
void FollowMainWindow();
// Shows the window without activation when ErrOut is non-zero and the main
// window is not minimised; hides it otherwise.
void UpdateErrorWindowShown();

LRESULT CALLBACK ErrorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Adds "ErrorCode=n : system text" and, when text is given, "   \"text\"" for the
// error code; nothing for 0 and ERROR_NO_MORE_FILES. The thread's last error stays as it
// was. With ClearErrorList it is the observer of the window's runs (shell/win32/host_shell.h).
void LogError(uint32_t code, const char* text);
// LogError of the thread's last error.
void LogLastError(const char* text);
// Empties the list (at the start of every scan).
void ClearErrorList();
