// The 増減 column: each directory's change in bytes since an earlier scan of the same root,
// shown in Directory mode when the user asks for it (setting DspChange) and the tables hold
// a comparison (engine/earlier_figures.h); and the order by it, which the user chooses by
// its header and which is kept apart from the stored sort code.
#pragma once
#include <cstddef>
#include <cstdint>

// The list is in the order of the 増減 column (largest growth first unless ascending),
// while the column is shown; the stored Sort is left as it is.
extern bool ChangeOrderChosen;
extern bool ChangeOrderDescending;

bool ChangeColumnShown();

// The code the directory list is sorted by: the change while its column is shown and its
// order chosen, the stored Sort otherwise.
int32_t ListSortCode();

// The change of what row number row (table index - 1) shows, the "." and total rows of
// a deeper level included (dotRow, the table index of the listed directory, as the level
// view gives it: its own files and its subtree): false when nothing is compared; *isNew
// for a directory the earlier scan lacked.
bool ListedRowChange(int32_t row, int32_t dotRow, int64_t* change, bool* isNew);

// The 増減 cell of a row: its change in the current unit ("" without the column or a unit).
void BuildChangeCell(int32_t row, int32_t dotRow, char* cell, size_t size);
