// The main window's procedure: one function per message it answers.
#include "shell/win32/main_window.h"
#include "shell/win32/app.h"
#include "shell/win32/commands.h"
#include "shell/win32/ctl3d.h"
#include "shell/win32/errorlist.h"
#include "shell/win32/change_commands.h"
#include "shell/win32/growth_view.h"
#include "shell/win32/list_font.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/levels.h"
#include "shell/win32/main_list.h"
#include "shell/win32/screen_place.h"
#include "shell/win32/toolbar.h"
#include "shell/listing.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "settings/win32/registry.h"
#include "view/change_view.h"
#include "view/columns.h"
#include <commctrl.h>
#include <cstring>

// RegisterMainClass registers this name and CreateMainWindow creates the window by it, so both
// must go on using the one array.
const char MainClassName[] = "KestrelClass";

namespace {

// Owned here: WM_SETFONT does not hand the font to the header control, so OnDestroy deletes it.
HFONT headerFont;
// Set only once CreateTables has succeeded. A failed OnCreate also ends in OnDestroy, which must
// not destroy tables that were never made.
bool tablesCreated;

void CreateHeader(HWND window) {
    // HeaderTop must already be set by UpdateFontMetrics. The height 20 has to match the 20 that
    // function adds to get ListTop.
    HeaderBar = CreateWindowExA(0, "SysHeader32", "", WS_CHILD | WS_VISIBLE | WS_BORDER | HDS_BUTTONS,
                                0, HeaderTop, Settings.Width, 20, window,
                                reinterpret_cast<HMENU>(IDC_HEADER), AppInstance, nullptr);
    for (int i = 0; i < HeaderItemCount; ++i) {
        HDITEMA item;
        std::memset(&item, 0, sizeof item);
        // HDI_WIDTH is in the mask while cxy is still zero from the memset, so the items are
        // inserted with no width.
        item.mask = HDI_FORMAT | HDI_WIDTH | HDI_TEXT;
        // The bitwise or binds tighter than the conditional: the bar column gets HDF_RIGHT alone,
        // the others HDF_CENTER together with HDF_STRING.
        item.fmt = i == BarColumn ? HDF_RIGHT : HDF_CENTER | HDF_STRING;
        item.pszText = const_cast<char*>("");
        SendMessageA(HeaderBar, HDM_INSERTITEMA, i, reinterpret_cast<LPARAM>(&item));
    }
    LOGFONTA font;
    std::memset(&font, 0, sizeof font);
    // A positive height asks for a cell of 14 units rather than a character height, which fits
    // inside the 20-pixel header.
    font.lfHeight = 14;
    font.lfWeight = 450;
    font.lfCharSet = SHIFTJIS_CHARSET;
    font.lfOutPrecision = OUT_TT_PRECIS;
    font.lfPitchAndFamily = FF_MODERN | FIXED_PITCH;
    lstrcpyA(font.lfFaceName, "ＭＳ Ｐゴシック");
    headerFont = CreateFontIndirectA(&font);
    SendMessageA(HeaderBar, WM_SETFONT, reinterpret_cast<WPARAM>(headerFont), TRUE);
}

void CreateMainList(HWND window) {
    // An owner-drawn list of fixed row height asks for that height once, by WM_MEASUREITEM during
    // this call, so RowHeight must be known before it. Without LBS_HASSTRINGS the list keeps only
    // the value given for each row, not a text.
    MainList = CreateWindowExA(0, "listbox", "",
                               WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY |
                                   LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT | LBS_DISABLENOSCROLL,
                               0, ListTop, Settings.Width, Settings.Height - StatusHeight - ListTop, window,
                               reinterpret_cast<HMENU>(IDC_MAINLIST), AppInstance, nullptr);
}

// Returns false when the window must be destroyed.
bool OnCreate(HWND window) {
    MainWindow = window;
    DrawCellsBuffer = static_cast<RowCells*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(RowCells)));
    if (!DrawCellsBuffer) {
        ShowStringMessage(MSG_NOMEMORY, nullptr);
        return false;
    }
    if (!CreateListFont()) return false;
    ToolBar = CreateMainToolbar(window, CommandTable, CommandCount);
    UpdateToolbarChecks();
    StatusBar = CreateStatusWindowA(WS_CHILD | WS_VISIBLE | WS_BORDER, "", window, IDC_STATUSBAR);
    UpdateFontMetrics();
    CreateHeader(window);
    char directory[PathBufferSize] = "";
    GetCurrentDirectoryA(PathBufferSize, directory);
    BeginListing(directory);
    CreateMainList(window);
    if (CreateTables(&DirTab, &ExtTab) != 0) {
        ShowStringMessage(MSG_NOMEMORY, nullptr);
        return false;
    }
    tablesCreated = true;
    if (!StatusBar || !MainList) return false;
    InstallListSubclass(MainList);
    AbortFlag = false;
    DirTab.count = 0;
    ExtTab.count = 0;
    // The captions and the sort mark show before anything is scanned.
    SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
    UpdateErrorDisplayCheck();
    UpdateChangeDisplayCheck();
    SetCanGoUpObserver(ShowCommandStates);
    StartCommandStates(CommandTable, CommandCount);
    WNDCLASSA known;
    bool registered = GetClassInfoA(AppInstance, ErrorWindowClass, &known) || RegisterErrorWindowClass(AppInstance);
    if (!registered && !PreviousInstance) return false;
    CreateErrorWindow(AppInstance, RowHeight);
    return true;
}

