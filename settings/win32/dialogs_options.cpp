// The options dialog (ten inverted flags) and the display-settings dialog.
#include "settings/win32/dialogs.h"
#include "engine/sort.h"
#include "settings/settings.h"
#include "res/dialogs/settings_ids.h"

namespace {

// Ties a check box to its flag by pointer to member, so one loop can serve fields of different
// names.
struct OptionBox {
    int id;
    int32_t SettingsRecord::*flag;
};

// Both OnOptionsInit and OnOptionsOk walk this table, so a row added here is shown and stored
// without further code.
const OptionBox OptionBoxes[] = {
    {IDC_OPT_ICON, &SettingsRecord::Icon},       {IDC_OPT_FLASH, &SettingsRecord::Flash},
    {IDC_OPT_DRVFLAG, &SettingsRecord::DRVFlag}, {IDC_OPT_LZHDLT, &SettingsRecord::LzhDlt},
    {IDC_OPT_DRVINF, &SettingsRecord::DRVInf},   {IDC_OPT_ALLDEL, &SettingsRecord::AllDelFlag},
    {IDC_OPT_BOLD, &SettingsRecord::Bold},       {IDC_OPT_NTFSCMP, &SettingsRecord::NTFScmp},
    {IDC_OPT_CURCLIP, &SettingsRecord::CurClipCopy}, {IDC_OPT_CUTPATH, &SettingsRecord::CutPathCopy},
    {IDC_OPT_RECYCLE, &SettingsRecord::RecycleBin},
    {IDC_OPT_KEEPSCANS, &SettingsRecord::KeepScans},
};

// Flags are stored inverted: a ticked box is 0.
void OnOptionsInit(HWND dialog, const DialogOwner& owner) {
    owner.Center(dialog);
    for (const OptionBox& b : OptionBoxes)
        SendDlgItemMessageA(dialog, b.id, BM_SETCHECK, Settings.*b.flag == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    // Starts empty so that an owner without DescribeKeptScans clears the field instead of showing
    // stray bytes.
    char kept[256] = "";
    if (owner.DescribeKeptScans) owner.DescribeKeptScans(kept, sizeof kept);
    SetDlgItemTextA(dialog, IDC_OPT_KEPTSIZE, kept);
}

// Settings change only here, so Cancel leaves them as they were. The inversion of OnOptionsInit is
// undone: ticked stores 0, anything else 1.
void OnOptionsOk(HWND dialog) {
    for (const OptionBox& b : OptionBoxes)
        Settings.*b.flag = SendDlgItemMessageA(dialog, b.id, BM_GETCHECK, 0, 0) == BST_CHECKED ? 0 : 1;
    EndDialog(dialog, 1);
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }

// Maps each key button to its sort key, for showing and for reading back. CheckRadioButton also
// needs IDC_DSP_NAME and IDC_DSP_GAP to enclose these ids.
const struct {
    int id;
    int key;
} KeyButtons[] = {{IDC_DSP_NAME, KeyName}, {IDC_DSP_SIZE, KeySize}, {IDC_DSP_GAP, KeyGap}};

void OnDisplayInit(HWND dialog, const DialogOwner& owner) {
    owner.Center(dialog);
    // A sort code that is not a user one selects neither a key nor a direction; OK without a
    // choice then stores SortNameAscending.
    const int sort = Settings.Sort;
    if (IsUserSortCode(sort)) {
        for (const auto& b : KeyButtons)
            if (b.key == SortKeyOf(sort)) CheckRadioButton(dialog, IDC_DSP_NAME, IDC_DSP_GAP, b.id);
        CheckRadioButton(dialog, IDC_DSP_ASCENDING, IDC_DSP_DESCENDING,
                         SortIsDescending(sort) ? IDC_DSP_DESCENDING : IDC_DSP_ASCENDING);
    }
    // The button is found by offset, so the unit values and the button ids must run in the same
    // order without gaps: UnitByte + 1 selects IDC_DSP_BYTE + 1. A value outside the range selects
    // nothing.
    if (Settings.DspByte >= UnitByte && Settings.DspByte <= UnitMegaByte)
        CheckRadioButton(dialog, IDC_DSP_BYTE, IDC_DSP_MEGABYTE, IDC_DSP_BYTE + (Settings.DspByte - UnitByte));
    CheckRadioButton(dialog, IDC_DSP_DIRECTORY, IDC_DSP_EXTENSION,
                     Settings.DspExt == DirectoryMode ? IDC_DSP_DIRECTORY : IDC_DSP_EXTENSION);
}

void OnDisplayOk(HWND dialog) {
    // -1 means no key button found yet, so the first checked one wins.
    int key = -1;
    for (const auto& b : KeyButtons)
        if (key < 0 && Checked(dialog, b.id)) key = b.key;
    Settings.Sort = key < 0 ? SortNameAscending : SortCodeOf(key, !Checked(dialog, IDC_DSP_ASCENDING));

    // Reverses the offset of OnDisplayInit: the button at IDC_DSP_BYTE + 2 gives UnitByte + 2.
    // With no button checked, 0 is stored.
    int unit = 0;
    for (int i = 0; i < 3 && unit == 0; ++i)
        if (Checked(dialog, IDC_DSP_BYTE + i)) unit = UnitByte + i;
    Settings.DspByte = unit;

    // If neither button is checked, DspExt keeps its value.
    if (Checked(dialog, IDC_DSP_DIRECTORY))
        Settings.DspExt = DirectoryMode;
    else if (Checked(dialog, IDC_DSP_EXTENSION))
        Settings.DspExt = ExtensionMode;
    EndDialog(dialog, 1);
}

}  // namespace

INT_PTR CALLBACK OptionsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnOptionsInit(dialog, *OwnerOfDialog(lParam)); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) OnOptionsOk(dialog);
        else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK DisplayDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: OnDisplayInit(dialog, *OwnerOfDialog(lParam)); return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) OnDisplayOk(dialog);
        else if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY: EndDialog(dialog, 0); return TRUE;
    }
    return FALSE;
}
