#include "ops/win32/delete_tree_win32.h"
#include "ops/win32/link_removal.h"

DeleteOps Win32DeleteOps() {
    DeleteOps ops = {};
    ops.CheckLink = CheckLink;
    ops.RemoveLink = RemoveLink;
    ops.EnsureGone = RunningUnderWine() ? EnsureGoneUnderWine : nullptr;
    return ops;
}
