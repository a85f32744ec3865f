/*
 * Measures the main list's text, keeps the resulting column widths, and maps header items to
 * captions and sort keys. MeasureColumnWidths builds the cells of each row in the shown table,
 * stores the widest results in the shared ColumnWidths and returns what ListExtent adds up from
 * them. ListExtent reads the table as it stands, so it must be called again after a width changes.
 */
#include "view/columns.h"
#include "engine/sort.h"
#include "engine/tables.h"
#include <cstdio>
#include <cstdlib>

int32_t ColumnWidths[HeaderItemCount];

namespace {

const char* const DirectoryCaptions[HeaderItemCount] = {"DirName", "", "Size", "Gap", "Ratio", "File", "Dir"};
const char* const ExtensionCaptions[HeaderItemCount] = {"ExtName", "", "Size", "Gap", "Ratio", "File", ""};

void Widen(int32_t* width, MeasureTextFn measure, void* context, const char* cell) {
    // Three more bytes than NameCellSize cover the two blanks and the terminating zero. A longer
    // cell would be cut, not overrun the buffer.
    char text[NameCellSize + 3];
    std::snprintf(text, sizeof text, " %s ", cell);
    int32_t w = measure(context, text);
    if (w > *width) *width = w;
}

}  // namespace

const char* ColumnCaption(int item, int displayMode) {
    if (item < 0 || item >= HeaderItemCount) return "";
    return displayMode == 0 ? ExtensionCaptions[item] : DirectoryCaptions[item];
}

int HeaderItemSortKey(int item) {
    static const int keys[HeaderItemCount] = {KeyName, KeySize, KeySize, KeyGap, KeySize, -1, -1};
    return item >= 0 && item < HeaderItemCount ? keys[item] : -1;
}

int32_t ListExtent(int displayMode) {
    const int lastNumeric = displayMode == 0 ? 4 : 5;
    int32_t extent = ColumnWidths[NameColumn] + ExtentMargin;
    for (int item = 1; item <= lastNumeric; ++item) extent += ColumnWidths[item];
    return extent;
}

int32_t MeasureColumnWidths(MeasureTextFn measure, void* context) {
    RowCells* cells = static_cast<RowCells*>(std::calloc(1, sizeof(RowCells)));
    if (cells == nullptr) return -1;
    // Widths are gathered here and copied only at the end. With no rows the text columns stay 0
    // and the extent is 0 + 8 + 100 = 108.
    int32_t widths[HeaderItemCount] = {};
    widths[BarColumn] = BarColumnWidth;

    const bool directories = DirectoryModeShown();
    const uint32_t rows = directories ? DirTab.count : ExtTab.count;
    for (uint32_t r = 0; r < rows; ++r) {
        uint32_t colour;
        BuildRowCells(cells, static_cast<int32_t>(r), false, &colour);
        Widen(&widths[0], measure, context, cells->name);
        Widen(&widths[2], measure, context, cells->size);
        Widen(&widths[3], measure, context, cells->gap);
        Widen(&widths[4], measure, context, cells->ratio);
        Widen(&widths[5], measure, context, cells->files);
        if (directories) Widen(&widths[6], measure, context, cells->dirs);
    }
    std::free(cells);
    for (int item = 0; item < HeaderItemCount; ++item) ColumnWidths[item] = widths[item];
    return ListExtent(directories ? 1 : 0);
}
