#include "shell/win32/picker.h"
#include "engine/path932.h"
#include "engine/true_paths.h"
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

std::wstring Wide(const TrueText& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

int PickDirectory(char* text, TrueText* truePath, const char* title) {
    // The wide dialog gives the directory as it is named on disk; the narrow one would
    // give a best-fit text naming another directory (café as cafe).
    TrueText start = *truePath;
    if (start.empty() && !Fs->ToTrue(text, &start)) start.clear();
    TrimTrueBackslash(&start);
    std::wstring initial = Wide(start);
    TrueText caption;
    if (!Fs->ToTrue(title, &caption)) caption.clear();
    std::wstring wideTitle = Wide(caption);
    wchar_t result[PathBufferSize] = L"winchk.$$$";
    static const wchar_t filter[] = L"全ﾌｧｲﾙ(*.*)\0*.*\0";

    OPENFILENAMEW dialog = OpenDialogRecord(result, filter, initial.c_str(), wideTitle.c_str());
    dialog.hInstance = AppInstance;
    dialog.Flags = OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
    dialog.lpfnHook = PickerHook;
    dialog.lpTemplateName = MAKEINTRESOURCEW(IDD_PICKER);
    if (!RunFileDialog(GetOpenFileNameW, &dialog)) return 0;
    // The preset file name, or any file the user typed, is dropped.
    TrueText picked(reinterpret_cast<const char16_t*>(result));
    picked.resize(picked.find_last_of(u'\\') + 1);
    bool lossy = false;
    const std::string shown = TextOfTruePath(picked, &lossy);
    // A directory whose text passes the buffer was never a result the dialog could give.
    if (picked.empty() || shown.size() >= PathBufferSize) return 0;
    std::memcpy(text, shown.c_str(), shown.size() + 1);
    *truePath = picked;
    return 1;
}

OPENFILENAMEW OpenDialogRecord(wchar_t* file, const wchar_t* filter, const wchar_t* initial, const wchar_t* title) {
    OPENFILENAMEW dialog;
    std::memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
    dialog.hwndOwner = MainWindow;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = PathBufferSize;
    dialog.lpstrInitialDir = initial;
    dialog.lpstrTitle = title;
    return dialog;
}

BOOL RunFileDialog(BOOL(WINAPI* dialog)(OPENFILENAMEW*), OPENFILENAMEW* record) {
    std::wstring before(GetCurrentDirectoryW(0, nullptr), L'\0');
    bool kept = !before.empty() && GetCurrentDirectoryW(static_cast<DWORD>(before.size()), &before[0]) != 0;
    BOOL chosen = dialog(record);
    if (kept) SetCurrentDirectoryW(before.c_str());
    return chosen;
}

int PickDirectory(char* path, const char* title) {
    char text[PathBufferSize];
    lstrcpynA(text, path, sizeof text);
    TrueText truePath;
    if (!PickDirectory(text, &truePath, title)) return 0;
    bool lossy = false;
    TextOfTruePath(truePath, &lossy);
    if (lossy) {
        ShowStringMessage(MSG_NOFILE, text);
        return 0;
    }
    lstrcpynA(path, text, PathBufferSize);
    return 1;
}
