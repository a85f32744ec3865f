// Owner drawing of the main list's rows: white ground, ratio bar, texts under the
// header columns, selection and focus over the name column.
#pragma once
#include "view/row_text.h"
#include <windows.h>

// The buffer of cells the drawing builds a row's texts into; the main window allocates
// it (zero-filled) when it is created and frees it when it is destroyed.
extern RowCells* DrawCellsBuffer;

// What the rows are drawn with.
struct RowLook {
    HFONT font;                // the list's font
    int rowHeight;             // its tmHeight, the item height
    int averageCharWidth;      // its tmAveCharWidth: the right margin of the number cells
};

// Paints one row of the main list; TRUE when it drew something.
BOOL DrawListRow(const DRAWITEMSTRUCT* item, const RowLook& look);
