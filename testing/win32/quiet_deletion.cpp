/*
 * Takes the Win32 deletion operations and swaps the confirmation for the caller's, and the command
 * state, rescan and display calls for functions that do nothing.
 */
#include "testing/win32/quiet_deletion.h"
#include "ops/win32/delete_tree_win32.h"

namespace {
void NoCommandState(bool) {}
void NoRescan(const char*) {}
void NoDisplay(const char*) {}
}  // namespace

DeleteOps QuietDeletionOps(bool (*confirm)(const char* text, const char* caption)) {
    DeleteOps ops = Win32DeleteOps();
    ops.Confirm = confirm;
    ops.SetCommandState = NoCommandState;
    ops.Rescan = NoRescan;
    ops.ShowTopLevel = NoDisplay;
    ops.ShowDriveStatus = NoDisplay;
    return ops;
}
