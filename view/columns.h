// The columns of the main list: what each header item shows and sorts, the widths
// measured from the table, and the widths shown once the name column is fitted to the
// list. The shown widths are shared by the header control, the drawing and the
// header's divider drags.
#pragma once
#include "view/row_text.h"
#include "view/text_fit.h"
#include <cstddef>
#include <cstdint>

enum {
    HeaderItemCount = 7,      // the items the header always has
    ChangeColumn = 7,         // the 増減 column, an item of its own while it is shown
    ColumnCount = 8,
    NameColumn = 0,
    BarColumn = 1,            // the ratio bar, no caption
    BarColumnWidth = 100,
    // A fitted name column keeps at least this many average characters.
    MinimumNameChars = 12,
};

// One header item.
struct ColumnSpec {
    const char* directoryCaption;   // "" for none
    const char* extensionCaption;
    int clickKey;                   // the sort key a click on it chooses; -1 for none
    int markKey;                    // the sort key whose direction its caption shows; -1 for none
};
extern const ColumnSpec Columns[ColumnCount];

// The items from left to right: the 増減 column follows the size it is the change of.
extern const int ColumnOrder[ColumnCount];

// As shown: the header, the drawing and the drags use these.
extern int32_t ColumnWidths[ColumnCount];
// As measured: each column's own need, which every fit starts from.
extern int32_t MeasuredWidths[ColumnCount];

// The caption of a header item in a display mode (DspExt value); "" for none.
const char* ColumnCaption(int item, int displayMode);

// Whether an item has a width in a display mode: Dir in Directory mode only, 増減 while
// its column is shown.
bool ColumnShown(int item, int displayMode);

// The caption as the header shows it under the sort code: the item that names the
// code's key carries " ▲" (ascending) or " ▼" (descending) after it.
void HeaderCaption(int item, int displayMode, int32_t sort, char* out, size_t size);

// The sort key a click on a header item chooses (the name, the gap, the change, or the
// size for the bar, size and ratio items); -1 for the File and Dir items, which sort nothing.
int HeaderItemSortKey(int item);

// The right edge of the last shown column: how far the list scrolls.
int32_t ListExtent(int displayMode);

// Sets every measured width to the widest " cell " of its column over all rows of the
// shown table (the bar column 100, the Dirs column 0 in Extension mode), the shown
// widths with them. Returns the extent, or -1, widths untouched, when the cells
// cannot be allocated.
int32_t MeasureColumnWidths(MeasureTextFn measure, void* context);

// Widens each measured column with a caption to hold it as the header draws it
// (measure gives the caption's width in the header's font, padding the header's
// margins), with room for the sort mark on the items that can carry one, so that
// neither is cut and no width changes with the order.
void WidenForCaptions(MeasureTextFn measure, void* context, int32_t padding);

// The shown widths from the measured ones for a list clientWidth pixels wide: the name
// column keeps its measured width when every column fits; otherwise it takes what the
// bar and the numeric columns leave, but never less than minimumName (nor more than
// it measured). Returns the extent.
int32_t FitColumns(int32_t clientWidth, int32_t minimumName);