void OnSize(LPARAM lParam) {
    int w = LOWORD(lParam), h = HIWORD(lParam);
    MoveWindow(ToolBar, 0, 0, w, HeaderTop, TRUE);
    MoveWindow(HeaderBar, 0, HeaderTop, w, ListTop - HeaderTop, TRUE);
    MoveWindow(MainList, 0, ListTop, w, h - StatusHeight - ListTop, TRUE);
    RECT r;
    GetWindowRect(StatusBar, &r);
    MoveWindow(StatusBar, 0, h - StatusHeight, w, r.bottom - r.top, TRUE);
    // The name column takes what the new width leaves it.
    if (MainList && HeaderBar) RefitColumns(MainColumns());
    ShowComparisonStatus();
}

// Minimised (an icon at -32000) or maximised, the window keeps its restored place for
// the settings, so that the next start opens it there.
void OnWindowPosChanged(HWND window, const WINDOWPOS* place) {
    RECT kept = {place->x, place->y, place->x + place->cx, place->y + place->cy};
    if (IsIconic(window) || IsZoomed(window)) kept = NormalPlace(window);
    // These four values are only kept in memory here; SaveSettings stores them later, and
    // CenterDialog reads them to find the middle of the window.
    Settings.Xpos = kept.left;
    Settings.Ypos = kept.top;
    Settings.Width = kept.right - kept.left;
    Settings.Height = kept.bottom - kept.top;
    if (ErrorWindow) FollowMainWindow();
}

// Small enough to leave room, large enough to show the whole toolbar, the header, one
// row with its scroll bar and the status bar.
void OnGetMinMaxInfo(HWND window, MINMAXINFO* limits) {
    // Windows sends this message before WM_CREATE, when there are no bars to measure yet; the
    // system's own limits then stand.
    if (!ToolBar || !StatusBar) return;
    int buttons = static_cast<int>(SendMessageA(ToolBar, TB_BUTTONCOUNT, 0, 0));
    RECT last = {0, 0, 0, 0};
    // The right edge of the last button gives the width the toolbar needs; without buttons the
    // rectangle stays zero.
    if (buttons > 0) SendMessageA(ToolBar, TB_GETITEMRECT, buttons - 1, reinterpret_cast<LPARAM>(&last));
    RECT client = {0, 0, last.right + 2 * GetSystemMetrics(SM_CXEDGE),
                   ListTop + RowHeight + 2 * GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYHSCROLL) +
                       StatusHeight};
    // Grows the client area by the frame, caption and menu (the TRUE). Left and top become
    // negative, so the size has to be taken as a difference.
    AdjustWindowRectEx(&client, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    limits->ptMinTrackSize.x = client.right - client.left;
    limits->ptMinTrackSize.y = client.bottom - client.top;
}

// Closing is refused when the exit command would be.
void OnClose(HWND window) {
    // Returning without DestroyWindow is enough to keep the window open, as MainWindowProc does
    // not pass WM_CLOSE on to DefWindowProcA.
    if (!CommandMayAct(CMD_EXIT)) return;
    DestroyWindow(window);
}

void OnDestroy() {
    SetCanGoUpObserver(nullptr);
    WinHelpA(MainWindow, HelpPath, HELP_QUIT, 0);
    SaveSettings();
    PostQuitMessage(0);
    if (ListFont) DeleteObject(ListFont);
    if (headerFont) DeleteObject(headerFont);
    ListFont = nullptr;
    headerFont = nullptr;
    if (DrawCellsBuffer) HeapFree(GetProcessHeap(), 0, DrawCellsBuffer);
    DrawCellsBuffer = nullptr;
    if (tablesCreated) DestroyTables(&DirTab, &ExtTab);
    tablesCreated = false;
    MainWindow = nullptr;
    MainList = nullptr;
    StatusBar = nullptr;
    ToolBar = nullptr;
    HeaderBar = nullptr;
}

// The session ends: stop any running work and keep the settings, whatever comes next.
void OnEndSession(HWND window, WPARAM ending) {
    // Zero means the session goes on after all, so nothing is stopped or saved.
    if (!ending) return;
    AbortFlag = true;
    // Saved now, because the process may be ended as soon as this message has been answered.
    SaveSettings();
    // A running scan is still on the call stack, so the window has to outlive it. RunMessageLoop
    // later finds QuitPending, posts the quit and destroys the window after its loop.
    if (ScanRunning) QuitPending = true;
    else DestroyWindow(window);
}

