// The drive-information dialog 151: every present drive with its gauge.
#pragma once
#include <windows.h>

INT_PTR CALLBACK DriveInfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Command 40060: runs the dialog modally over owner. Returns 0 for OK, 1 otherwise.
INT_PTR ShowDriveInformation(HWND owner);
