// The seven columns of the main list: widths, captions and the list's extent.
// The width table is shared by the header control, the drawing and the header's
// divider drags.
#pragma once
#include "view/row_text.h"
#include <cstdint>

enum {
    HeaderItemCount = 7,
    NameColumn = 0,
    BarColumn = 1,            // the ratio bar, no caption
    BarColumnWidth = 100,
    ExtentMargin = 8,
};

extern int32_t ColumnWidths[HeaderItemCount];

// The caption of a header item in a display mode (DspExt value); "" for none.
const char* ColumnCaption(int item, int displayMode);

// The sort key a click on a header item chooses (the name, the gap, or the size for the bar,
// size and ratio items); -1 for the File and Dir items, which sort nothing.
int HeaderItemSortKey(int item);

// Width of item 0 + 8 + items 1..5 (Directory mode) or 1..4 (Extension mode).
int32_t ListExtent(int displayMode);

// Pixel width of a text in the list font.
typedef int32_t (*MeasureTextFn)(void* context, const char* text);

// Sets every width to the widest " cell " of its column over all rows of the shown
// table (the bar column 100, the Dirs column 0 in Extension mode) and returns the
// extent. Returns -1, widths untouched, when the cells cannot be allocated.
int32_t MeasureColumnWidths(MeasureTextFn measure, void* context);
