// The about box, and the commands that run each settings dialog.
#include "settings/win32/dialogs.h"
#include "res/resource.h"
#include "res/dialogs/settings_ids.h"
#include "version.h"

namespace {

void OnAboutInit(HWND dialog, const DialogOwner& owner) {
    owner.Center(dialog);
    ShowWindow(dialog, SW_SHOW);
    SetDlgItemTextA(dialog, IDC_ABOUT_NAME, "Kestrel");
    // The two literals are joined at compile time, so KESTREL_VERSION has to be a string literal;
    // a number or a variable would not compile here.
    SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, "Version " KESTREL_VERSION);
    SetDlgItemTextA(dialog, IDC_ABOUT_NOTICE, "Copyright (C) Quillon");
}

}  // namespace

// OK, Esc and the close box (both of which arrive as Cancel) close it.
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // Only this message carries the owner in lParam, so it is used at once and not kept; the other
    // cases leave lParam alone.
    case WM_INITDIALOG: OnAboutInit(dialog, *OwnerOfDialog(lParam)); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY: EndDialog(dialog, 0); return TRUE;
    }
    // FALSE hands the message back to the dialog manager for its default handling.
    return FALSE;
}

// Each runner pairs a template with a procedure. IDD_PATHSETTING serves the filer, sound and work
// directory dialogs, so there the procedure alone decides which setting is edited.
INT_PTR RunAboutDialog(const DialogOwner& owner) { return RunOwnedDialog(owner, IDD_ABOUT, AboutDialogProc); }
INT_PTR RunFilerDialog(const DialogOwner& owner) { return RunOwnedDialog(owner, IDD_PATHSETTING, FilerDialogProc); }
INT_PTR RunOptionsDialog(const DialogOwner& owner) { return RunOwnedDialog(owner, IDD_OPTIONS, OptionsDialogProc); }
INT_PTR RunSoundDialog(const DialogOwner& owner) { return RunOwnedDialog(owner, IDD_PATHSETTING, SoundDialogProc); }
INT_PTR RunDisplayDialog(const DialogOwner& owner) { return RunOwnedDialog(owner, IDD_DISPLAY, DisplayDialogProc); }
INT_PTR RunWorkDirDialog(const DialogOwner& owner) { return RunOwnedDialog(owner, IDD_PATHSETTING, WorkDirDialogProc); }
