/*
 * Decides whether the change column is shown, which sort code is in force, and what a row's change
 * cell says. The cell text depends on ListedRowChange, which maps a list row back to its table
 * record.
 */
#include "view/change_view.h"
#include "engine/earlier_figures.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/settings.h"
#include "view/format.h"

bool ChangeOrderChosen = false;
bool ChangeOrderDescending = true;

bool ChangeColumnShown() { return Settings.DspChange != 0 && DirectoryModeShown() && ComparedWithEarlier(&DirTab); }

int32_t ListSortCode() {
    if (ChangeOrderChosen && ChangeColumnShown()) return SortCodeOf(KeyGrowth, ChangeOrderDescending);
    return Settings.Sort;
}

bool ListedRowChange(int32_t row, int32_t dotRow, int64_t* change, bool* isNew) {
    // Widened before adding, so the largest row number cannot overflow.
    const int64_t index = static_cast<int64_t>(row) + 1;
    if (!ComparedWithEarlier(&DirTab) || index < 1 || index > DirTab.count) return false;
    // At a deeper level the "." row is the listed directory's own files, the total its subtree.
    const bool deeper = CurrentLevel >= 2 && dotRow > 0 && static_cast<uint32_t>(dotRow) <= DirTab.count;
    const bool own = deeper && index == dotRow;
    // With dotRow 5 and 40 table rows, row 4 is index 5 and shows record 5's own files; row 39 is
    // index 40 and shows record 5 again, with its subtree.
    const DirRecord& shown = deeper && index == DirTab.count ? DirTab.rows[dotRow] : DirTab.rows[index];
    EarlierFigures then;
    *isNew = !EarlierFiguresOf(&DirTab, &shown, &then);
    *change = RowChange(&DirTab, &shown, own);
    return true;
}

void BuildChangeCell(int32_t row, int32_t dotRow, char* cell, size_t size) {
    cell[0] = '\0';
    int64_t change = 0;
    bool isNew = false;
    const bool known = Settings.DspByte == UnitByte || Settings.DspByte == UnitKiloByte || Settings.DspByte == UnitMegaByte;
    // FormatChangeCell takes no buffer size, so a short buffer must be turned away here.
    if (!known || size < FormatBufferSize || !ChangeColumnShown() || !ListedRowChange(row, dotRow, &change, &isNew)) return;
    FormatChangeCell(change, isNew, Settings.DspByte, cell);
}
