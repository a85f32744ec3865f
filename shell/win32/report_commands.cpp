#include "shell/win32/report_commands.h"
#include "settings/settings.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/app.h"
#include "shell/win32/command_state.h"
#include "shell/win32/growth_view.h"
#include "shell/win32/levels.h"
#include "shell/listing.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "reports/report_text.h"
#include "reports/win32/clipboard.h"
#include "res/resource.h"
#include "view/row_text.h"
#include "view/win32/list_fill.h"
#include "drive/drive_line.h"

namespace {

// An all-directories report is re-sorting the table and draining messages: a second one
// must not start from its drains. While a scan runs the command table holds them off.
bool reportRunning = false;

bool ReportsMayRun() { return !reportRunning; }

// Orders the table for the report (the sort request) and shows its top level, as the
// report will read it.
void PrepareAllDirectories(int request) {
    EnableWindow(MainWindow, FALSE);
    SendMessageA(MainList, WM_SETREDRAW, FALSE, 0);
    UpdateErrorDisplayCheck();
    SendMessageA(MainList, LB_RESETCONTENT, 0, 0);
    ShowTop();
    SetCommandState(true);
    SortDirTable(*ShellRun.observer, request);
    ShowDriveStatus(CurrentPath);
    SetCommandState(false);
    OpenIcon(MainWindow);
    FillListTopLevel(MainList);
    SendMessageA(MainList, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(MainList, nullptr, FALSE);
    SetWindowTextA(MainWindow, CurrentPath);
}

// The report in its own order, then the list back in the user's.
void CopyAllDirectories(ReportKind kind) {
    // Without a finished scan there is nothing to re-sort: an aborted table must not be
    // listed, and ScanRoot may still be empty.
    if (!HasFinishedScan()) {
        HandOverReport(MainWindow, kind);
        return;
    }
    reportRunning = true;
    // With the 増減 column shown, the full-path report is what grew, in path order first.
    std::string growth;
    const bool byGrowth = kind == FullPathReport && GrowthReportShown();
    PrepareAllDirectories(byGrowth ? static_cast<int>(PathOrder) : ReportSortRequest(kind));
    if (byGrowth && GrowthReportText(&growth)) HandOverReportText(MainWindow, growth);
    else if (!byGrowth) HandOverReport(MainWindow, kind);
    ResortAndRedisplay();
    EnableWindow(MainWindow, TRUE);
    reportRunning = false;
}

}  // namespace

void OnCopyFullPath() {
    if (!ReportsMayRun()) return;
    if (!DirectoryModeShown()) {
        HandOverReport(MainWindow, FullPathReport);
        return;
    }
    CopyAllDirectories(FullPathReport);
}

void OnCopyTree() {
    if (!ReportsMayRun()) return;
    if (!DirectoryModeShown()) {
        ShowStringMessage(MSG_DIRMODEFIRST, nullptr);
        return;
    }
    CopyAllDirectories(TreeReport);
}

void OnCopyCurrent() {
    if (!ReportsMayRun()) return;
    HandOverReport(MainWindow, LevelReport);
}
