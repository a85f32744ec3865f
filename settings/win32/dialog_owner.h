// What the dialogs need of the program that opens them, passed to each run.
#pragma once
#include <windows.h>

struct DialogOwner {
    HWND window;                                           // the owner, the main window (or none)
    HINSTANCE instance;                                    // the module holding the templates
    void (*Center)(HWND dialog);                           // places a dialog over the main window
    void (*ShowMessage)(int id, const char* detail);       // a warning with a string-table message
    int (*PickDirectory)(char* path, const char* title);   // the directory picker: 1 when chosen
    // What the kept scans take, as the options dialog says it (size bytes); null for nothing.
    void (*DescribeKeptScans)(char* text, size_t size);
};

// Runs the dialog of template id modally for owner. The procedure's WM_INITDIALOG gets
// the owner as its lParam (OwnerOfDialog reads it), as from CreateDialogParamA.
INT_PTR RunOwnedDialog(const DialogOwner& owner, int id, DLGPROC procedure);
inline const DialogOwner* OwnerOfDialog(LPARAM initParam) { return reinterpret_cast<const DialogOwner*>(initParam); }
