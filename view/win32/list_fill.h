// The fills of the main list box. Each adds its row numbers with the list's redrawing
// off and its storage reserved, then repaints the list once: a visible owner-drawn list
// repaints at every single add otherwise, which made a wide level take minutes.
#pragma once
#include "engine/file_system.h"
#include <windows.h>

// FillTopLevel into list (emptied by the caller).
void FillListTopLevel(HWND list);
// FillDirectoryLevel of path (and its true path) into list (emptied by the caller).
void FillListDirectoryLevel(HWND list, const char* path, const TrueText* truePath = nullptr);

// Before a scan, which empties the tables the list's rows stand for: the tables, the list,
// its columns and scroll range are emptied at once and the list painted, so that nothing
// of the last scan shows (or scrolls) while the new one runs.
void ClearListForScan(HWND list);
