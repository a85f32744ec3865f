#include "shell/win32/command_actions.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/app.h"
#include "shell/win32/command_state.h"
#include "shell/win32/deletion.h"
#include "shell/win32/change_commands.h"
#include "shell/win32/growth_view.h"
#include "shell/win32/levels.h"
#include "shell/win32/list_font.h"
#include "shell/win32/picker.h"
#include "shell/win32/recycle.h"
#include "shell/listing.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "drive/win32/drive_dialog.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "engine/walk_crew.h"
#include "ops/win32/archive.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "settings/win32/dialogs.h"
#include "view/win32/columns.h"
#include <commctrl.h>
#include <commdlg.h>
#include <cstring>
#include <string>

BOOL(WINAPI* HelpEngine)(HWND, LPCSTR, UINT, ULONG_PTR) = WinHelpA;
HINSTANCE(WINAPI* ShellOpen)(HWND, LPCSTR, LPCSTR, LPCSTR, LPCSTR, INT) = ShellExecuteA;

namespace {

// The directory row of the selected item that stands for a directory of its own and still
// exists, or null: the "\." row and the total row stand for none. path receives the
// true path to act on.
const DirRecord* SelectedDirectory(TrueText* path) {
    if (Settings.DspExt != DirectoryMode) return nullptr;
    LRESULT item = SendMessageA(MainList, LB_GETCURSEL, 0, 0);
    if (item == LB_ERR) return nullptr;
    LRESULT value = SendMessageA(MainList, LB_GETITEMDATA, item, 0);
    if (value < 0 || static_cast<uint32_t>(value) + 1 > DirTab.count) return nullptr;
    uint32_t index = static_cast<uint32_t>(value) + 1;
    const DirRecord* row = &DirTab.rows[index];
    if (!row->name || index == DirTab.count) return nullptr;
    if (std::strcmp(LastComponent932(row->name), ".") == 0) return nullptr;
    uint32_t attributes = 0;
    // A row its name does not reach (the scan's error list says why) stands for no entry
    // the system can act on: what answers to that name is another one.
    if (DirRowUnreachable(&DirTab, row) || !TruePathOfRow(&DirTab, row, path) || !TrueAttributes(*path, &attributes)) {
        // Removed since the scan: say so, or the command seems to be ignored.
        ShowStringMessage(MSG_NOFILE, row->name);
        return nullptr;
    }
    return row;
}

// The archiver is handed the directory as code page 932 text in its command line: a
// row whose true path that text cannot hold (a name the code page lacks) is refused
// with message id and the row's text, rather than another entry being packed. Otherwise
// text receives the true path in the code page, the scan root spelt as it was given.
bool TextHoldsPath(const TrueText& path, const DirRecord* row, int message, char* text, size_t size) {
    bool lossy = false;
    if (Fs->ToText(path.data(), path.size(), text, size, &lossy) && !lossy) return true;
    ShowStringMessage(message, row->name);
    return false;
}

// After a deletion's rescan the list shows the scan's top level: at a drive root up has
// nothing to act on.
void NoUpAtRoot() {
    if (ListedAtDriveRoot()) AllowUp(false);
}

// A start result below 32 is an error: message 21 with the program and the result.
void ReportStartResult(const char* program, HINSTANCE result) {
    UINT code = static_cast<UINT>(reinterpret_cast<UINT_PTR>(result));
    if (code >= 32) return;
    // The setting's 1,023 characters and the result: more than wsprintfA writes.
    std::string detail = std::string("[") + program + ":" + std::to_string(code) + "]";
    ShowStringMessage(MSG_RUNERROR, detail.c_str());
}

// What the scan counted in a row's tree.
DirFigures FiguresOf(const DirRecord& row) { return DirFigures{row.sizeTree, row.filesTree, row.subdirsTree}; }

void ShowGuideByHand(const char* guide) {
    const std::string text = std::string("使い方ガイドを開くプログラムがありません（.html を開くプログラムが決められていません）。\n"
                                         "次のファイルをブラウザで開いてください。\n\n") + guide;
    MessageBoxA(MainWindow, text.c_str(), nullptr, MB_ICONEXCLAMATION | MB_OK);
}

// Where the archive is, its size and its share of the directory's bytes.
void TellArchiveMade(const char* path, const DirFigures& figures) {
    WIN32_FILE_ATTRIBUTE_DATA archive;
    if (!GetFileAttributesExA(ArchiveChosenPath, GetFileExInfoStandard, &archive)) return;
    const uint64_t size = (static_cast<uint64_t>(archive.nFileSizeHigh) << 32) | archive.nFileSizeLow;
    const std::string text = ArchiveMadeText(path, ArchiveChosenPath, size, figures.bytes);
    MessageBoxA(MainWindow, text.c_str(), "ディレクトリ圧縮", MB_ICONINFORMATION | MB_OK);
}

bool Exists(const char* path) { return path[0] && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool compressing = false;

// Compress is not offered again while it runs.
void SetCompressing(bool on) {
    compressing = on;
    ShowCommandStates();
}

}  // namespace

bool CompressOffered() { return !compressing; }

namespace {

// The main window as the dialogs' owner: over it they are placed, and its messages they show.
DialogOwner MainOwner() {
    return DialogOwner{MainWindow, AppInstance, CenterDialog, ShowStringMessage, PickDirectory, DescribeKeptScans};
}

}  // namespace

void OnAbout() { RunAboutDialog(MainOwner()); }
void OnFilerProgram() { RunFilerDialog(MainOwner()); }
void OnEndSound() { RunSoundDialog(MainOwner()); }
void OnWorkDirectory() { RunWorkDirDialog(MainOwner()); }

void OnOtherOptions() {
    if (RunOptionsDialog(MainOwner()) == 1) InvalidateRect(MainWindow, nullptr, FALSE);
}

void OnDriveInfo() { ShowDriveInformation(MainOwner()); }

// With the option ごみ箱へ移動 the directory goes to the Recycle Bin; where the bin does
// not take it and the user agrees, it is deleted for ever, without a second question.
void OnDeleteDirectory() {
    TrueText target;
    const DirRecord* row = SelectedDirectory(&target);
    if (!row) return;
    char path[PathBufferSize];
    CopyWholeChars932(path, sizeof path, row->name);   // the rescan frees the row's name
    const DirFigures figures = FiguresOf(*row);
    bool answered = false;
    if (DeleteToRecycleBin(Settings)) {
        answered = RecycleChosenDirectory(path, target, figures);
        if (!answered) {
            NoUpAtRoot();
            return;
        }
    }
    DeleteTree(ShellRun, WindowDeletion(figures, answered), path, target, ScanRoot, 1);
    NoUpAtRoot();
}

namespace {

// A worker of a scan stopped before may still hold a directory of the tree open: the
// window waits for it busy, and drains meanwhile.
void AwaitStoppedScans() {
    if (!StoppedWalksRunning(0)) return;
    SetCommandState(true);
    AwaitStoppedWalks();
    SetCommandState(false);
    AbortFlag = false;
}

}  // namespace

void OnCompressDirectory() {
    if (SendMessageA(MainList, LB_GETCURSEL, 0, 0) == LB_ERR) return;
    SetCompressing(true);
    AwaitStoppedScans();
    TrueText target;
    const DirRecord* row = SelectedDirectory(&target);
    char path[PathBufferSize];
    if (row && TextHoldsPath(target, row, MSG_ARCHIVERERROR, path, sizeof path)) {
        const DirFigures figures = FiguresOf(*row);   // the rescan after a deletion frees the row
        if (CompressDirectory(ShellRun, MainWindow, WindowDeletion(figures), path, target) == 0)
            TellArchiveMade(path, figures);
        NoUpAtRoot();
    }
    SetCompressing(false);
}

namespace {

// A path as one argument of a command line: quoted, so that blanks stay inside it, and
// a closing backslash doubled, so that it does not escape the closing quote.
std::wstring QuotedArgument(const TrueText& path) {
    std::wstring quoted = L"\"" + std::wstring(path.begin(), path.end());
    if (!path.empty() && path.back() == u'\\') quoted += L"\\";
    return quoted + L"\"";
}

}  // namespace

void OnLaunchFiler() {
    LaunchFilerOn(CurrentTruePath);
}

// The directory goes by its true form, through the wide call, so that a name the code
// page lacks reaches the file manager as it is.
void LaunchFilerOn(const TrueText& directoryPath) {
    if (Settings.ExeApl[0] == '\0') return;
    TrueText program;
    if (!Fs->ToTrue(Settings.ExeApl, &program)) program.clear();
    // No program longer than MAX_PATH can be started, and the shell is not asked: Wine's
    // overruns its buffer on a name of a thousand characters.
    HINSTANCE result = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_FNF));
    if (!program.empty() && program.size() < MAX_PATH) {
        // No working directory can be that long either (Wine's shell aborts on one): the
        // file manager then starts where Kestrel is, and still gets the directory.
        std::wstring directory(directoryPath.begin(), directoryPath.end());
        result = ShellExecuteW(MainWindow, nullptr, reinterpret_cast<const wchar_t*>(program.c_str()),
                               QuotedArgument(directoryPath).c_str(),
                               directory.size() < MAX_PATH ? directory.c_str() : nullptr, SW_SHOWNORMAL);
    }
    ReportStartResult(Settings.ExeApl, result);
}


