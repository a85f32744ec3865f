#include "shell/win32/picker.h"
#include "engine/path932.h"
#include "res/resource.h"
#include "shell/win32/app.h"
#include "engine/state.h"
#include <commdlg.h>
#include <cstring>

namespace {

UINT_PTR CALLBACK PickerHook(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return 0;
    SendMessageA(GetParent(dialog), WM_COMMAND, CMD_CENTERDIALOG, reinterpret_cast<LPARAM>(dialog));
    return 1;
}

}  // namespace

int PickDirectory(char* path, const char* title) {
    char initial[PathBufferSize];
    lstrcpynA(initial, path, sizeof initial);
    TrimTrailingBackslash932(initial);
    char result[PathBufferSize] = "winchk.$$$";
    static const char filter[] = "全ﾌｧｲﾙ(*.*)\0*.*\0";

    OPENFILENAMEA dialog;
    std::memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    dialog.hwndOwner = MainWindow;
    dialog.hInstance = AppInstance;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = result;
    dialog.nMaxFile = sizeof result;
    dialog.lpstrInitialDir = initial;
    dialog.lpstrTitle = title;
    dialog.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    dialog.lpfnHook = PickerHook;
    dialog.lpTemplateName = MAKEINTRESOURCEA(IDD_PICKER);
    BOOL chosen = GetOpenFileNameA(&dialog);
    if (chosen) {
        CutAfterLastBackslash932(result);
        lstrcpynA(path, result, PathBufferSize);
    }
    return chosen ? 1 : 0;
}
