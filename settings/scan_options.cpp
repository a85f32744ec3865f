/*
 * Translates stored settings, where a flag of 0 means on, into scan options.
 */
#include "settings/scan_options.h"

ScanOptions ScanOptionsFrom(const SettingsRecord& settings, uint64_t clusterSize) {
    ScanOptions options = {};
    options.sort = settings.Sort;
    options.minimise = settings.Icon == 0;
    options.flashUntilRestored = settings.Flash == 0;
    // settings must outlive the returned options.
    options.wave = settings.WavName;
    options.walk.clusterSize = clusterSize;
    options.walk.compressedSizes = settings.NTFScmp == 0;
    return options;
}