// The dialog gets a copy: Wine's writes what it shows into its structure from the moment
// it opens, so the setting takes it only when the dialog ends with OK.
void OnFont() {
    LogFont chosen = Settings.Font;
    CHOOSEFONTA choice;
    std::memset(&choice, 0, sizeof choice);
    choice.lStructSize = sizeof choice;
    choice.hwndOwner = MainWindow;
    choice.hInstance = AppInstance;
    choice.lpLogFont = reinterpret_cast<LOGFONTA*>(&chosen);
    choice.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_ENABLETEMPLATE;
    choice.lpTemplateName = MAKEINTRESOURCEA(IDD_FONT);
    choice.nFontType = SCREEN_FONTTYPE;
    if (!ChooseFontA(&choice)) return;
    Settings.Font = chosen;
    if (!ReplaceListFont()) {
        SendMessageA(MainWindow, WM_CLOSE, 0, 0);
        return;
    }
    UpdateFontMetrics();
    SendMessageA(MainList, LB_SETITEMHEIGHT, 0, RowHeight);
    // A running scan measures its columns when it ends, not from a half-built table.
    if (!ScanRunning) SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
    // One pixel smaller, so that the children are laid out again for the new metrics.
    SetWindowPos(MainWindow, nullptr, Settings.Xpos, Settings.Ypos, Settings.Width - 1,
                 Settings.Height - 1, SWP_SHOWWINDOW);
}

