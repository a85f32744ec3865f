#include "shell/win32/levels.h"
#include "shell/win32/app.h"
#include "shell/win32/command_state.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/growth_view.h"
#include "shell/win32/picker.h"
#include "shell/listing.h"
#include "drive/drive_query.h"
#include "engine/path932.h"
#include "engine/scan.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "view/change_view.h"
#include "view/list_contents.h"
#include "view/win32/list_fill.h"
#include "view/win32/columns.h"
#include "drive/drive_line.h"
#include "settings/scan_options.h"
#include <commctrl.h>
#include <cstring>

namespace {

void FillTop() { FillListTopLevel(MainList); }
// The level of CurrentPath, told from others of the same text by CurrentTruePath.
void FillLevel() { FillListDirectoryLevel(MainList, CurrentPath, &CurrentTruePath); }

void SetRedraw(bool on) { SendMessageA(MainList, WM_SETREDRAW, on ? TRUE : FALSE, 0); }
void EmptyList() { SendMessageA(MainList, LB_RESETCONTENT, 0, 0); }

void SortBothTables() {
    SetCommandState(true);
    SortExtTable(*ShellRun.observer, Settings.Sort);
    SortDirTable(*ShellRun.observer, ListSortCode());
    ShowDriveStatus(CurrentPath);
    SetCommandState(false);
}

// Asked by the true path: a name with a trailing dot or a path past MAX_PATH is found as itself.
bool IsDirectory(const TrueText& path) {
    uint32_t attributes = 0;
    return TrueAttributes(path, &attributes) && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Back to the top level of the last complete scan, after a step above the root failed.
// Before any complete scan there is none: the path stays where the failed scan left it.
void ReturnToScanRoot() {
    AfterScan(false);
    EmptyList();
    if (ScanRoot[0] != '\0') {
        ShowTop();
        FillTop();
    }
    SetWindowTextA(MainWindow, CurrentPath);
    AllowUpUnlessAtRoot();
}

}  // namespace

namespace {

enum Refusal { Scannable, NoDriveInformation, NoDirectory };

// Whether the directory can be scanned: its drive answers (its cluster size and capacity
// then noted for the scan) and it is a directory.
Refusal CheckScannable(const char* text, const TrueText& truePath) {
    int drive = (text[0] & ~0x20) - 64;   // A is 1, whatever the case
    uint64_t capacity = 0, freeBytes = 0;
    if (!QueryClusterSize(drive, &ScanDriveClusterSize) || !QueryDriveSpace(drive, &capacity, &freeBytes))
        return NoDriveInformation;
    ScanDriveCapacity = capacity;
    // A directory removed or replaced by a file since it was chosen would scan as an empty row.
    return IsDirectory(truePath) ? Scannable : NoDirectory;
}

// The scan of the listed directory, once it is found scannable, and its top level listed.
void ScanListedDirectory() {
    // Upper case is for the rows and the title; the platform is asked by the spelling.
    UpperCaseCurrentPathText();
    SetWindowTextA(MainWindow, CurrentPath);
    ClearListForScan(MainList);
    SetCommandState(true);
    StoppableRunning = true;
    ScanCurrentPath();
    StoppableRunning = false;
    EmptyList();
    bool complete = !AbortFlag && !QuitPending;
    AfterScan(complete);
    if (!complete) {
        // A half-walked tree is no result: the view and report commands must find nothing.
        if (!TablesReleased) EmptyTables(&DirTab, &ExtTab);
        SendMessageA(StatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("中断"));
    } else {
        ListCompleteScan(CurrentPath);
    }
    SetCommandState(false);
    AbortFlag = false;
}

}  // namespace

int StartScan() {
    if (ScanRunning) return -1;
    BeforeScan();
    switch (CheckScannable(CurrentPath, CurrentTruePath)) {
    case NoDriveInformation:
        CutToDrive();
        ShowStringMessage(MSG_NODRIVEINFO, CurrentPath);
        return -1;
    case NoDirectory: ShowStringMessage(MSG_NOFILE, CurrentPath); return -1;
    case Scannable: break;
    }
    ScanListedDirectory();
    return 0;
}

int StartScanOf(const char* text, const TrueText& truePath) {
    if (ScanRunning) return -1;
    switch (CheckScannable(text, truePath)) {
    case NoDriveInformation: {
        const char drive[3] = {text[0], text[1], '\0'};
        ShowStringMessage(MSG_NODRIVEINFO, drive);
        return -1;
    }
    case NoDirectory: ShowStringMessage(MSG_NOFILE, text); return -1;
    case Scannable: break;
    }
    ChooseDirectory(text, truePath);
    ScanListedDirectory();
    return 0;
}

void ScanCurrentPath() {
    NoteScanStart();
    ScanProgressBegins(CurrentPath);
    // The scan closes the text with a backslash where it lacks one.
    char text[PathBufferSize];
    lstrcpyA(text, CurrentPath);
    ScanDirectory(ShellRun, text, &CurrentTruePath, ScanOptionsFrom(Settings, ScanDriveClusterSize));
    ScannedAs(text);
    ScanProgressEnds();
}

void SpecifyDirectory() {
    // The picker starts in the current directory as the platform reaches it, and gives
    // back the chosen one the same way: its text may not name it.
    char path[PathBufferSize];
    lstrcpyA(path, CurrentPath);
    TrueText truePath = CurrentTruePath;
    if (!PickDirectory(path, &truePath, "検索ディレクトリ指定")) return;
    ChooseDirectory(path, truePath);
    AllowUpUnlessAtRoot();
    StartScan();
}

void DirectoryUp() {
    // Before the first complete scan (none yet, or the first one aborted) the level is 1,
    // so the step goes above it and scans the parent.
    UpStep step = GoUp();
    if (step == UpNowhere) return;
    EmptyList();
    SetWindowTextA(MainWindow, CurrentPath);
    if (step == UpToTop) {
        FillTop();
    } else if (step == UpToLevel) {
        FillLevel();
    } else if (std::strlen(CurrentPath) >= 3) {
        if (StartScan() == 0) {
            // Reached by Ctrl+U while the button was disabled too: it shows whether up can act.
            AllowUpUnlessAtRoot();
        } else {
            ReturnToScanRoot();
        }
    }
    SetRedraw(true);
    InvalidateRect(MainList, nullptr, FALSE);
}

void OpenRow() {
    if (Settings.DspExt != DirectoryMode) return;
    LRESULT item = SendMessageA(MainList, LB_GETCARETINDEX, 0, 0);
    if (item == LB_ERR || item >= SendMessageA(MainList, LB_GETCOUNT, 0, 0)) return;
    LRESULT value = SendMessageA(MainList, LB_GETITEMDATA, item, 0);
    if (value < 0 || static_cast<uint32_t>(value) + 1 > DirTab.count) return;
    uint32_t index = static_cast<uint32_t>(value) + 1;
    // At a deeper level the "." and " TOTAL" items stand for the listed directory itself.
    if (index == DirTab.count || (CurrentLevel >= 2 && static_cast<int32_t>(index) == ListedLevel.dotIndex)) return;
    const DirRecord& row = DirTab.rows[index];
    if (!row.name) return;
    const char* component = LastComponent932(row.name);
    if (std::strcmp(component, ".") == 0 || row.subdirsTree == 0) return;
    char joined[PathBufferSize];
    TrueText target;
    // Room is kept for the backslash that closes the level's path. The row's own true
    // path is asked, however deep and whatever its names.
    if (!JoinPath932(joined, sizeof joined - 1, CurrentPath, component) ||
        !TruePathOfRow(&DirTab, &row, &target) || !IsDirectory(target))
        return;

    SetRedraw(false);
    OpenLevel(joined, target);
    SetWindowTextA(MainWindow, CurrentPath);
    EmptyList();
    FillLevel();
    SetRedraw(true);
    InvalidateRect(MainList, nullptr, FALSE);
}

void ResortAndRedisplay() {
    SetRedraw(false);
    EmptyList();
    ShowTop();
    SortBothTables();
    if (IsIconic(MainWindow)) OpenIcon(MainWindow);
    FillTop();
    SetRedraw(true);
    InvalidateRect(MainList, nullptr, FALSE);
    SetWindowTextA(MainWindow, CurrentPath);
    AllowUpUnlessAtRoot();
}

void RedisplayForMode() {
    SetRedraw(false);
    // Without rows nothing is listed, and the level is 1 already.
    if (DirTab.count > 0) {
        EmptyList();
        ShowTop();
        SortBothTables();
        if (IsIconic(MainWindow)) OpenIcon(MainWindow);
        FillTop();
        InvalidateRect(MainList, nullptr, FALSE);
        SetWindowTextA(MainWindow, CurrentPath);
    }
    SetRedraw(true);
    // The header's band, so that its captions for the new mode are painted at once.
    RECT band;
    SetRect(&band, 0, 26, Settings.Width, 86);
    InvalidateRect(MainWindow, &band, TRUE);
    UpdateWindow(MainWindow);
}
