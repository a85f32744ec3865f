/*
 * Loads the program's settings from the current user's registry key and writes them back.
 * LoadSettings applies the defaults first, then reads each value through helpers that fall back to
 * a default when a key or value is absent or has the wrong type, so it completes even without a
 * root key. SaveSettings creates the keys it needs and writes the same global Settings record
 * back. Numbers go through a table of fields, while the paths and the font are handled one by one
 * as text.
 */
#include "settings/win32/registry.h"
#include "settings/defaults.h"
#include "settings/font_text.h"
#include "settings/settings.h"
#include "engine/state.h"
#include <cstring>
#include <initializer_list>

const char SettingsKeyPath[] = "Software\\Quillon\\Kestrel";

namespace {

// This is the class name given to a newly created key, not the type of a value.
const char KeyClass[] = "REG_SZ";

// A null key yields null, which lets LoadSettings pass on a root that failed to open and still get
// defaults.
HKEY OpenSubkey(HKEY key, const char* subkey) {
    HKEY sub = nullptr;
    if (!key || RegOpenKeyExA(key, subkey, 0, KEY_ALL_ACCESS, &sub) != ERROR_SUCCESS) return nullptr;
    return sub;
}

// Opens the key if it already exists, so saving again keeps what is there.
HKEY CreateSubkey(HKEY key, const char* subkey) {
    HKEY sub = nullptr;
    DWORD disposition = 0;
    if (!key || RegCreateKeyExA(key, subkey, 0, const_cast<char*>(KeyClass), REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &sub, &disposition) != ERROR_SUCCESS)
        return nullptr;
    return sub;
}

// Cuts text to fit and terminates it: with size 4, "abcdef" becomes "abc". A size of 0 writes
// nothing.
void CopyText(char* buffer, DWORD size, const char* text) {
    if (size == 0) return;
    size_t n = std::strlen(text);
    if (n >= size) n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
}

// The value as a terminated text of at most size - 1 bytes; false for anything else.
bool QueryText(HKEY sub, const char* name, char* buffer, DWORD size) {
    // got goes in as the buffer's capacity and comes back as the number of bytes stored.
    DWORD type = 0, got = size;
    if (RegQueryValueExA(sub, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &got) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ || got > size) return false;
    // The registry may hold a string without its terminator. Three bytes "abc" in a buffer of 8
    // pass this line and get a zero at index 3 below.
    if (got > 0 && std::memchr(buffer, '\0', got)) return true;
    if (got >= size) return false;   // no room left for the terminator: too long
    buffer[got] = '\0';
    return true;
}

}  // namespace

int32_t ReadDwordValue(HKEY key, const char* subkey, const char* name, int32_t byDefault) {
    HKEY sub = OpenSubkey(key, subkey);
    if (!sub) return byDefault;
    DWORD value = static_cast<DWORD>(byDefault), type = 0, size = sizeof value;
    LONG rc = RegQueryValueExA(sub, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(sub);
    // Anything but a full REG_DWORD counts as absent.
    if (rc != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return byDefault;
    return static_cast<int32_t>(value);
}

void ReadStringValue(HKEY key, const char* subkey, const char* name, const char* byDefault,
                     char* buffer, DWORD size) {
    HKEY sub = OpenSubkey(key, subkey);
    bool read = sub && QueryText(sub, name, buffer, size);
    if (sub) RegCloseKey(sub);
    // A failed query may have left bytes in the buffer, so the default overwrites it from the
    // start.
    if (!read) CopyText(buffer, size, byDefault);
}

void WriteDwordValue(HKEY key, const char* subkey, const char* name, int32_t value) {
    HKEY sub = CreateSubkey(key, subkey);
    if (!sub) return;
    DWORD data = static_cast<DWORD>(value);
    RegSetValueExA(sub, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
    RegCloseKey(sub);
}

void WriteStringValue(HKEY key, const char* subkey, const char* name, const char* text) {
    HKEY sub = CreateSubkey(key, subkey);
    if (!sub) return;
    // The stored length includes the terminator.
    RegSetValueExA(sub, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                   static_cast<DWORD>(std::strlen(text) + 1));
    RegCloseKey(sub);
}

void LoadSettings() {
    ApplyDefaults(&Settings);
    HKEY root = OpenSubkey(HKEY_CURRENT_USER, SettingsKeyPath);

    for (const DwordSetting& s : DwordSettings)
        Settings.*s.field = ReadDwordValue(root, s.subkey, s.name, s.byDefault);

    ReadStringValue(root, "Option", "ExeApl", "", Settings.ExeApl, sizeof Settings.ExeApl);
    ReadStringValue(root, "Option", "WavName", "", Settings.WavName, sizeof Settings.WavName);
    // Without a temporary directory the stored work directory is still read,
    // so that saving at exit does not wipe it.
    char temp[PathBufferSize];
    DWORD n = GetTempPathA(sizeof temp, temp);
    // When the buffer is too small, GetTempPathA returns the size it needs, so n >= sizeof temp
    // means temp holds no usable path.
    if (n == 0 || n >= sizeof temp) temp[0] = '\0';
    ReadStringValue(root, "Option", "LhaWork", temp, Settings.LhaWork, sizeof Settings.LhaWork);

    // The current level and path are set afresh on each load, not read from the registry.
    SetCurrentLevel(1);
    SetCurrentPath("", TrueText());

    char fontText[FontTextSize];
    ReadStringValue(root, "Display", "Font", DefaultFontText, fontText, sizeof fontText);
    ParseFontText(fontText, &Settings.Font);

    if (root) RegCloseKey(root);
}

void SaveSettings() {
    HKEY root = CreateSubkey(HKEY_CURRENT_USER, SettingsKeyPath);
    if (!root) return;

    // Each name listed must be known to FindDwordSetting, as its result is used directly.
    for (const char* name : DwordSaveOrder) {
        const DwordSetting* s = FindDwordSetting(name);
        WriteDwordValue(root, s->subkey, s->name, Settings.*s->field);
    }

    // The dialogs keep these terminated; a cut is cheaper than an overrun.
    for (char* text : {Settings.ExeApl, Settings.WavName, Settings.LhaWork})
        text[PathBufferSize - 1] = '\0';
    WriteStringValue(root, "Option", "ExeApl", Settings.ExeApl);
    WriteStringValue(root, "Option", "WavName", Settings.WavName);
    WriteStringValue(root, "Option", "LhaWork", Settings.LhaWork);

    // The font is stored as one text, in the form ParseFontText takes on loading.
    char fontText[FontTextSize];
    FormatFontText(Settings.Font, fontText, sizeof fontText);
    WriteStringValue(root, "Display", "Font", fontText);

    RegCloseKey(root);
}
