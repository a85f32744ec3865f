#include "shell/win32/growth_view.h"
#include "shell/win32/app.h"
#include "shell/win32/host_shell.h"
#include "drive/drive_line.h"
#include "engine/earlier_figures.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "engine/win32/stale_files.h"
#include "engine/win32/win32_host.h"
#include "reports/csv_report.h"
#include "reports/growth.h"
#include "reports/win32/kept_scan_files.h"
#include "reports/win32/scan_time.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "shell/error_text.h"
#include "view/change_view.h"
#include "view/format.h"
#include "view/win32/columns.h"
#include "view/win32/list_fill.h"
#include <commctrl.h>
#include <cstring>
#include <new>

namespace {

std::string scanTime;      // of the scan in the tables, for its CSV
TrueText ownKeptFile;      // where that scan is kept: never its own earlier scan
Comparison shown;          // what the tables are compared with
TrueText comparedFile;
// An earlier scan the user picked holds for every scan of its root while it is there.
TrueText pickedFile;
std::string pickedRoot;
enum CompareState { NothingAsked, NothingToCompare, CannotCompare, Compared };
CompareState state = NothingAsked;

bool ScanListed() {
    return DirTab.count >= 2 && DirTab.rows[DirTab.count].name &&
           std::strcmp(DirTab.rows[DirTab.count].name, "\\TOTAL") == 0;
}

std::string Shown(const TrueText& path) {
    bool lossy = false;
    return TextOfTruePath(path, &lossy);
}

// The reason, the file and its line, then the system's error, as kestrel-report says them.
void TellRefused(const EarlierError& error, const TrueText& file) {
    std::string text = std::string(EarlierProblemText(error.problem)) + "  " + Shown(file);
    if (error.line > 0) text += "  " + std::to_string(error.line) + " 行目";
    if (error.systemError != 0) {
        char line[200];
        FormatErrorLine(line, sizeof line, error.systemError, SystemErrorText(error.systemError).c_str());
        text += std::string("\r\n") + line;
    }
    MessageBoxA(MainWindow, text.c_str(), nullptr, MB_ICONEXCLAMATION | MB_OK);
}

// The tables compared with file; false, the message shown, when it cannot be.
bool CompareWith(const TrueText& file) {
    Comparison next;
    EarlierError error = CompareWithEarlierFile(file, &next);
    if (error.problem != EarlierRead) {
        TellRefused(error, file);
        return false;
    }
    shown = std::move(next);
    comparedFile = file;
    state = Compared;
    return true;
}

void EndShownComparison() {
    EndComparison(&shown);
    comparedFile.clear();
    state = NothingAsked;
}

// The scan in the tables compared with the earlier scan of its root: the one the user
// picked, or else the newest kept before it.
void CompareListedScan() {
    EndShownComparison();
    std::string root;
    if (Settings.DspChange == 0 || !ScanListed() || !CsvRootPath(&root)) return;
    state = NothingToCompare;
    TrueText file;
    if (!pickedFile.empty() && pickedRoot == root && GetFileAttributesW(LongPathOf(pickedFile).c_str()) !=
                                                        INVALID_FILE_ATTRIBUTES)
        file = pickedFile;
    else
        file = FindEarlierKeptScan(root, ownKeptFile);
    if (!file.empty() && !CompareWith(file)) state = CannotCompare;
}

// Said beside the column, which Directory mode alone has.
std::string ComparisonText() {
    if (!DirectoryModeShown()) return "";
    switch (state) {
    case NothingAsked: return "";
    case NothingToCompare: return "比較するスキャンがありません";
    case CannotCompare: return "比較できません";
    case Compared: break;
    }
    char bytes[FormatBufferSize];
    FormatScaledSize(shown.vanishedBytes, bytes);
    return "比較: " + shown.time + "  消えたディレクトリ: " + std::to_string(shown.vanished.size()) + " (" + bytes + ")";
}

std::string FirstPartText() {
    // Wine counts the length in UTF-16 units, the A text can take two bytes for each.
    const int length = LOWORD(SendMessageA(StatusBar, SB_GETTEXTLENGTHA, 0, 0));
    std::string text(2 * length + 2, '\0');
    SendMessageA(StatusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(std::strlen(text.c_str()));
    return text;
}

// The drive line beside the comparison loses whole fields from its end, never half of one
// ("全容量" without its figure); what it was is kept for a wider bar.
std::string wholeFirstPart, cutFirstPart;

std::string FieldsThatFit(const std::string& text, int width) {
    std::string fitted = text;
    size_t gap;
    // Fields are parted by two blanks, and a blank is never the trail byte of a character.
    while (TextWidthIn(StatusBar, fitted) > width && (gap = fitted.rfind("  ")) != std::string::npos)
        fitted.resize(gap);
    return fitted;
}

void SetFirstPart(const std::string& whole, const std::string& fitted) {
    if (fitted != FirstPartText()) SendMessageA(StatusBar, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(fitted.c_str()));
    wholeFirstPart = fitted == whole ? "" : whole;
    cutFirstPart = fitted == whole ? "" : fitted;
}

}  // namespace

void NoteScanStart() {
    scanTime = ScanTimeNow();
    ownKeptFile.clear();
    EndShownComparison();
    ShowComparisonStatus();
}

void ListCompleteScan(const char* path) {
    CompareListedScan();
    if (IsGrowthCode(ListSortCode())) SortDirTable(*ShellRun.observer, ListSortCode());
    FillListTopLevel(MainList);
    ShowDriveStatus(path);
    SendMessageA(MainList, WM_RECALCCOLUMNS, 0, 0);
    ShowComparisonStatus();
    if (KeepEachScan(Settings)) ownKeptFile = KeepScan(*ShellRun.observer, scanTime);
}

void FollowChangeSetting() {
    if (Settings.DspChange == 0) {
        EndShownComparison();
    } else if (ScanListed()) {
        CompareListedScan();
    }
}

bool ScanRootToCompare(std::string* root) { return ScanListed() && CsvRootPath(root); }

bool ComparePicked(const TrueText& file, const std::string& root) {
    // A file that is refused leaves the comparison that was.
    if (!CompareWith(file)) return false;
    pickedFile = file;
    pickedRoot = root;
    return true;
}

void DescribeKeptScans(char* text, size_t size) {
    uint32_t files = 0;
    uint64_t bytes = 0;
    MeasureKeptScans(&files, &bytes);
    char taken[FormatBufferSize];
    FormatScaledSize(bytes, taken);
    lstrcpynA(text, ("保存中のスキャン: " + std::to_string(files) + " 件 (" + taken + ")").c_str(), static_cast<int>(size));
}

int TextWidthIn(HWND window, const std::string& text) {
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0)));
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    return size.cx;
}

