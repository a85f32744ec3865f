// The value of every setting on a first run.
#include "settings/defaults.h"
#include "settings/font_text.h"
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>

namespace {

// One row of the table below. Row i is held against DwordSettings[i], so the order of the rows is
// part of what is tested.
struct Expected {
    const char* name;
    const char* subkey;
    int32_t value;
};

TEST(Defaults, EveryNumberInLoadOrder) {
    const Expected want[] = {
        {"Xpos", "Position", 0},      {"Ypos", "Position", 0},       {"Width", "Position", 630},
        {"Height", "Position", 374},  {"Sort", "Display", 2},        {"Icon", "Option", 1},
        {"AllDelFlag", "Option", 1},  {"DRVFlag", "Option", 1},      {"LzhDlt", "Option", 1},
        {"Flash", "Option", 1},       {"DspExt", "Display", 1},      {"DRVInf", "Option", 1},
        {"Bold", "Option", 0},        {"NTFScmp", "Option", 1},      {"CurClipCopy", "Option", 1},
        {"CutPathCopy", "Option", 1}, {"DspByte", "Display", 102},   {"ErrOut", "Display", 0},
        {"NameWidth", "Display", 14},  {"RecycleBin", "Option", 1},    {"KeepScans", "Option", 0},
        {"DspChange", "Display", 0},
    };
    // Fatal on purpose: the loop below indexes want up to DwordSettingCount, and a shorter table
    // would be read past its end.
    ASSERT_EQ(sizeof want / sizeof want[0], size_t{DwordSettingCount});
    SettingsRecord s;
    // A field that ApplyDefaults skips keeps 0x5A5A5A5A and fails. A zeroed record would hide a
    // skipped field whose default is 0, such as Xpos.
    std::memset(&s, 0x5A, sizeof s);
    ApplyDefaults(&s);
    for (int i = 0; i < DwordSettingCount; ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_STREQ(want[i].name, DwordSettings[i].name);
        EXPECT_STREQ(want[i].subkey, DwordSettings[i].subkey);
        EXPECT_EQ(want[i].value, DwordSettings[i].byDefault);
        // byDefault is what the table promises, this is what ApplyDefaults stored through the
        // member pointer.
        EXPECT_EQ(want[i].value, s.*DwordSettings[i].field);
    }
}

// Each name once, each field once: no setting is lost or written twice.
TEST(Defaults, FieldsAndNamesAreDistinct) {
    std::set<std::string> names;
    std::set<size_t> offsets;
    SettingsRecord s{};
    for (const DwordSetting& d : DwordSettings) {
        names.insert(d.name);
        // Member pointers have no operator<, so a set cannot hold them. The byte offset in the
        // record stands in: two rows with the same field give one offset.
        offsets.insert(reinterpret_cast<const char*>(&(s.*d.field)) - reinterpret_cast<const char*>(&s));
    }
    EXPECT_EQ(size_t{DwordSettingCount}, names.size());
    EXPECT_EQ(size_t{DwordSettingCount}, offsets.size());
}

TEST(Defaults, SaveOrder) {
    // The same names as in load order with one swap: NameWidth is saved before ErrOut but loaded
    // after it.
    const char* want[] = {"Xpos", "Ypos", "Width", "Height", "Sort", "Icon", "AllDelFlag",
                          "DRVFlag", "LzhDlt", "Flash", "DspExt", "DRVInf", "Bold", "NTFScmp",
                          "CurClipCopy", "CutPathCopy", "DspByte", "NameWidth", "ErrOut", "RecycleBin",
                          "KeepScans", "DspChange"};
    for (int i = 0; i < DwordSettingCount; ++i) {
        EXPECT_STREQ(want[i], DwordSaveOrder[i]);
        EXPECT_NE(nullptr, FindDwordSetting(DwordSaveOrder[i]));
    }
    // An unknown name gives null, which is what makes the check in the loop meaningful.
    EXPECT_EQ(nullptr, FindDwordSetting("Nothing"));
}

TEST(Defaults, TextsAndFont) {
    SettingsRecord s;
    std::memset(&s, 0x5A, sizeof s);
    ApplyDefaults(&s);
    EXPECT_STREQ("", s.ExeApl);
    EXPECT_STREQ("", s.WavName);
    EXPECT_STREQ("", s.LhaWork);
    char text[FontTextSize];
    FormatFontText(s.Font, text, sizeof text);
    // Formatting the default font record must reproduce the default text, so the two forms of the
    // same default cannot drift apart.
    EXPECT_STREQ(DefaultFontText, text);
    EXPECT_STREQ("ＭＳ Ｐゴシック", s.Font.lfFaceName);
}

}  // namespace
