// The settings in the real registry (each test program has its own prefix).
#include "settings/win32/registry.h"
#include "settings/defaults.h"
#include "settings/font_text.h"
#include "settings/settings.h"
#include "engine/state.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Deletes the children before the key itself, because RegDeleteKeyA refuses a key that still has
// subkeys.
void DeleteTree(HKEY parent, const char* name) {
    HKEY key;
    // A missing key is no error, so the tests can call this without knowing whether anything was
    // saved.
    if (RegOpenKeyExA(parent, name, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
    char child[256];
    DWORD size = sizeof child;
    // The index stays 0: once the first child is deleted, the next one moves into its place.
    // Counting up would skip every second child.
    while (RegEnumKeyExA(key, 0, child, &size, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS) {
        DeleteTree(key, child);
        // RegEnumKeyExA replaced size with the length of the name found, so it has to be the
        // buffer size again before the next call.
        size = sizeof child;
    }
    RegCloseKey(key);
    RegDeleteKeyA(parent, name);
}

// Callers use c_str() on the returned temporary, which is valid until the end of the full call
// expression.
std::string Sub(const char* subkey) { return std::string(SettingsKeyPath) + "\\" + subkey; }

// Stores whatever bytes, type and size it is given, bypassing the program's own write functions,
// which is how the tests make damaged values. It creates the subkey if needed.
void PutRaw(const char* subkey, const char* name, DWORD type, const void* data, DWORD size) {
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, Sub(subkey).c_str(), 0, nullptr, 0,
                                             KEY_ALL_ACCESS, nullptr, &key, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size));
    RegCloseKey(key);
}

std::string TempPath() {
    char temp[1024];
    // The result is the length without the terminator, 0 on failure, or the size needed when the
    // buffer is too small. The two checks below rule out the last two.
    DWORD n = GetTempPathA(sizeof temp, temp);
    EXPECT_GT(n, 0u);
    EXPECT_LT(n, sizeof temp);
    return std::string(temp, n);
}

// What a load from an empty registry should give. ApplyDefaults leaves the work directory empty
// and LoadSettings puts the temporary directory there, so the same is done here.
SettingsRecord Defaults() {
    SettingsRecord s;
    ApplyDefaults(&s);
    std::strcpy(s.LhaWork, TempPath().c_str());
    return s;
}

// A record in which every number differs from its default and from the others.
SettingsRecord Distinct() {
    SettingsRecord s;
    ApplyDefaults(&s);
    int32_t v = 1000;
    // Numbers the fields from 1000 in table order, so NameWidth, at index 18, gets 1018. Two
    // values that changed places would be noticed.
    for (const DwordSetting& d : DwordSettings) s.*d.field = v++;
    // Bold and Icon get the flag values opposite to their defaults. The negative Xpos below checks
    // that the sign survives a DWORD.
    s.Bold = 1;
    s.Icon = 0;
    s.Xpos = -40;
    // The second byte of 表 is the code of a backslash, so this path fails if text is handled byte
    // by byte.
    std::strcpy(s.ExeApl, "C:\\表示\\filer.exe");
    std::strcpy(s.WavName, "C:\\sounds\\end.wav");
    std::strcpy(s.LhaWork, "C:\\work");
    // The face name holds a double-byte character and a space, although spaces also separate the
    // numbers in the font text.
    s.Font = LogFont{-12, 1, 2, 3, 700, 1, 1, 0, 0, 4, 5, 6, 7, "表示 Font"};
    return s;
}

void ExpectSameSettings(const SettingsRecord& want, const SettingsRecord& got) {
    for (const DwordSetting& d : DwordSettings) EXPECT_EQ(want.*d.field, got.*d.field) << d.name;
    EXPECT_STREQ(want.ExeApl, got.ExeApl);
    EXPECT_STREQ(want.WavName, got.WavName);
    EXPECT_STREQ(want.LhaWork, got.LhaWork);
    // The fonts are compared as text first, because that gives a readable failure; the byte
    // comparison at the end is the strict one.
    char a[FontTextSize], b[FontTextSize];
    FormatFontText(want.Font, a, sizeof a);
    FormatFontText(got.Font, b, sizeof b);
    EXPECT_STREQ(a, b);
    // Covers the bytes behind the face name's terminator as well, so a loaded font must have the
    // rest of lfFaceName cleared.
    EXPECT_EQ(0, std::memcmp(&want.Font, &got.Font, sizeof want.Font));
}

class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before the test as well as after it, in case an earlier run was cut off and left
        // values behind.
        DeleteTree(HKEY_CURRENT_USER, SettingsKeyPath);
        // Any field that LoadSettings forgets keeps this pattern and shows up in the comparison.
        std::memset(&Settings, 0x5A, sizeof Settings);
    }
    void TearDown() override { DeleteTree(HKEY_CURRENT_USER, SettingsKeyPath); }
};

