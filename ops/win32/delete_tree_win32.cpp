#include "ops/win32/delete_tree_win32.h"
#include "engine/scan.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include "ops/win32/link_removal.h"
#include "shell/win32/app.h"
#include "view/win32/columns.h"
#include "view/win32/list_fill.h"
#include "drive/drive_line.h"
#include "settings/scan_options.h"
#include <windows.h>

namespace {

bool Confirm(const char* text, const char* caption) {
    return MessageBoxA(MainWindow, text, caption, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void CommandState(bool busy) { SetCommandState(busy); }

void Rescan() {
    SetWindowTextA(MainWindow, CurrentPath);
    ClearListForScan(MainList);
    FollowCurrentPath();
    ScanDirectory(CurrentPath, &CurrentTruePath, ScanOptionsFrom(Settings, ScanDriveClusterSize));
    SendMessageA(MainList, LB_RESETCONTENT, 0, 0);
}

void ShowTopLevel(const char* path) {
    FillListTopLevel(MainList);
    ShowDriveStatus(path);
    SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
}

void DriveStatus(const char* path) { ShowDriveStatus(path); }

DeleteOps MakeOps() {
    DeleteOps ops = {};
    ops.Confirm = Confirm;
    ops.CheckLink = CheckLink;
    ops.RemoveLink = RemoveLink;
    ops.EnsureGone = RunningUnderWine() ? EnsureGoneUnderWine : nullptr;
    ops.SetCommandState = CommandState;
    ops.Rescan = Rescan;
    ops.ShowTopLevel = ShowTopLevel;
    ops.ShowDriveStatus = DriveStatus;
    return ops;
}

const DeleteOps win32Ops = MakeOps();

}  // namespace

const DeleteOps& Win32DeleteOps() { return win32Ops; }

int DeleteTree(const char* path, const char* rescanPath, int recursive) {
    return DeleteTree(win32Ops, path, rescanPath, recursive);
}

int DeleteTree(const char* path, const TrueText& truePath, const char* rescanPath, int recursive) {
    return DeleteTree(win32Ops, path, truePath, rescanPath, recursive);
}