void ShowComparisonStatus() {
    if (!StatusBar) return;
    const std::string text = ComparisonText();
    std::string first = FirstPartText();
    if (first == cutFirstPart) first = wholeFirstPart;
    RECT client = {0, 0, 0, 0};
    GetClientRect(StatusBar, &client);
    const int margin = 8 * GetSystemMetrics(SM_CXEDGE);
    if (text.empty()) {
        int edges[1] = {-1};
        SendMessageA(StatusBar, SB_SETPARTS, 1, reinterpret_cast<LPARAM>(edges));
        SetFirstPart(first, first);
        return;
    }
    int edges[2] = {client.right - (TextWidthIn(StatusBar, text) + margin), -1};
    if (edges[0] < client.right / 3) edges[0] = client.right / 3;
    SendMessageA(StatusBar, SB_SETPARTS, 2, reinterpret_cast<LPARAM>(edges));
    SetFirstPart(first, FieldsThatFit(first, edges[0] - margin));
    SendMessageA(StatusBar, SB_SETTEXTA, 1, reinterpret_cast<LPARAM>(text.c_str()));
}

bool GrowthReportShown() { return ChangeColumnShown() && state == Compared; }

bool GrowthReportText(std::string* text) {
    std::vector<GrowthRow> rows;
    const bool own = CopyOwnValues(Settings);
    TextSink sink = {text, [](void* context, const char* bytes, size_t n) {
                         static_cast<std::string*>(context)->append(bytes, n);
                         return true;
                     }};
    text->clear();
    bool made = false;
    try {
        made = ListGrowth(shown, own, &rows) && WriteGrowthPathReport(sink, rows, shown.root, own) == 0;
    } catch (const std::bad_alloc&) {
        made = false;
    }
    if (!made) ShowStringMessage(MSG_NOMEMORY, nullptr);
    return made;
}
