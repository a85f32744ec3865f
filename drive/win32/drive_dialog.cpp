/*
 * Runs the drive-information dialog, whose list is drawn by its owner. WM_INITDIALOG allocates one
 * entry per letter, queries the drives that exist and adds a row for each, holding only the
 * letter's index. Painting works from the stored entries, so it queries no drive again. The array
 * hangs on the dialog's DWLP_USER until WM_DESTROY frees it, whichever way the dialog ends.
 */
#include "drive/win32/drive_dialog.h"
#include "drive/drive_rows.h"
#include "res/dialogs/driveinfo_ids.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "view/win32/gauge.h"
#include <cstdio>
#include <cstring>

namespace {

enum { MinimumRowHeight = 16, PictureWidth = 24, PictureHeight = 12 };
const COLORREF GaugeGreen = RGB(0, 255, 0), GaugeFrame = RGB(0, 125, 0), PercentText = RGB(0, 75, 0);

// The module whose bitmap draws the drive types: the owner's, kept for the dialog shown.
HINSTANCE pictures = nullptr;

// Null before the array is stored, after a failed allocation and again after WM_DESTROY, so
// callers must check it.
DriveEntry* Entries(HWND dialog) { return reinterpret_cast<DriveEntry*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

BOOL OnInitDialog(HWND dialog, const DialogOwner& owner) {
    pictures = owner.instance;
    DriveEntry* entries =
        static_cast<DriveEntry*>(HeapAlloc(GetProcessHeap(), 0, DriveLetters * sizeof(DriveEntry)));
    if (!entries) {
        owner.ShowMessage(MSG_NOMEMORY, nullptr);
        EndDialog(dialog, 1);
        return TRUE;
    }
    // Stored before the first row is added, because drawing a row looks the array up here.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(entries));
    owner.Center(dialog);
    HWND list = GetDlgItem(dialog, IDC_DRIVELIST);
    for (int i = 0; i < DriveLetters; ++i) {
        char root[4];
        std::snprintf(root, sizeof root, "%c:\\", 'A' + i);
        entries[i].type = GetDriveTypeA(root);
        // The heap block is not zeroed, so a skipped entry has only its type set. No row carries
        // its index, so the rest is never read.
        if (!IsListedDriveType(entries[i].type)) continue;
        // An empty floppy or CD-ROM drive fails quietly instead of asking the user.
        UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
        QueryDriveEntry(i, entries[i].type, &entries[i]);
        SetErrorMode(previous);
        // The list keeps the index itself as the item's data instead of a string; OnDrawItem reads
        // it back from itemData.
        SendMessageA(list, LB_ADDSTRING, 0, static_cast<LPARAM>(i));
    }
    ShowWindow(dialog, SW_SHOW);
    return FALSE;
}

// Uses no entries, so it also works when the list asks for its row height before WM_INITDIALOG.
void OnMeasureItem(HWND dialog, MEASUREITEMSTRUCT* measure) {
    HDC dc = GetDC(dialog);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    ReleaseDC(dialog, dc);
    measure->itemHeight = tm.tmHeight < MinimumRowHeight ? static_cast<UINT>(MinimumRowHeight) : static_cast<UINT>(tm.tmHeight);
}

void DrawPicture(HDC dc, uint32_t type, int x, int y) {
    // The strip holds the pictures for types 2 to 6 side by side, each 24 pixels wide: type 3 is
    // copied from x = 24, type 6 from x = 96.
    if (type < 2 || type > 6) return;
    HBITMAP strip = LoadBitmapA(pictures, MAKEINTRESOURCEA(IDB_DRIVETYPES));
    if (!strip) return;  // a build without the images still lists the drives
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, strip);
    BitBlt(dc, x, y, PictureWidth, PictureHeight, memory, PictureWidth * (type - 2), 0, SRCCOPY);
    // The bitmap has to leave the memory DC before either is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(strip);
}

// Places the gauge in character columns 39 to 52, right of the row's text. With cw = 8 it starts
// 312 pixels from the left edge and is 104 wide. The entry must have a capacity, as the percentage
// divides by it.
void DrawGauge(HDC dc, const DriveEntry& e, int left, int top, int cw, int gh) {
    int percent = DriveGaugePercent(e);
    FillGauge(dc, percent, GaugeGreen, left + 39 * cw, top, 13 * cw, gh);
    RECT frame;
    SetRect(&frame, left + 39 * cw, top, left + 52 * cw, top + gh);
    HBRUSH brush = CreateSolidBrush(GaugeFrame);
    FrameRect(dc, &frame, brush);
    DeleteObject(brush);
    char text[8];
    FormatDrivePercent(percent, text);
    SetTextColor(dc, PercentText);
    TextOutA(dc, left + 43 * cw, top, text, static_cast<int>(std::strlen(text)));
    // Bold is made by drawing the same text again one pixel to the side.
    if (BoldText(Settings)) TextOutA(dc, left + 43 * cw + 1, top, text, static_cast<int>(std::strlen(text)));
}

void OnDrawItem(HWND dialog, const DRAWITEMSTRUCT* draw) {
    // Selection and focus changes draw nothing: the list shows no selection.
    if (draw->itemID == static_cast<UINT>(-1) || draw->itemAction != ODA_DRAWENTIRE) return;
    DriveEntry* entries = Entries(dialog);
    int i = static_cast<int>(draw->itemData);
    if (!entries || i < 0 || i >= DriveLetters) return;
    const DriveEntry& e = entries[i];
    HDC dc = draw->hDC;
    int left = draw->rcItem.left, top = draw->rcItem.top;
    FillRect(dc, &draw->rcItem, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    DrawPicture(dc, e.type, left, top + 2);

    TEXTMETRICA tm;
    // Measured before the fixed font is selected, so the gauge's columns and height follow the
    // font the DC arrives with.
    GetTextMetricsA(dc, &tm);
    int cw = tm.tmAveCharWidth, gh = tm.tmHeight - 2;
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
    SetTextColor(dc, RGB(0, 0, 0));
    // Lets the percentage drawn later lie over the gauge without a background box.
    SetBkMode(dc, TRANSPARENT);

    char row[DriveRowSize];
    FormatDriveRow(i, e, row);
    RECT r = draw->rcItem;
    // Leaves 3 pixels after the 24-pixel picture.
    r.left = left + 27;
    r.right = draw->rcItem.right + 1;
    DrawTextA(dc, row, -1, &r, DT_SINGLELINE | DT_VCENTER);
    if (BoldText(Settings)) {
        r.left = left + 26;
        r.right = draw->rcItem.right;
        DrawTextA(dc, row, -1, &r, DT_SINGLELINE | DT_VCENTER);
    }
    if (e.capacity != 0) DrawGauge(dc, e, left, top, cw, gh);
    SelectObject(dc, oldFont);
}

void OnDestroy(HWND dialog) {
    EndDialog(dialog, 1);
    DriveEntry* entries = Entries(dialog);
    if (entries) HeapFree(GetProcessHeap(), 0, entries);
    // Cleared after the free, so a late draw request finds null and returns instead of reading
    // released memory.
    SetWindowLongPtrA(dialog, DWLP_USER, 0);
}

}  // namespace

INT_PTR CALLBACK DriveInfoDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        return OnInitDialog(dialog, *OwnerOfDialog(lParam));
    case WM_MEASUREITEM:
        if (wParam != IDC_DRIVELIST) return FALSE;
        OnMeasureItem(dialog, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        if (wParam != IDC_DRIVELIST) return FALSE;
        OnDrawItem(dialog, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_COMMAND:
        // EndDialog only marks the dialog as ending; the entries stay valid until WM_DESTROY
        // arrives.
        if (LOWORD(wParam) == IDOK) EndDialog(dialog, 0);
        else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 1);
        else return FALSE;
        return TRUE;
    case WM_DESTROY:
        OnDestroy(dialog);
        return TRUE;
    }
    return FALSE;
}

INT_PTR ShowDriveInformation(const DialogOwner& owner) { return RunOwnedDialog(owner, IDD_DRIVEINFO, DriveInfoDialogProc); }
