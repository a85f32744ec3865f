#include "shell/win32/deletion.h"
#include "shell/win32/app.h"
#include "shell/win32/command_state.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/levels.h"
#include "shell/win32/growth_view.h"
#include "shell/listing.h"
#include "drive/drive_line.h"
#include "engine/host.h"
#include "engine/scan.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include "ops/win32/delete_tree_win32.h"
#include "settings/scan_options.h"
#include "settings/settings.h"
#include "engine/tables.h"
#include <cstring>
#include <string>
#include "view/win32/columns.h"
#include "view/win32/list_fill.h"

namespace {

// What the deletion's own question shows below it, and whether the user has answered it
// already (in the offer made where the Recycle Bin would not take the directory).
DirFigures chosenFigures = {0, 0, 0};
bool alreadyAnswered = false;

// The deletion's own question carries the figures of what goes and defaults to no: an
// Enter pressed by mistake must not delete a tree for ever.
bool Confirm(const char* text, const char* caption) {
    if (std::strcmp(caption, DeletionCaption) != 0)
        return MessageBoxA(MainWindow, text, caption, MB_ICONQUESTION | MB_YESNO) == IDYES;
    if (alreadyAnswered) {
        alreadyAnswered = false;
        return true;
    }
    const std::string question = WithFigures(text, chosenFigures);
    return MessageBoxA(MainWindow, question.c_str(), caption, MB_ICONQUESTION | MB_YESNO | MB_DEFBUTTON2) == IDYES;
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

void ShowTopLevel(const char* path) { ListCompleteScan(path); }

}  // namespace

// The deletion's busy state spans its rescan: the abort stops either.
void DeletionBusy(bool busy) {
    SetCommandState(busy);
    StoppableRunning = busy;
}

void RescanAfterDeletion(const char* rescanPath) {
    Rescan(rescanPath);
    if (AbortFlag || QuitPending) {
        // A half-walked tree is no result: the view and report commands must find nothing.
        if (!TablesReleased) EmptyTables(&DirTab, &ExtTab);
        ShellRun.observer->ShowStatus("中断");
    } else {
        ShowTopLevel(CurrentPath);
    }
}

DeleteOps WindowDeletion(const DirFigures& chosen, bool answered) {
    chosenFigures = chosen;
    alreadyAnswered = answered;
    DeleteOps ops = Win32DeleteOps();
    ops.Confirm = Confirm;
    ops.SetCommandState = DeletionBusy;
    ops.Rescan = Rescan;
    ops.ShowTopLevel = ShowTopLevel;
    ops.ShowDriveStatus = ShowDriveStatus;
    return ops;
}
