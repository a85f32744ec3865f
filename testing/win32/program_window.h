// Kestrel's main window as another process of this Wine session shows it: found by its
// class, read and driven through messages with time limits, so that a busy or hung
// program never hangs the reader.
#pragma once
#include <windows.h>
#include <string>

struct ProgramWindow {
    HWND window = nullptr;
    HWND list = nullptr;
    HWND status = nullptr;
};

// The main window of the process processId (of any process for 0), once its list and
// status bar exist.
bool FindProgramWindow(DWORD processId, ProgramWindow* found);

// WM_GETTEXT, or "" when the window does not answer within two seconds.
std::string WindowTextOf(HWND window);

// SendMessage with a five-second limit; 0 when the window does not answer.
LRESULT AskWindow(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The scan is over and listed: rows in the list and the drive line in the status bar,
// or an aborted scan's notice.
bool ShowsFinishedScan(const ProgramWindow& program);
