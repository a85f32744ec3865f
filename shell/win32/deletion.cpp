#include "shell/win32/deletion.h"
#include "shell/win32/app.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/levels.h"
#include "shell/listing.h"
#include "drive/drive_line.h"
#include "engine/scan.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include "ops/win32/delete_tree_win32.h"
#include "settings/scan_options.h"
#include "settings/settings.h"
#include "view/win32/columns.h"
#include "view/win32/list_fill.h"

namespace {

bool Confirm(const char* text, const char* caption) {
    return MessageBoxA(MainWindow, text, caption, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

// The deletion's busy state spans its rescan: the abort stops either.
void CommandState(bool busy) {
    SetCommandState(busy);
    StoppableRunning = busy;
}

// The old root is rescanned as it was spelt for its scan, not as its rows show it.
void Rescan(const char* rescanPath) {
    ShowTopOf(rescanPath);
    SetWindowTextA(MainWindow, CurrentPath);
    ClearListForScan(MainList);
    BeforeScan();
    ScanCurrentPath();
    SendMessageA(MainList, LB_RESETCONTENT, 0, 0);
}

void ShowTopLevel(const char* path) {
    FillListTopLevel(MainList);
    ShowDriveStatus(path);
    SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
}

}  // namespace

DeleteOps WindowDeletion() {
    DeleteOps ops = Win32DeleteOps();
    ops.Confirm = Confirm;
    ops.SetCommandState = CommandState;
    ops.Rescan = Rescan;
    ops.ShowTopLevel = ShowTopLevel;
    ops.ShowDriveStatus = ShowDriveStatus;
    return ops;
}
