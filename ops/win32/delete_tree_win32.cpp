/*
 * Builds the table of platform steps a tree deletion calls: link handling from link_removal, and
 * the process's current directory read and set as UTF-16.
 */
#include "ops/win32/delete_tree_win32.h"
#include "ops/win32/link_removal.h"
#include <windows.h>

namespace {

bool CurrentDirectory(TrueText* path) {
    DWORD units = GetCurrentDirectoryW(0, nullptr);
    if (units == 0) return false;
    std::wstring here(units, L'\0');
    units = GetCurrentDirectoryW(units, &here[0]);
    // For C:\ab the first call gives 6, counting the terminator, the second 5; 6 or more means the
    // directory changed to a longer one in between.
    if (units == 0 || units >= here.size()) return false;
    path->assign(here.begin(), here.begin() + units);
    return true;
}

bool SetCurrentDirectoryTo(const TrueText& path) {
    return SetCurrentDirectoryW(reinterpret_cast<const wchar_t*>(path.c_str())) != 0;
}

}  // namespace

DeleteOps Win32DeleteOps() {
    DeleteOps ops = {};
    ops.CheckLink = CheckLink;
    ops.RemoveLink = RemoveLink;
    ops.RemoveOddName = RemoveOddName;
    ops.EnsureGone = RunningUnderWine() ? EnsureGoneUnderWine : nullptr;
    ops.CurrentDirectory = CurrentDirectory;
    ops.ChangeDirectory = SetCurrentDirectoryTo;
    return ops;
}
