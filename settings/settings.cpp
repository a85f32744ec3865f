/*
 * Defines the shared settings record, which starts zeroed, not at its defaults.
 */
#include "settings/settings.h"

SettingsRecord Settings;
