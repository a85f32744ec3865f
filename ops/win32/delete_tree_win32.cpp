#include "ops/win32/delete_tree_win32.h"
#include "engine/scan.h"
#include "engine/state.h"
#include "ops/win32/link_removal.h"
#include "shell/win32/app.h"
#include "view/format.h"
#include "view/win32/columns.h"
#include "view/win32/list_fill.h"
#include <windows.h>

namespace {

bool Confirm(const char* text, const char* caption) {
    return MessageBoxA(MainWindow, text, caption, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

bool ClearAttributes(const char* path) { return SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL) != 0; }
bool RemoveFile(const char* path) { return DeleteFileA(path) != 0; }
bool RemoveEmptyDirectory(const char* path) { return RemoveDirectoryA(path) != 0; }

bool LookUp(const char* path, uint32_t* attributes) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    *attributes = found.dwFileAttributes;
    FindClose(search);
    return true;
}

void CommandState(bool busy) { SetCommandState(busy); }

void Rescan() {
    SetWindowTextA(MainWindow, CurrentPath);
    ClearListForScan(MainList);
    ScanDirectory(CurrentPath);
    SendMessageA(MainList, LB_RESETCONTENT, 0, 0);
}

void ShowTopLevel(const char* path) {
    FillListTopLevel(MainList);
    ShowDriveStatus(path);
    SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
}

void DriveStatus(const char* path) { ShowDriveStatus(path); }

const DeleteOps win32Ops = {Confirm,         CheckLink, RemoveLink,   ClearAttributes,
                            RemoveFile,      RemoveEmptyDirectory, LookUp, CommandState,
                            Rescan,          ShowTopLevel, DriveStatus};

}  // namespace

const DeleteOps& Win32DeleteOps() { return win32Ops; }

int DeleteTree(const char* path, const char* rescanPath, int recursive) {
    return DeleteTree(win32Ops, path, rescanPath, recursive);
}