void OnDisplaySettings() {
    int mode = Settings.DspExt, sort = Settings.Sort, unit = Settings.DspByte;
    if (RunDisplayDialog(MainOwner()) != 1) return;
    // A new order chosen there ends the order of the change.
    if (Settings.Sort != sort) LeaveChangeOrder();
    if (Settings.DspExt != mode) {
        RedisplayForMode();
    } else if (Settings.Sort != sort) {
        ResortAndRedisplay();
    } else if (Settings.DspByte != unit) {
        SendMessageA(MainList, LB_SETITEMHEIGHT, 0, RowHeight);
    }
    SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
    UpdateToolbarChecks();
    ShowComparisonStatus();
}

// The help file where there is one. Current Windows has no help engine, so the guide that
// ships beside the program is opened by the shell (the user's browser) instead; without
// either, WinHelp would only show an error of its own: say which file is missing.
void OnHelp() {
    if (Exists(HelpPath)) {
        HelpEngine(MainWindow, HelpPath, HELP_CONTENTS, 0);
    } else if (Exists(GuidePath)) {
        HINSTANCE result = ShellOpen(MainWindow, "open", GuidePath, nullptr, nullptr, SW_SHOWNORMAL);
        // No program opens .html files: the user can still open the guide in a browser.
        if (reinterpret_cast<UINT_PTR>(result) == SE_ERR_NOASSOC) ShowGuideByHand(GuidePath);
        else ReportStartResult(GuidePath, result);
    } else {
        ShowStringMessage(MSG_NOFILE, HelpPath);
    }
}
