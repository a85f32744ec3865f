// The about box, and the commands that run each settings dialog.
#include "settings/win32/dialogs.h"
#include "shell/win32/app.h"
#include "res/resource.h"
#include "res/dialogs/settings_ids.h"
#include "version.h"

namespace {

void OnAboutInit(HWND dialog) {
    CenterDialog(dialog);
    ShowWindow(dialog, SW_SHOW);
    SetDlgItemTextA(dialog, IDC_ABOUT_NAME, "Kestrel");
    SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, "Version " KESTREL_VERSION);
    SetDlgItemTextA(dialog, IDC_ABOUT_NOTICE, "Copyright (C) Quillon");
}

INT_PTR Run(HWND owner, int id, DLGPROC procedure) {
    return DialogBoxParamA(AppInstance, MAKEINTRESOURCEA(id), owner, procedure, 0);
}

}  // namespace

// Only OK closes it: Esc and the close box are left alone.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: OnAboutInit(dialog); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}

INT_PTR RunAboutDialog(HWND owner) { return Run(owner, IDD_ABOUT, AboutDialogProc); }
INT_PTR RunFilerDialog(HWND owner) { return Run(owner, IDD_PATHSETTING, FilerDialogProc); }
INT_PTR RunOptionsDialog(HWND owner) { return Run(owner, IDD_OPTIONS, OptionsDialogProc); }
INT_PTR RunSoundDialog(HWND owner) { return Run(owner, IDD_PATHSETTING, SoundDialogProc); }
INT_PTR RunDisplayDialog(HWND owner) { return Run(owner, IDD_DISPLAY, DisplayDialogProc); }
INT_PTR RunWorkDirDialog(HWND owner) { return Run(owner, IDD_PATHSETTING, WorkDirDialogProc); }
