/*
 * Switches the change display, picks the scan to compare with and sorts by the change. The
 * commands set the shared setting and order flags first, then re-sort if needed, and last bring
 * the columns, toolbar and status up to date from the new state.
 */
#include "shell/win32/change_commands.h"
#include "shell/win32/app.h"
#include "shell/win32/command_state.h"
#include "shell/win32/growth_view.h"
#include "shell/win32/levels.h"
#include "shell/win32/picker.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "reports/win32/kept_scan_files.h"
#include "settings/settings.h"
#include "view/change_view.h"
#include <commdlg.h>
#include <string>

BOOL(WINAPI* OpenFileDialog)(OPENFILENAMEW* dialog) = GetOpenFileNameW;

namespace {

// The list shows the comparison: re-sorted when it is in the order of the change.
void RedisplayComparison(bool resort) {
    if (resort) ResortAndRedisplay();
    FinishViewCommand();
    InvalidateRect(MainList, nullptr, FALSE);
}

}  // namespace

void OnShowChange() {
    // Read before the setting changes: leaving the order of the change needs a new sort just as
    // entering it does.
    const bool wasByChange = IsGrowthCode(ListSortCode());
    Settings.DspChange = Settings.DspChange == 0 ? 1 : 0;
    FollowChangeSetting();
    UpdateChangeDisplayCheck();
    RedisplayComparison(wasByChange || IsGrowthCode(ListSortCode()));
}

void OnPickEarlier() {
    std::string root;
    if (!ScanRootToCompare(&root)) return;
    uint32_t error = 0;
    const TrueText folder = KeptScansFolder(false, &error);
    std::wstring initial(folder.begin(), folder.end());
    wchar_t file[PathBufferSize] = L"";
    static const wchar_t filter[] = L"CSV (*.csv)\0*.csv\0全ﾌｧｲﾙ(*.*)\0*.*\0";
    OPENFILENAMEW dialog =
        OpenDialogRecord(file, filter, initial.empty() ? nullptr : initial.c_str(), L"比較するスキャン");
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    // Nothing has been changed up to here, so a cancelled dialog keeps the present comparison and
    // setting.
    if (!RunFileDialog(OpenFileDialog, &dialog)) return;
    const TrueText picked(reinterpret_cast<const char16_t*>(file));
    const bool wasByChange = IsGrowthCode(ListSortCode());
    if (!ComparePicked(picked, root)) return;
    Settings.DspChange = 1;
    UpdateChangeDisplayCheck();
    RedisplayComparison(wasByChange || IsGrowthCode(ListSortCode()));
}

void SortByChange() {
    if (!ChangeColumnShown()) return;
    // From another order the first click gives descending; the next finds the list in this order
    // and turns it to ascending.
    ChangeOrderDescending = IsGrowthCode(ListSortCode()) ? !ChangeOrderDescending : true;
    ChangeOrderChosen = true;
    ResortAndRedisplay();
    FinishViewCommand();
}

// Only clears the flag: the caller re-sorts afterwards, as TakeSortKey does.
void LeaveChangeOrder() { ChangeOrderChosen = false; }

bool TurnChangeOrder(bool descending) {
    if (!IsGrowthCode(ListSortCode())) return false;
    if (ChangeOrderDescending != descending) {
        ChangeOrderDescending = descending;
        ResortAndRedisplay();
    }
    // True even when the direction was already right, so that TakeDirection leaves Settings.Sort
    // alone.
    return true;
}
