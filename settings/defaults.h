// The value of every setting when the registry has none.
#pragma once
#include "settings/settings.h"

// One numeric setting: its registry name and subkey, its field, its default.
struct DwordSetting {
    const char* name;
    const char* subkey;
    int32_t SettingsRecord::*field;
    int32_t byDefault;
};

enum { DwordSettingCount = 22 };

// The numbers in the order they are loaded.
extern const DwordSetting DwordSettings[DwordSettingCount];
// The names of the numbers in the order they are saved.
extern const char* const DwordSaveOrder[DwordSettingCount];

extern const LogFont DefaultFont;

// The setting called name, or null.
const DwordSetting* FindDwordSetting(const char* name);

// Every field at its default; LhaWork empty (its default, the temporary
// directory, is the platform's to give).
void ApplyDefaults(SettingsRecord* settings);