TEST_F(Registry, FirstRunGivesEveryDefault) {
    // LoadSettings also resets the level and the path. Both get other values first, so that 1 and
    // an empty path afterwards are its work.
    SetCurrentLevel(7);
    SetCurrentPath("C:\\old\\", CurrentTruePath);
    LoadSettings();
    ExpectSameSettings(Defaults(), Settings);
    EXPECT_EQ(1, CurrentLevel);
    EXPECT_STREQ("", CurrentPath);
    EXPECT_STREQ("ＭＳ Ｐゴシック", Settings.Font.lfFaceName);
    // Loading alone writes nothing.
    HKEY key;
    EXPECT_NE(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, KEY_READ, &key));
}

TEST_F(Registry, SecondLoadReadsBackWhatWasSaved) {
    const SettingsRecord saved = Distinct();
    Settings = saved;
    SaveSettings();
    // Wipes the record between saving and loading, so the values compared can have come from the
    // registry alone.
    std::memset(&Settings, 0x5A, sizeof Settings);
    LoadSettings();
    ExpectSameSettings(saved, Settings);
}

// A store written before the Recycle Bin option existed keeps the permanent deletion.
TEST_F(Registry, AnOlderStoreWithoutTheRecycleBinValueReadsItAsOff) {
    Settings = Distinct();
    // Both flags are saved as 0, the opposite of their default 1. After the load the deleted one
    // must be 1 and the other still 0.
    Settings.RecycleBin = 0;
    Settings.AllDelFlag = 0;
    SaveSettings();
    HKEY option;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, Sub("Option").c_str(), 0, KEY_ALL_ACCESS, &option));
    ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueA(option, "RecycleBin"));
    RegCloseKey(option);
    // Settings still holds RecycleBin as 0 from before, so the load has to replace it with the
    // default, not just leave the field alone.
    LoadSettings();
    EXPECT_EQ(1, Settings.RecycleBin);
    EXPECT_EQ(0, Settings.AllDelFlag);   // the others as they were stored
}

// A store written before the kept scans existed keeps each scan from then on and shows
// the window as it was: no change column until asked.
TEST_F(Registry, AnOlderStoreReadsTheNewValuesAtTheirDefaults) {
    Settings = Distinct();
    SaveSettings();
    for (const char* name : {"KeepScans", "DspChange"}) {
        // The two values live in different subkeys, KeepScans in Option and DspChange in Display,
        // so the table is asked for the place.
        const DwordSetting* setting = FindDwordSetting(name);
        HKEY sub;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, Sub(setting->subkey).c_str(), 0, KEY_ALL_ACCESS, &sub));
        ASSERT_EQ(ERROR_SUCCESS, RegDeleteValueA(sub, name));
        RegCloseKey(sub);
    }
    LoadSettings();
    // Distinct gave these two 1020 and 1021, so 0 can be the default and nothing else.
    EXPECT_EQ(0, Settings.KeepScans);
    EXPECT_EQ(0, Settings.DspChange);
    EXPECT_EQ(Distinct().ErrOut, Settings.ErrOut);   // the others as they were stored
}

