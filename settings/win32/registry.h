// The settings in the registry, under HKEY_CURRENT_USER\Software\Quillon\Kestrel.
#pragma once
#include <windows.h>
#include <cstdint>

extern const char SettingsKeyPath[];   // "Software\\Quillon\\Kestrel"

// Fills every field of Settings (read once at start-up); also sets
// CurrentLevel to 1 and empties CurrentPath.
void LoadSettings();
// Writes every field of Settings (once, while the main window is destroyed).
void SaveSettings();

// A REG_DWORD of four bytes, or byDefault for anything else.
int32_t ReadDwordValue(HKEY key, const char* subkey, const char* name, int32_t byDefault);
// A REG_SZ that fits size bytes with its terminator, or byDefault (cut to size).
void ReadStringValue(HKEY key, const char* subkey, const char* name, const char* byDefault,
                     char* buffer, DWORD size);
void WriteDwordValue(HKEY key, const char* subkey, const char* name, int32_t value);
void WriteStringValue(HKEY key, const char* subkey, const char* name, const char* text);
