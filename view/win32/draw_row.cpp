#include "view/win32/draw_row.h"
#include "settings/settings.h"
#include "view/list_contents.h"
#include "view/columns.h"
#include "view/win32/text_meter.h"

RowCells* DrawCellsBuffer = nullptr;

namespace {

// The single-precision constant nearest to 0.01: a full 100% bar is one pixel short.
const float BarScale = 0.01f;

RECT MarkRect(const DRAWITEMSTRUCT* item) {
    RECT mark = item->rcItem;
    mark.right = ColumnWidths[NameColumn];
    return mark;
}

void DrawBar(HDC dc, const RECT& row, int rowHeight, int ratio, uint32_t colour) {
    const int32_t column = ColumnWidths[BarColumn];
    // The scale lies just below 0.01 and the cast truncates, so exact products lose a pixel:
    // column 200 at ratio 25 gives 49.99..., drawn as 49.
    int32_t length = static_cast<int32_t>(static_cast<double>(column) * ratio * static_cast<double>(BarScale));
    // A share above the whole (against a small drive) stays inside its column.
    if (length > column) length = column;
    if (length <= 0) return;
    RECT bar = {ColumnWidths[NameColumn], row.top + 2, ColumnWidths[NameColumn] + length, row.top + rowHeight};
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
}

const char* CellOfItem(const RowCells* cells, int item) {
    switch (item) {
    case 0: return cells->name;
    case 2: return cells->size;
    case 3: return cells->gap;
    case 4: return cells->ratio;
    case 5: return cells->files;
    case ChangeColumn: return cells->change;
    default: return cells->dirs;
    }
}

// The name as it fits its column, which is narrower than the widest name only once it was
// fitted to the list or dragged. Measured in a context of its own with the same font:
// measuring in the list's paint context while it draws left Wine's screen unpainted.
const char* FittedName(HDC dc, const char* name, int32_t width, char* cut, size_t size) {
    if (ColumnWidths[NameColumn] >= MeasuredWidths[NameColumn]) return name;
    HDC meter = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(meter, GetCurrentObject(dc, OBJ_FONT));
    const bool fitted = FitText932(name, width, MeasureInDc, meter, cut, size);
    SelectObject(meter, previous);
    DeleteDC(meter);
    return fitted ? cut : name;
}

void DrawTexts(HDC dc, const RECT& row, int margin, const RowCells* cells) {
    const int mode = DirectoryModeShown() ? DirectoryMode : ExtensionMode;
    int32_t x = 0;
    for (int item : ColumnOrder) {
        if (!ColumnShown(item, mode)) continue;
        const int32_t width = ColumnWidths[item];
        if (item != BarColumn) {
            RECT text = {x, row.top, x + width, row.bottom};
            UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
            if (item != NameColumn) {
                text.right -= margin;
                format |= DT_RIGHT;
            }
            const char* cell = CellOfItem(cells, item);
            char cut[NameCellSize];
            // A name wider than its column is cut between characters, leaving a gap before the bar.
            if (item == NameColumn) cell = FittedName(dc, cell, width - margin, cut, sizeof cut);
            DrawTextA(dc, cell, -1, &text, format);
            if (BoldText(Settings)) {
                OffsetRect(&text, 1, 0);
                DrawTextA(dc, cell, -1, &text, format);
            }
        }
        x += width;
    }
}

void DrawEntireRow(const DRAWITEMSTRUCT* item, const RowLook& look) {
    HDC dc = item->hDC;
    FillRect(dc, &item->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    RowCells fallback = {};
    RowCells* cells = DrawCellsBuffer != nullptr ? DrawCellsBuffer : &fallback;
    uint32_t colour = BarBlue;
    int ratio = BuildRowCells(cells, ListedLevel, static_cast<int32_t>(item->itemData), false, &colour);
    DrawBar(dc, item->rcItem, look.rowHeight, ratio, colour);

    HGDIOBJ previousFont = SelectObject(dc, look.font);
    COLORREF previousColour = SetTextColor(dc, RGB(0, 0, 0));
    int previousMode = SetBkMode(dc, TRANSPARENT);
    DrawTexts(dc, item->rcItem, look.averageCharWidth, cells);
    SetBkMode(dc, previousMode);
    SetTextColor(dc, previousColour);
    SelectObject(dc, previousFont);

    RECT mark = MarkRect(item);
    if (item->itemState & ODS_FOCUS) DrawFocusRect(dc, &mark);
    if (item->itemState & ODS_SELECTED) InvertRect(dc, &mark);
}

}  // namespace

BOOL DrawListRow(const DRAWITEMSTRUCT* item, const RowLook& look) {
    // An item number of -1 comes from an empty list box, which has no row to draw.
    if (item->itemID == static_cast<UINT>(-1)) return FALSE;
    RECT mark = MarkRect(item);
    switch (item->itemAction) {
    case ODA_DRAWENTIRE:
        DrawEntireRow(item, look);
        return TRUE;
    case ODA_SELECT:
        // Inverting twice restores the pixels, so the same call selects and deselects;
        // DrawFocusRect below works the same way.
        InvertRect(item->hDC, &mark);
        return TRUE;
    case ODA_FOCUS:
        DrawFocusRect(item->hDC, &mark);
        return TRUE;
    default:
        return FALSE;
    }
}
