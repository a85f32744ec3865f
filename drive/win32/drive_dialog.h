// The drive-information dialog 151: every present drive with its gauge.
#pragma once
#include "settings/win32/dialog_owner.h"
#include <windows.h>

// Its WM_INITDIALOG takes the DialogOwner as lParam.
INT_PTR CALLBACK DriveInfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Command 40060: runs the dialog modally for owner. Returns 0 for OK, 1 otherwise.
INT_PTR ShowDriveInformation(const DialogOwner& owner);
