// The options a scan takes, as the settings hold them (their flags inverted).
#pragma once
#include "engine/scan.h"
#include "settings/settings.h"
#include <cstdint>

// clusterSize: of the scanned drive, recorded before the scan. The wave points into settings.
ScanOptions ScanOptionsFrom(const SettingsRecord& settings, uint64_t clusterSize);
