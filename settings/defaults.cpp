#include "settings/defaults.h"
#include "settings/font_text.h"
#include <cstring>

// Option flags are inverted: 1 (the default of all but Bold) means off.
const DwordSetting DwordSettings[DwordSettingCount] = {
    {"Xpos", "Position", &SettingsRecord::Xpos, 0},
    {"Ypos", "Position", &SettingsRecord::Ypos, 0},
    {"Width", "Position", &SettingsRecord::Width, 630},
    {"Height", "Position", &SettingsRecord::Height, 374},
    {"Sort", "Display", &SettingsRecord::Sort, 2},
    {"Icon", "Option", &SettingsRecord::Icon, 1},
    {"AllDelFlag", "Option", &SettingsRecord::AllDelFlag, 1},
    {"DRVFlag", "Option", &SettingsRecord::DRVFlag, 1},
    {"LzhDlt", "Option", &SettingsRecord::LzhDlt, 1},
    {"Flash", "Option", &SettingsRecord::Flash, 1},
    {"DspExt", "Display", &SettingsRecord::DspExt, DirectoryMode},
    {"DRVInf", "Option", &SettingsRecord::DRVInf, 1},
    {"Bold", "Option", &SettingsRecord::Bold, 0},
    {"NTFScmp", "Option", &SettingsRecord::NTFScmp, 1},
    {"CurClipCopy", "Option", &SettingsRecord::CurClipCopy, 1},
    {"CutPathCopy", "Option", &SettingsRecord::CutPathCopy, 1},
    {"DspByte", "Display", &SettingsRecord::DspByte, UnitByte},
    {"ErrOut", "Display", &SettingsRecord::ErrOut, 0},
    {"NameWidth", "Display", &SettingsRecord::NameWidth, 14},
    // Read after the others: a store written before it existed keeps the permanent deletion.
    {"RecycleBin", "Option", &SettingsRecord::RecycleBin, 1},
    // Read after the others: a store written before they existed keeps its scans and
    // shows no change until asked.
    {"KeepScans", "Option", &SettingsRecord::KeepScans, 0},
    {"DspChange", "Display", &SettingsRecord::DspChange, 0},
};

const char* const DwordSaveOrder[DwordSettingCount] = {
    "Xpos", "Ypos", "Width", "Height", "Sort",
    "Icon", "AllDelFlag", "DRVFlag", "LzhDlt", "Flash",
    "DspExt", "DRVInf", "Bold", "NTFScmp", "CurClipCopy", "CutPathCopy",
    "DspByte", "NameWidth", "ErrOut", "RecycleBin", "KeepScans", "DspChange",
};

// Must stay equal, field by field, to what DefaultFontText parses to.
const LogFont DefaultFont = {-19, 0, 0, 0, 400, 0, 0, 0, 128, 3, 2, 1, 50, "ＭＳ Ｐゴシック"};

const DwordSetting* FindDwordSetting(const char* name) {
    for (const DwordSetting& s : DwordSettings)
        if (std::strcmp(s.name, name) == 0) return &s;
    return nullptr;
}

void ApplyDefaults(SettingsRecord* settings) {
    // Zeroing comes first: it empties the path texts, which have no row in the table.
    std::memset(settings, 0, sizeof *settings);
    for (const DwordSetting& s : DwordSettings) settings->*s.field = s.byDefault;
    settings->Font = DefaultFont;
}
