/*
 * Turns one table row into the texts of a list row or into a fixed-width report line.
 * BuildRowCells hands the row to the directory or extension builder, which picks the record, takes
 * its percentage of RatioBase and lets SetNumberCells print the figures; BuildRowLine goes the
 * same way through a temporary. They read the global tables, Settings and CurrentLevel at the time
 * of the call, so level must belong to the table as it stands. Tables count from 1 and end with
 * their total row at index count.
 */
#include "view/row_text.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/settings.h"
#include "view/change_view.h"
#include "view/format.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Copies text after a leading space into a cell of size bytes, cut at a character
// boundary when it does not fit.
void SetNameCell(char* cell, size_t size, const char* text) {
    cell[0] = ' ';
    CopyWholeChars932(cell + 1, size - 1, text);
}

// Any other value blanks the figures here, although FormatSizeCell would print plain bytes for it.
bool KnownUnit(int unit) { return unit == UnitByte || unit == UnitKiloByte || unit == UnitMegaByte; }

// Truncation toward zero that stays defined for ratios out of int range.
int WholeRatio(float ratio) {
    // Negated so that a NaN, which fails every comparison, gives 0 too.
    if (!(ratio > 0.0f)) return 0;
    // INT_MAX as a float rounds up to 2147483648, the first value an int cannot hold, hence >= and
    // not >.
    if (ratio >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(ratio);
}

// The ratio is printed before the unit is looked at, so it shows even when the other figures stay
// blank.
void SetNumberCells(RowCells* cells, uint64_t size, uint64_t gap, uint32_t files, float ratio) {
    std::snprintf(cells->ratio, sizeof cells->ratio, "%3.2f%%", static_cast<double>(ratio));
    if (!KnownUnit(Settings.DspByte)) {
        cells->size[0] = cells->gap[0] = cells->files[0] = '\0';
        return;
    }
    FormatSizeCell(size, Settings.DspByte, cells->size);
    FormatSizeCell(gap, Settings.DspByte, cells->gap);
    std::snprintf(cells->files, sizeof cells->files, "%u", files);
}

void ClearCells(RowCells* cells) {
    cells->name[0] = cells->size[0] = cells->gap[0] = '\0';
    cells->ratio[0] = cells->files[0] = cells->dirs[0] = cells->change[0] = '\0';
}

// Picks the record by precedence: own figures, the "." copy, the level's total, then the plain
// table row.
int BuildDirectoryCells(RowCells* cells, const LevelRows& level, int32_t row, bool ownValues, uint32_t* barColour) {
    *barColour = BarBlue;
    if (DirTab.count == 0) return 0;
    // Widened before the 1 is added, so that the largest row number cannot overflow.
    const int64_t index = static_cast<int64_t>(row) + 1;
    const int64_t last = DirTab.count;
    const bool deeper = CurrentLevel >= 2;
    const bool isDot = deeper && index == level.dotIndex;
    const bool isTotal = index == last;

    DirRecord shown;
    // Works on a copy, so moving the own figures into the tree fields leaves the table unchanged.
    if (ownValues && CopyOwnValues(Settings) && index >= 1 && index <= last) {
        shown = DirTab.rows[index];
        shown.subdirsTree = shown.subdirsOwn;
        shown.filesTree = shown.filesOwn;
        shown.sizeTree = shown.sizeOwn;
        shown.gapTree = shown.gapOwn;
    } else if (isDot) {
        shown = level.dot;
    } else if (deeper && isTotal) {
        shown = level.total;
    } else if (index >= 1 && index <= last) {
        shown = DirTab.rows[index];
    } else {
        ClearCells(cells);
        return 0;
    }

    // The base stays the whole scan at a deeper level: a directory of 910 bytes in a scan of 2160
    // has a TOTAL of 42.13% and returns 42, unless the drive's capacity is the base.
    const float ratio = RatioPercent(shown.sizeTree, RatioBase());
    // Named by position, since with own values shown is the table row, which carries the
    // directory's path.
    if (isDot)
        SetNameCell(cells->name, sizeof cells->name, ".");
    else if (deeper && isTotal)
        SetNameCell(cells->name, sizeof cells->name, "TOTAL");
    else
        SetNameCell(cells->name, sizeof cells->name, LastComponent932(shown.name));
    SetNumberCells(cells, shown.sizeTree, shown.gapTree, shown.filesTree, ratio);
    if (KnownUnit(Settings.DspByte))
        std::snprintf(cells->dirs, sizeof cells->dirs, "%u", shown.subdirsTree);
    else
        cells->dirs[0] = '\0';
    BuildChangeCell(row, level.dotIndex, cells->change, sizeof cells->change);
    if (isTotal) *barColour = BarRed;
    return WholeRatio(ratio);
}

int BuildExtensionCells(RowCells* cells, int32_t row, uint32_t* barColour) {
    *barColour = BarBlue;
    if (ExtTab.count == 0) return 0;
    const int64_t index = static_cast<int64_t>(row) + 1;
    if (index < 1 || index > ExtTab.count) {
        ClearCells(cells);
        return 0;
    }
    const ExtRecord& shown = ExtTab.rows[index];
    const bool isTotal = index == ExtTab.count;
    const float ratio = RatioPercent(shown.size, RatioBase());
    // One byte longer than the field, so that a text filling it still ends.
    char text[sizeof shown.text + 1];
    std::memcpy(text, shown.text, sizeof shown.text);
    text[sizeof shown.text] = '\0';
    SetNameCell(cells->name, sizeof cells->name, isTotal ? "TOTAL" : text);
    SetNumberCells(cells, shown.size, shown.gap, shown.count, ratio);
    cells->change[0] = '\0';
    if (isTotal) *barColour = BarRed;
    return WholeRatio(ratio);
}

}  // namespace

// Relies on the total row being in place; an empty table gives 0, for which RatioPercent answers
// 0.
uint64_t RatioBase() {
    if (RatiosOfDriveCapacity(Settings)) return ScanDriveCapacity;
    if (DirectoryModeShown()) return DirTab.count != 0 ? DirTab.rows[DirTab.count].sizeTree : 0;
    return ExtTab.count != 0 ? ExtTab.rows[ExtTab.count].size : 0;
}

int BuildRowCells(RowCells* cells, const LevelRows& level, int32_t row, bool ownValues, uint32_t* barColour) {
    uint32_t colour = BarBlue;
    int ratio = DirectoryModeShown() ? BuildDirectoryCells(cells, level, row, ownValues, &colour)
                                     : BuildExtensionCells(cells, row, &colour);
    if (barColour != nullptr) *barColour = colour;
    return ratio;
}

int BuildRowLine(char* line, const LevelRows& level, int32_t row, bool ownValues) {
    line[0] = '\0';
    // Zeroed because an empty table leaves the cells untouched, and they are printed below all the
    // same.
    RowCells* cells = static_cast<RowCells*>(std::calloc(1, sizeof(RowCells)));
    if (cells == nullptr) return 0;
    uint32_t colour;
    int ratio = BuildRowCells(cells, level, row, ownValues, &colour);
    if (DirectoryModeShown())
        std::snprintf(line, RowLineSize, "%13s %11s %7s %4s/%4s", cells->size, cells->gap,
                      cells->ratio, cells->files, cells->dirs);
    else
        std::snprintf(line, RowLineSize, "%13s %11s %7s %4s", cells->size, cells->gap, cells->ratio,
                      cells->files);
    std::free(cells);
    return ratio;
}