// The same key again flips the direction; from the order of the change, a key is taken
// in the stored direction.
void OnHeaderClick(int item) {
    int key = HeaderItemSortKey(item);
    if (key < 0 || ScanRunning || !RowsPresent()) return;
    if (key == KeyGrowth) {
        SortByChange();
        return;
    }
    const bool byChange = IsGrowthCode(ListSortCode());
    LeaveChangeOrder();
    bool descending = SortIsDescending(Settings.Sort);
    if (SortKeyOf(Settings.Sort) == key && !byChange) descending = !descending;
    Settings.Sort = SortCodeOf(key, descending);
    ResortAndRedisplay();
    FinishViewCommand();
}

void OnHeaderEndTrack(const NMHEADERA* header) {
    if (header->iItem < 0 || header->iItem >= ColumnCount || !header->pitem) return;
    if (header->pitem->mask & HDI_WIDTH) ColumnWidths[header->iItem] = header->pitem->cxy;
    ShowDraggedColumns(MainColumns());
    InvalidateRect(MainList, nullptr, TRUE);
    UpdateWindow(MainList);
}

void OnNotify(WPARAM wParam, LPARAM lParam) {
    const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
    if (wParam == IDC_HEADER) {
        const NMHEADERA* notice = reinterpret_cast<const NMHEADERA*>(lParam);
        // Both forms are accepted because the ANSI and wide structures differ only in their text
        // pointers, which are not read here.
        if (header->code == HDN_ENDTRACKA || header->code == HDN_ENDTRACKW) OnHeaderEndTrack(notice);
        else if (header->code == HDN_ITEMCLICKA || header->code == HDN_ITEMCLICKW) OnHeaderClick(notice->iItem);
        return;
    }
    if (header->code == TTN_NEEDTEXTA) {
        NMTTDISPINFOA* tip = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        // For a toolbar button idFrom is its command, so each tip is the string resource with the
        // same number as the command.
        LoadStringA(AppInstance, static_cast<UINT>(header->idFrom), tip->szText, sizeof tip->szText);
    } else if (header->code == TTN_NEEDTEXTW) {
        NMTTDISPINFOW* tip = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // The wide call counts characters, not bytes: szText holds 80, where sizeof would give
        // 160.
        LoadStringW(AppInstance, static_cast<UINT>(header->idFrom), tip->szText, 80);
    }
}

void OnKeyDown(WPARAM key) {
    if (key == VK_BACK) {
        UpByKeyboard();
    } else if (key == VK_TAB) {
        SetFocus(MainList);
    }
}

}  // namespace

// A case that returns has fully answered its message; one that breaks still goes to
// DefWindowProcA.
LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (OnCreate(window)) return 0;
        // Sends WM_DESTROY before it returns, so OnDestroy frees whatever OnCreate had made. The
        // -1 then makes CreateWindowExA return null.
        DestroyWindow(window);
        return -1;
    case WM_SIZE:
        OnSize(lParam);
        break;
    case WM_WINDOWPOSCHANGED:
        OnWindowPosChanged(window, reinterpret_cast<const WINDOWPOS*>(lParam));
        // Must not return here: DefWindowProcA answers this message by sending WM_SIZE, on which
        // OnSize depends.
        break;
    case WM_GETMINMAXINFO:
        OnGetMinMaxInfo(window, reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_ACTIVATE:
        if (wParam) SetFocus(MainList);
        // Not passed on, since DefWindowProcA would put the focus on the main window instead of
        // the list.
        return 0;
    case WM_CLOSE:
        OnClose(window);
        return 0;
    case WM_ENDSESSION:
        OnEndSession(window, wParam);
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SYSCOLORCHANGE:
        NotifyColorChange();
        return 0;
    case WM_MEASUREITEM: {
        MEASUREITEMSTRUCT* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        if (measure->CtlID != IDC_MAINLIST) return 0;
        measure->itemHeight = RowHeight;
        return 1;
    }
    case WM_DRAWITEM:
        DrawListRow(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), MainRowLook());
        break;
    case WM_NOTIFY:
        OnNotify(wParam, lParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        return 0;
    case WM_COMMAND:
        DispatchCommand(wParam, lParam);
        return 0;
    case WM_TIMER:
        if (wParam != FlashTimerId) break;
        // A Windows timer repeats until it is killed.
        KillTimer(window, FlashTimerId);   // one wake per flash
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

bool RegisterMainClass(HINSTANCE instance) {
    WNDCLASSA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(IDI_KESTREL));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // CreateMainWindow passes no menu of its own, so the window takes this one from the class.
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MENU);
    windowClass.lpszClassName = MainClassName;
    return RegisterClassA(&windowClass) != 0;
}
