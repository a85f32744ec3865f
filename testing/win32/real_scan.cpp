/*
 * Resets the global scan state for a test on real directories; RealRun takes Fs as it stands when
 * called, so ReadyRealScan comes first.
 */
#include "testing/win32/real_scan.h"
#include "engine/file_system.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/win32/win32_host.h"
#include "settings/settings.h"

int ReadyRealScan() {
    InstallWin32Host();
    AbortFlag = false;
    QuitPending = false;
    Settings = SettingsRecord{};
    Settings.NTFScmp = 1;
    ScanDriveClusterSize = 4096;
    return CreateTables(&DirTab, &ExtTab);
}

RunPlatform RealRun() { return {Fs, &DebugObserver()}; }
