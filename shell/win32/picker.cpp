#include "shell/win32/picker.h"
#include "engine/path932.h"
#include "res/resource.h"
#include "shell/win32/app.h"
#include "engine/state.h"
#include <commdlg.h>
#include <cstring>
#include <string>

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
    // The dialog leaves the process in the folder it showed (Wine's ignores OFN_NOCHANGEDIR
    // here), and a current directory cannot be deleted: it goes back to where it was.
    std::wstring before(GetCurrentDirectoryW(0, nullptr), L'\0');
    bool kept = !before.empty() && GetCurrentDirectoryW(static_cast<DWORD>(before.size()), &before[0]) != 0;
    BOOL chosen = GetOpenFileNameA(&dialog);
    if (kept) SetCurrentDirectoryW(before.c_str());
    if (chosen) {
        CutAfterLastBackslash932(result);
        lstrcpynA(path, result, PathBufferSize);
    }
    return chosen ? 1 : 0;
}
