/*
 * Fills the main list box with row numbers and empties it before a scan. Adding and resetting are
 * handed to the fill functions as callbacks, and each fill runs between BeginFill and EndFill,
 * which hold back painting.
 */
#include "view/win32/list_fill.h"
#include "engine/tables.h"
#include "settings/settings.h"
#include "view/list_contents.h"
#include "view/row_text.h"
#include "view/win32/columns.h"

namespace {

// The row number takes the place of the string pointer and comes back as itemData when the row is
// drawn.
void AddRow(void* list, int32_t row) {
    SendMessageA(static_cast<HWND>(list), LB_ADDSTRING, 0, static_cast<LPARAM>(row));
}

void Reset(void* list) { SendMessageA(static_cast<HWND>(list), LB_RESETCONTENT, 0, 0); }

// At most every row of the shown table and the two rows of a deeper level.
void BeginFill(HWND list) {
    uint32_t rows = DirectoryModeShown() ? DirTab.count + 1 : ExtTab.count;
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SendMessageA(list, LB_INITSTORAGE, rows, 0);
}

void EndFill(HWND list) {
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, FALSE);
}

}  // namespace

void FillListTopLevel(HWND list) {
    ListBoxOps ops = {list, AddRow, Reset};
    BeginFill(list);
    FillTopLevel(&ops);
    EndFill(list);
}

void FillListDirectoryLevel(HWND list, const char* path, const TrueText* truePath) {
    ListBoxOps ops = {list, AddRow, Reset};
    BeginFill(list);
    FillDirectoryLevel(&ops, path, truePath);
    EndFill(list);
}

void ClearListForScan(HWND list) {
    if (!TablesReleased) EmptyTables(&DirTab, &ExtTab);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Sent after the tables are emptied, so the widths no longer reflect the old rows.
    SendMessageA(list, WM_RECALCCOLUMNS, 0, 0);
    UpdateWindow(list);
}