// Name, type and size of every value of a subkey.
struct StoredValue {
    std::string name;
    DWORD type;
    // In bytes; for text this includes the terminator.
    DWORD size;
};

// Returns an empty list, and leaves keyClass as it was, when the subkey does not exist.
std::vector<StoredValue> Values(const char* subkey, std::string* keyClass) {
    std::vector<StoredValue> out;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, Sub(subkey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    char cls[64] = "";
    DWORD clsSize = sizeof cls;
    RegQueryInfoKeyA(key, cls, &clsSize, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    *keyClass = cls;
    // Here the index does count up, unlike in DeleteTree, because nothing is removed during the
    // walk.
    for (DWORD i = 0;; ++i) {
        char name[256];
        // Declared inside the loop because RegEnumValueA overwrites nameSize with the length of
        // the name; each pass needs the full buffer size again.
        DWORD nameSize = sizeof name, type = 0, size = 0;
        // With a null data pointer the call reports just the size of the value. The end of the
        // list comes as an error code and leaves the loop.
        if (RegEnumValueA(key, i, name, &nameSize, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
        out.push_back({name, type, size});
    }
    RegCloseKey(key);
    return out;
}

TEST_F(Registry, SaveWritesEveryValue) {
    Settings = Distinct();
    SaveSettings();
    // Texts are stored with their terminator, so "C:\\work" takes 8 bytes.
    const DWORD exe = static_cast<DWORD>(std::strlen(Settings.ExeApl) + 1);
    const DWORD wav = static_cast<DWORD>(std::strlen(Settings.WavName) + 1);
    const DWORD lha = static_cast<DWORD>(std::strlen(Settings.LhaWork) + 1);
    char font[FontTextSize];
    FormatFontText(Settings.Font, font, sizeof font);
    const DWORD fontSize = static_cast<DWORD>(std::strlen(font) + 1);

    struct Subkey {
        const char* name;
        std::vector<StoredValue> want;
    };
    const Subkey subkeys[] = {
        {"Position", {{"Xpos", REG_DWORD, 4}, {"Ypos", REG_DWORD, 4}, {"Width", REG_DWORD, 4},
                      {"Height", REG_DWORD, 4}}},
        {"Display", {{"Sort", REG_DWORD, 4}, {"DspExt", REG_DWORD, 4}, {"DspByte", REG_DWORD, 4},
                     {"NameWidth", REG_DWORD, 4}, {"ErrOut", REG_DWORD, 4}, {"DspChange", REG_DWORD, 4},
                     {"Font", REG_SZ, fontSize}}},
        {"Option", {{"Icon", REG_DWORD, 4}, {"AllDelFlag", REG_DWORD, 4}, {"DRVFlag", REG_DWORD, 4},
                    {"LzhDlt", REG_DWORD, 4}, {"Flash", REG_DWORD, 4}, {"DRVInf", REG_DWORD, 4},
                    {"Bold", REG_DWORD, 4}, {"NTFScmp", REG_DWORD, 4}, {"CurClipCopy", REG_DWORD, 4},
                    {"CutPathCopy", REG_DWORD, 4}, {"RecycleBin", REG_DWORD, 4}, {"KeepScans", REG_DWORD, 4},
                    {"ExeApl", REG_SZ, exe}, {"WavName", REG_SZ, wav}, {"LhaWork", REG_SZ, lha}}},
    };
    size_t total = 0;
    for (const Subkey& s : subkeys) {
        SCOPED_TRACE(s.name);
        std::string keyClass;
        std::vector<StoredValue> got = Values(s.name, &keyClass);
        // This is the class string of the key itself, not a value type, although it is spelled
        // like one.
        EXPECT_EQ("REG_SZ", keyClass);
        // The registry lists values by name, not in the order written.
        EXPECT_EQ(s.want.size(), got.size());
        for (const StoredValue& w : s.want) {
            auto g = std::find_if(got.begin(), got.end(), [&](const StoredValue& v) { return v.name == w.name; });
            // Fatal, because g is dereferenced in the next lines.
            ASSERT_NE(got.end(), g) << w.name;
            EXPECT_EQ(w.type, g->type) << w.name;
            EXPECT_EQ(w.size, g->size) << w.name;
        }
        total += got.size();
    }
    // 22 numbers and 4 texts: 4 values in Position, 7 in Display and 15 in Option.
    EXPECT_EQ(26u, total);
    EXPECT_EQ(Distinct().NameWidth, ReadDwordValue(HKEY_CURRENT_USER, Sub("Display").c_str(), "NameWidth", -1))
        << "NameWidth is saved unchanged";
}

// What a damaged value reads as. Each case starts from an empty key.
struct DamagedCase {
    const char* what;
    const char* subkey;
    const char* name;
    DWORD type;
    // A std::string with an explicit length, as the data may contain zero bytes or lack a
    // terminator.
    std::string data;                   // the raw bytes stored
    // A plain function pointer, so the checks have to be lambdas without captures.
    void (*check)(const SettingsRecord& s);
};

// Copies the number as it lies in memory, the way a REG_DWORD is stored here. The explicit length
// keeps zero bytes: Bytes(0) is four of them, not an empty string.
std::string Bytes(DWORD v) { return std::string(reinterpret_cast<const char*>(&v), 4); }

TEST_F(Registry, DamagedValuesReadAsTheirDefaultWithoutOverrun) {
    const std::string temp = TempPath();
    // Static, since a lambda without captures can still reach a static variable but not the local
    // temp.
    static std::string tempPath;
    tempPath = temp;
    // A number is accepted as a REG_DWORD of four bytes, whatever its value. A text must be REG_SZ
    // and fit into 1024 bytes with its terminator: 1023 characters load, 1024 give the default
    // even if stored without one. The data is chosen to differ from the default, so a partial read
    // shows: the two-byte 0x67 would read as 103, not 102.
    const DamagedCase cases[] = {
        {"number as text", "Position", "Width", REG_SZ, std::string("900\0", 4),
         [](const SettingsRecord& s) { EXPECT_EQ(630, s.Width); }},
        {"number as binary", "Display", "Sort", REG_BINARY, Bytes(5),
         [](const SettingsRecord& s) { EXPECT_EQ(2, s.Sort); }},
        {"number of two bytes", "Display", "DspByte", REG_DWORD, std::string("\x67\x00", 2),
         [](const SettingsRecord& s) { EXPECT_EQ(102, s.DspByte); }},
        {"number of eight bytes", "Display", "DspExt", REG_DWORD, Bytes(0) + Bytes(0),
         [](const SettingsRecord& s) { EXPECT_EQ(1, s.DspExt); }},
        {"number as QWORD", "Option", "Bold", REG_QWORD, Bytes(1) + Bytes(0),
         [](const SettingsRecord& s) { EXPECT_EQ(0, s.Bold); }},
        // Flags outside 0 and 1 stay as they are: the readers test them each their own way.
        {"flag holding 7", "Option", "NTFScmp", REG_DWORD, Bytes(7),
         [](const SettingsRecord& s) { EXPECT_EQ(7, s.NTFScmp); }},
        {"flag holding -1", "Option", "Icon", REG_DWORD, Bytes(0xFFFFFFFFu),
         [](const SettingsRecord& s) { EXPECT_EQ(-1, s.Icon); }},
        {"text as number", "Option", "ExeApl", REG_DWORD, Bytes(0x41414141),
         [](const SettingsRecord& s) { EXPECT_STREQ("", s.ExeApl); }},
        {"text as binary", "Option", "WavName", REG_BINARY, "C:\\a.wav",
         [](const SettingsRecord& s) { EXPECT_STREQ("", s.WavName); }},
        {"text without terminator", "Option", "ExeApl", REG_SZ, "C:\\filer.exe",
         [](const SettingsRecord& s) { EXPECT_STREQ("C:\\filer.exe", s.ExeApl); }},
        {"text of 1023 bytes", "Option", "ExeApl", REG_SZ, std::string(1023, 'e') + '\0',
         [](const SettingsRecord& s) { EXPECT_EQ(std::string(1023, 'e'), s.ExeApl); }},
        {"text of 1024 bytes without terminator", "Option", "WavName", REG_SZ, std::string(1024, 'w'),
         [](const SettingsRecord& s) { EXPECT_STREQ("", s.WavName); }},
        {"text of 1024 bytes", "Option", "WavName", REG_SZ, std::string(1024, 'w') + '\0',
         [](const SettingsRecord& s) { EXPECT_STREQ("", s.WavName); }},
        {"text of 3000 bytes", "Option", "LhaWork", REG_SZ, std::string(3000, 'l') + '\0',
         [](const SettingsRecord& s) { EXPECT_EQ(tempPath, s.LhaWork); }},
        {"work directory as number", "Option", "LhaWork", REG_DWORD, Bytes(3),
         [](const SettingsRecord& s) { EXPECT_EQ(tempPath, s.LhaWork); }},
        {"font as number", "Display", "Font", REG_DWORD, Bytes(12),
         [](const SettingsRecord& s) { EXPECT_EQ(0, std::memcmp(&DefaultFont, &s.Font, sizeof s.Font)); }},
        {"font face only", "Display", "Font", REG_SZ, std::string("Arial,\0", 7),
         [](const SettingsRecord& s) {
             EXPECT_STREQ("Arial", s.Font.lfFaceName);
             // With no numbers behind the comma each font member takes its default.
             EXPECT_EQ(-19, s.Font.lfHeight);
             EXPECT_EQ(128, s.Font.lfCharSet);
         }},
        {"font without comma", "Display", "Font", REG_SZ, std::string(1000, 'F') + '\0',
         [](const SettingsRecord& s) {
             // The face name field has 32 bytes, so 31 characters remain before the terminator.
             EXPECT_EQ(std::string(31, 'F'), s.Font.lfFaceName);
             EXPECT_EQ(-19, s.Font.lfHeight);
         }},
        {"font numbers out of range", "Display", "Font", REG_SZ,
         std::string("Arial,-12 0 0 0 700 300 0 0 70000 1 2 3 4\0", 42),
         [](const SettingsRecord& s) {
             EXPECT_EQ(-12, s.Font.lfHeight);
             EXPECT_EQ(700, s.Font.lfWeight);
             // 300 does not fit a byte. It is replaced by the default 0, not reduced to 44, and
             // the numbers behind it keep their places: the last one still arrives as 4.
             EXPECT_EQ(0, s.Font.lfItalic);
             EXPECT_EQ(128, s.Font.lfCharSet);
             EXPECT_EQ(4, s.Font.lfPitchAndFamily);
         }},
        {"font byte of 256", "Display", "Font", REG_SZ, std::string("Arial,-12 0 0 0 700 0 0 0 256 1 2 256 4\0", 40),
         [](const SettingsRecord& s) {
             // 256 is the first number too large for a byte. Cutting it down would give 0; the
             // defaults are 128 here and 1 for the quality.
             EXPECT_EQ(128, s.Font.lfCharSet);
             EXPECT_EQ(1, s.Font.lfQuality);
             EXPECT_EQ(4, s.Font.lfPitchAndFamily);
         }},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the value of the previous case, so each load sees a single damaged value and
        // nothing else.
        DeleteTree(HKEY_CURRENT_USER, SettingsKeyPath);
        PutRaw(c.subkey, c.name, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
        std::memset(&Settings, 0x5A, sizeof Settings);
        LoadSettings();
        c.check(Settings);
        // Checked for all three texts whichever value was damaged, as an overrun could land in a
        // neighbouring field.
        for (const char* text : {Settings.ExeApl, Settings.WavName, Settings.LhaWork})
            EXPECT_NE(nullptr, std::memchr(text, '\0', PathBufferSize));
        // Holds even for a face name that was cut to fill the field.
        EXPECT_EQ('\0', Settings.Font.lfFaceName[31]);
    }
}

// Without a temporary directory the work directory is still read, and empty when absent.
TEST_F(Registry, WorkDirectoryWithoutTemporaryDirectory) {
    // 1103 characters, more than the 1024-byte buffers take.
    const std::string longTemp = "C:\\" + std::string(1100, 't');
    char oldTmp[1024] = "", oldTemp[1024] = "";
    GetEnvironmentVariableA("TMP", oldTmp, sizeof oldTmp);
    GetEnvironmentVariableA("TEMP", oldTemp, sizeof oldTemp);
    // Both variables are changed, because GetTempPathA falls back to TEMP when TMP is not set.
    SetEnvironmentVariableA("TMP", longTemp.c_str());
    SetEnvironmentVariableA("TEMP", longTemp.c_str());
    char probe[1024];
    // Records whether the long path really fails to fit. The verdict waits until the environment
    // is restored, since a fatal check here would leave the long paths in place for later tests.
    DWORD n = GetTempPathA(sizeof probe, probe);

    LoadSettings();
    // Copied, because the second load overwrites Settings.LhaWork.
    std::string absent = Settings.LhaWork;
    PutRaw("Option", "LhaWork", REG_SZ, "C:\\work", 8);
    LoadSettings();
    std::string stored = Settings.LhaWork;

    // Null removes the variable, so one that was not set before is not left behind as an empty
    // one.
    SetEnvironmentVariableA("TMP", oldTmp[0] ? oldTmp : nullptr);
    SetEnvironmentVariableA("TEMP", oldTemp[0] ? oldTemp : nullptr);
    ASSERT_TRUE(n == 0 || n >= sizeof probe) << "the temporary directory should not fit";
    EXPECT_EQ("", absent);
    EXPECT_EQ("C:\\work", stored);
}

TEST_F(Registry, ValueFunctionsOnMissingKeys) {
    // A null parent key gives the default passed in, just like a missing subkey.
    EXPECT_EQ(42, ReadDwordValue(nullptr, "Display", "Sort", 42));
    EXPECT_EQ(42, ReadDwordValue(HKEY_CURRENT_USER, Sub("Nothing").c_str(), "Sort", 42));
    char buffer[16];
    ReadStringValue(HKEY_CURRENT_USER, Sub("Nothing").c_str(), "X", "a default longer than sixteen",
                    buffer, sizeof buffer);
    // The default is cut to the buffer as well: 15 characters and the terminator fill the 16
    // bytes.
    EXPECT_STREQ("a default longe", buffer);
    // SetUp has deleted the whole tree, so the write has to create the Option key by itself.
    WriteStringValue(HKEY_CURRENT_USER, Sub("Option").c_str(), "ExeApl", "C:\\x.exe");
    ReadStringValue(HKEY_CURRENT_USER, Sub("Option").c_str(), "ExeApl", "", buffer, sizeof buffer);
    EXPECT_STREQ("C:\\x.exe", buffer);
    WriteDwordValue(HKEY_CURRENT_USER, Sub("Option").c_str(), "Bold", -5);
    // The fallback differs from -5, so a write that did not arrive would read as 0.
    EXPECT_EQ(-5, ReadDwordValue(HKEY_CURRENT_USER, Sub("Option").c_str(), "Bold", 0));
}

}  // namespace
