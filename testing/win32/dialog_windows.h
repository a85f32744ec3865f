// Finding the dialog boxes a test's code opens, reading them and pressing their buttons.
#pragma once
#include <windows.h>
#include <atomic>
#include <string>

// The visible dialog of this thread titled title (any dialog when null), other than exclude.
HWND FindDialog(const char* title, HWND exclude = nullptr);

// From a helper thread: looks every 20 ms for the visible dialog captioned caption, of any
// thread, until it is shown (returned) or ended is set (null). It looks however long the
// dialog takes to show.
HWND WaitUntilShown(const char* caption, const std::atomic<bool>& ended);

// Presses a button the way a click does: posted, so that it acts once the caller returns.
void Press(HWND dialog, int id);

// The texts of the static controls of a message box, joined.
std::string MessageBoxText(HWND box);

// The id of the box's default button (the one Enter presses), or 0.
int DefaultButtonOf(HWND box);
