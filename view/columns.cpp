/*
 * Holds the column table and works out the widths of the main list in three steps.
 * MeasureColumnWidths sets both width arrays from the row texts, WidenForCaptions then raises only
 * the measured ones, and FitColumns derives the shown ones from those. The order matters:
 * measuring again discards the caption widths, and widened captions reach the screen only with the
 * next fit. Fitting can be repeated for each new list width without measuring again.
 */
#include "view/columns.h"
#include "engine/path932.h"
#include "engine/sort.h"
#include "engine/tables.h"
#include "settings/settings.h"
#include "view/list_contents.h"
#include "view/change_view.h"
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

const ColumnSpec Columns[ColumnCount] = {
    {"DirName", "ExtName", KeyName, KeyName},
    {"", "", KeySize, -1},
    {"Size", "Size", KeySize, KeySize},
    {"Gap", "Gap", KeyGap, KeyGap},
    {"Ratio", "Ratio", KeySize, -1},
    {"File", "File", -1, -1},
    {"Dir", "", -1, -1},
    {"増減", "", KeyGrowth, KeyGrowth},
};

const int ColumnOrder[ColumnCount] = {NameColumn, BarColumn, 2, ChangeColumn, 3, 4, 5, 6};

int32_t ColumnWidths[ColumnCount];
int32_t MeasuredWidths[ColumnCount];

namespace {

const char AscendingMark[] = " ▲";
const char DescendingMark[] = " ▼";

void Widen(int32_t* width, MeasureTextFn measure, void* context, const char* cell) {
    // The extra three bytes hold the two spaces and the terminator.
    char text[NameCellSize + 3];
    std::snprintf(text, sizeof text, " %s ", cell);
    int32_t w = measure(context, text);
    if (w > *width) *width = w;
}

int ModeShown() { return DirectoryModeShown() ? DirectoryMode : ExtensionMode; }

}  // namespace

const char* ColumnCaption(int item, int displayMode) {
    if (item < 0 || item >= ColumnCount) return "";
    return displayMode == ExtensionMode ? Columns[item].extensionCaption : Columns[item].directoryCaption;
}

bool ColumnShown(int item, int displayMode) {
    if (item == ChangeColumn) return displayMode != ExtensionMode && ChangeColumnShown();
    // Item 6, Dir, is the last of the fixed header items. It and the change column depend on the
    // mode; the other valid items are shown in both.
    if (item == HeaderItemCount - 1) return displayMode != ExtensionMode;
    return item >= 0 && item < ColumnCount;
}

void HeaderCaption(int item, int displayMode, int32_t sort, char* out, size_t size) {
    const char* mark = "";
    // Bar, Size and Ratio all choose KeySize when clicked, but only Size has it as markKey, so a
    // sort by size marks one caption and not three.
    if (item >= 0 && item < ColumnCount && (IsUserSortCode(sort) || IsGrowthCode(sort)) &&
        Columns[item].markKey == SortKeyOf(sort))
        mark = SortIsDescending(sort) ? DescendingMark : AscendingMark;
    JoinPath932(out, size, ColumnCaption(item, displayMode), mark);
}

int HeaderItemSortKey(int item) { return item >= 0 && item < ColumnCount ? Columns[item].clickKey : -1; }

int32_t ListExtent(int displayMode) {
    int32_t extent = 0;
    for (int item = 0; item < ColumnCount; ++item)
        if (ColumnShown(item, displayMode)) extent += ColumnWidths[item];
    return extent;
}

int32_t MeasureColumnWidths(MeasureTextFn measure, void* context) {
    RowCells* cells = static_cast<RowCells*>(std::calloc(1, sizeof(RowCells)));
    if (cells == nullptr) return -1;
    // Widths are gathered locally and published after the last row, so the early return above
    // leaves the shared arrays as they were. Columns that are not measured stay 0.
    int32_t widths[ColumnCount] = {};
    widths[BarColumn] = BarColumnWidth;

    const bool directories = DirectoryModeShown();
    const bool changes = ColumnShown(ChangeColumn, ModeShown());
    const uint32_t rows = directories ? DirTab.count : ExtTab.count;
    for (uint32_t r = 0; r < rows; ++r) {
        uint32_t colour;
        // One zeroed block of cells is reused for every row. The row number is the table index
        // minus 1, hence the count from 0.
        BuildRowCells(cells, ListedLevel, static_cast<int32_t>(r), false, &colour);
        Widen(&widths[0], measure, context, cells->name);
        Widen(&widths[2], measure, context, cells->size);
        Widen(&widths[3], measure, context, cells->gap);
        Widen(&widths[4], measure, context, cells->ratio);
        Widen(&widths[5], measure, context, cells->files);
        if (directories) Widen(&widths[6], measure, context, cells->dirs);
        if (changes) Widen(&widths[ChangeColumn], measure, context, cells->change);
    }
    std::free(cells);
    for (int item = 0; item < ColumnCount; ++item) MeasuredWidths[item] = ColumnWidths[item] = widths[item];
    return ListExtent(ModeShown());
}

void WidenForCaptions(MeasureTextFn measure, void* context, int32_t padding) {
    const int mode = ModeShown();
    for (int item = 0; item < ColumnCount; ++item) {
        const char* caption = ColumnCaption(item, mode);
        if (item == BarColumn || caption[0] == '\0' || !ColumnShown(item, mode)) continue;
        // The wider of the marks, so that the width does not change with the direction.
        int32_t need = 0;
        for (const char* mark : {"", AscendingMark, DescendingMark}) {
            // An item without a markKey, such as File, never carries a mark and needs room for its
            // bare caption only.
            if (mark[0] != '\0' && Columns[item].markKey < 0) continue;
            char text[64];
            JoinPath932(text, sizeof text, caption, mark);
            const int32_t w = measure(context, text);
            if (w > need) need = w;
        }
        need += padding;
        // Widths only grow here, so a column whose cells are wider than its caption keeps its
        // measured width.
        if (need > MeasuredWidths[item]) MeasuredWidths[item] = need;
    }
}

int32_t FitColumns(int32_t clientWidth, int32_t minimumName) {
    const int mode = ModeShown();
    int32_t others = 0;
    for (int item = 0; item < ColumnCount; ++item) {
        // Hidden columns get 0, so code that adds up the shown widths need not ask about the mode.
        ColumnWidths[item] = ColumnShown(item, mode) ? MeasuredWidths[item] : 0;
        if (item != NameColumn) others += ColumnWidths[item];
    }
    const int32_t measured = MeasuredWidths[NameColumn];
    const int32_t left = clientWidth - others;
    if (measured > left) {
        // With a measured name of 200, a minimum of 90 and 380 for the others, a client width of
        // 500 leaves the name 120. At 400 only 20 is left, so the name gets 90 and the extent,
        // 470, exceeds the client width. A name measured at 60 would stay at 60. The space left
        // may even be negative; the lower bound covers that too.
        const int32_t least = minimumName < measured ? minimumName : measured;
        ColumnWidths[NameColumn] = left > least ? left : least;
    }
    return ListExtent(mode);
}
