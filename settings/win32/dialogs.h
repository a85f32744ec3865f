// The option, path and display dialogs and the about box. Each is run by its
// command for its owner (the main window); they change Settings in place and the
// registry only at exit.
#pragma once
#include "settings/win32/dialog_owner.h"
#include <windows.h>

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);    // 152
INT_PTR CALLBACK FilerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);    // 150
INT_PTR CALLBACK WorkDirDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);  // 150
INT_PTR CALLBACK SoundDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);    // 150
INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);  // 148
INT_PTR CALLBACK DisplayDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);  // 156

// The commands' dialogs: each returns what its dialog ended with
// (about 0; filer, work directory, sound: OK 0, Cancel 1; options, display: OK 1, Cancel 0).
INT_PTR RunAboutDialog(const DialogOwner& owner);          // 40013
INT_PTR RunFilerDialog(const DialogOwner& owner);          // 40059
INT_PTR RunOptionsDialog(const DialogOwner& owner);        // 40064
INT_PTR RunSoundDialog(const DialogOwner& owner);          // 40065
INT_PTR RunDisplayDialog(const DialogOwner& owner);        // 40077
INT_PTR RunWorkDirDialog(const DialogOwner& owner);        // 40079

// Clears record and fills it for a browse button: owner, filter (index 1),
// file (1024 bytes), initial directory, title, OFN_HIDEREADONLY alone.
void FillOpenDialog(HWND owner, OPENFILENAMEA* record, char* file, const char* filter,
                    const char* title, const char* initialDirectory);
