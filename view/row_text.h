// The column texts of one list row, the fixed-width line the reports use,
// the ratio base and the bar colour.
#pragma once
#include "view/level_rows.h"
#include <cstdint>

enum { NameCellSize = 1024, NumberCellSize = 80 };

// One row's texts. In Extension mode dirs is not written; change is empty unless the
// 増減 column is shown (view/change_view.h).
struct RowCells {
    char name[NameCellSize];
    char size[NumberCellSize];
    char gap[NumberCellSize];
    char ratio[NumberCellSize];
    char files[NumberCellSize];
    char dirs[NumberCellSize];
    char change[NumberCellSize];
};

// Bar colours with the byte layout of a COLORREF (0x00BBGGRR).
enum : uint32_t {
    BarBlue = 0x00FF0000,
    BarRed = 0x000000FF,
};

// The number every ratio is a percentage of: the whole scan (the total row of the
// shown table) or, with DRVFlag 0, the drive's capacity.
uint64_t RatioBase();

// Fills cells for row number row (table index - 1) of the table of the current
// DspExt, listed at level (its "." and total rows at a deeper level); with ownValues and
// CurClipCopy 0 a directory shows its own figures.
// Gives the bar colour and returns the ratio truncated toward zero.
// An empty table leaves the cells as they were and returns 0.
int BuildRowCells(RowCells* cells, const LevelRows& level, int32_t row, bool ownValues, uint32_t* barColour);

// A line buffer of BuildRowLine holds at least this many bytes.
enum { RowLineSize = 512 };

// The numeric cells of a row as one line, "%13s %11s %7s %4s/%4s" (Directory mode)
// or "%13s %11s %7s %4s" (Extension mode). Returns the truncated ratio.
int BuildRowLine(char* line, const LevelRows& level, int32_t row, bool ownValues);
