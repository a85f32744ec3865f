/*
 * Fills a ScanOptions from the settings; fields not assigned here keep their empty-brace value,
 * and settings must outlive use of wave.
 */
#include "settings/scan_options.h"

ScanOptions ScanOptionsFrom(const SettingsRecord& settings, uint64_t clusterSize) {
    ScanOptions options = {};
    options.sort = settings.Sort;
    options.minimise = MinimiseWhileScanning(settings);
    options.flashUntilRestored = FlashUntilRestored(settings);
    options.wave = settings.WavName;
    options.walk.clusterSize = clusterSize;
    options.walk.compressedSizes = CountCompressedSizes(settings);
    return options;
}
