// The three path dialogs on template 150: file manager, work directory, end-of-scan sound.
#include "settings/win32/dialogs.h"
#include "engine/path932.h"
#include "settings/path_text.h"
#include "settings/settings.h"
#include "res/resource.h"
#include "res/dialogs/settings_ids.h"
#include <cstring>
#include <vector>

namespace {

enum { PathSize = 1024, EditLimit = 1024 };

const char FilerTitle[] = "起動ファイラー指定";
const char WorkDirTitle[] = "作業ディレクトリ指定";
const char SoundTitle[] = "検索終了時サウンド指定";
const char FilerFilter[] =
    "EXEﾌｧｲﾙ(*.exe)\0*.exe\0PIFﾌｧｲﾙ(*.pif)\0*.pif\0COMﾌｧｲﾙ(*.com)\0*.com\0"
    "BATﾌｧｲﾙ(*.bat)\0*.bat\0すべてのﾌｧｲﾙ(*.*)\0*.*\0";
const char SoundFilter[] = "WAVﾌｧｲﾙ(*.wav)\0*.wav\0";

// The edit field's text, cut on a character boundary to fit a path buffer:
// the field takes 1024 characters, which may be more bytes than that.
void ReadPathField(HWND dialog, char* buffer) {
    HWND edit = GetDlgItem(dialog, IDC_PATH_EDIT);
    int length = GetWindowTextLengthA(edit);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 0) + 1, '\0');
    GetWindowTextA(edit, text.data(), static_cast<int>(text.size()));
    CopyWholeChars932(buffer, PathSize, text.data());
}

// OpenFile's record holds 128 bytes of path, so longer paths are asked directly.
bool FileExists(const char* path) {
    if (std::strlen(path) < OFS_MAXPATHNAME) {
        OFSTRUCT record = {};
        return OpenFile(path, &record, OF_EXIST) != HFILE_ERROR;
    }
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The owner of the path dialog shown now (one at a time: they are modal).
const DialogOwner* owner = nullptr;

void StartPathDialog(HWND dialog, const char* title, const char* path) {
    owner->Center(dialog);
    ShowWindow(dialog, SW_SHOW);
    SendDlgItemMessageA(dialog, IDC_PATH_EDIT, EM_LIMITTEXT, EditLimit, 0);
    SetDlgItemTextA(dialog, IDC_PATH_EDIT, path);
    SetWindowTextA(dialog, title);
}

// Browses for a file starting from the file in setting; the chosen path goes
// into the setting and the field at once.
void BrowseFile(HWND dialog, char* setting, const char* filter, const char* title, const char* startDirectory) {
    char file[PathSize];
    CopyWholeChars932(file, sizeof file, setting);
    OPENFILENAMEA record;
    FillOpenDialog(dialog, &record, file, filter, title, startDirectory);
    if (!GetOpenFileNameA(&record)) return;
    CopyWholeChars932(setting, PathSize, file);
    SetDlgItemTextA(dialog, IDC_PATH_EDIT, setting);
}

void OnFilerOk(HWND dialog) {
    ReadPathField(dialog, Settings.ExeApl);
    if (!FileExists(Settings.ExeApl)) {
        owner->ShowMessage(MSG_NOFILE, Settings.ExeApl);
        return;
    }
    EndDialog(dialog, 0);
}

void OnFilerBrowse(HWND dialog) {
    char start[PathSize];
    BrowseStartDirectory(Settings.ExeApl, false, start, sizeof start);
    BrowseFile(dialog, Settings.ExeApl, FilerFilter, FilerTitle, start);
}

// The work directory is checked before it is stored: the archiver needs a real one,
// and it goes on the archiver's command line in quotation marks, which no path holds.
void OnWorkDirOk(HWND dialog) {
    char path[PathSize];
    ReadPathField(dialog, path);
    TrimTrailingBackslash932(path);
    if (std::strchr(path, '"') || !DirectoryExists(path)) {
        owner->ShowMessage(MSG_NOFILE, path);
        return;
    }
    std::strcpy(Settings.LhaWork, path);
    EndDialog(dialog, 0);
}

void OnWorkDirBrowse(HWND dialog) {
    char path[PathSize];
    CopyWholeChars932(path, sizeof path, Settings.LhaWork);
    if (owner->PickDirectory(path, WorkDirTitle) != 1) return;
    CopyWholeChars932(Settings.LhaWork, PathSize, path);
    SetDlgItemTextA(dialog, IDC_PATH_EDIT, Settings.LhaWork);
}

void OnSoundOk(HWND dialog) {
    ReadPathField(dialog, Settings.WavName);
    if (Settings.WavName[0] && !FileExists(Settings.WavName)) {
        owner->ShowMessage(MSG_NOFILE, Settings.WavName);
        return;
    }
    EndDialog(dialog, 0);
}

// The sound dialog starts where the file manager lives, as it always has.
void OnSoundBrowse(HWND dialog) {
    char start[PathSize];
    BrowseStartDirectory(Settings.ExeApl, true, start, sizeof start);
    BrowseFile(dialog, Settings.WavName, SoundFilter, SoundTitle, start);
}

struct PathDialog {
    const char* title;
    char* setting;
    void (*ok)(HWND);
    void (*browse)(HWND);
};

INT_PTR PathDialogProc(const PathDialog& d, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        owner = OwnerOfDialog(lParam);
        StartPathDialog(dialog, d.title, d.setting);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: d.ok(dialog); break;
        case IDCANCEL: EndDialog(dialog, 1); break;
        case IDC_PATH_BROWSE: d.browse(dialog); break;
        }
        return TRUE;
    case WM_DESTROY: EndDialog(dialog, 1); return TRUE;
    }
    return FALSE;
}

}  // namespace

void FillOpenDialog(HWND owner, OPENFILENAMEA* record, char* file, const char* filter, const char* title,
                    const char* initialDirectory) {
    std::memset(record, 0, sizeof *record);
    record->lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    record->hwndOwner = owner;
    record->lpstrFilter = filter;
    record->nFilterIndex = 1;
    record->lpstrFile = file;
    record->nMaxFile = PathSize;
    record->lpstrInitialDir = initialDirectory;
    record->lpstrTitle = title;
    // The folder it showed must not stay the process's current directory: it could not be deleted.
    record->Flags = OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
}

INT_PTR CALLBACK FilerDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    static const PathDialog d = {FilerTitle, Settings.ExeApl, OnFilerOk, OnFilerBrowse};
    return PathDialogProc(d, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK WorkDirDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    static const PathDialog d = {WorkDirTitle, Settings.LhaWork, OnWorkDirOk, OnWorkDirBrowse};
    return PathDialogProc(d, dialog, message, wParam, lParam);
}

INT_PTR CALLBACK SoundDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    static const PathDialog d = {SoundTitle, Settings.WavName, OnSoundOk, OnSoundBrowse};
    return PathDialogProc(d, dialog, message, wParam, lParam);
}
