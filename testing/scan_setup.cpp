/*
 * Sets the engine's globals to a known state for a scan over the fake platform, and starts
 * ScanDirectory and WalkDirectory with options built from those globals. A test calls
 * ReadyFakeScan first, adds its files, scans or walks into DirTab and ExtTab, and finishes with
 * EndFakeScan.
 */
#include "testing/scan_setup.h"
#include "engine/drain.h"
#include "engine/scan.h"
#include "engine/walk.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/scan_options.h"
#include "settings/settings.h"
#include "testing/fake_host.h"

int ReadyFakeScan() {
    Fake().disks["C:\\"] = FakeDisk{};
    AbortFlag = false;
    QuitPending = false;
    ResetDrainClock();
    // Inverted flags: 1 leaves the option off.
    Settings.Icon = 1;
    Settings.Flash = 1;
    Settings.NTFScmp = 1;
    ScanDriveClusterSize = 4096;
    // 4096 bytes times 4000 clusters is 16,384,000 bytes, worked out in 64 bits.
    ScanDriveCapacity = 4096ull * 4000;
    return CreateTables(&DirTab, &ExtTab);
}

void EndFakeScan() {
    DestroyTables(&DirTab, &ExtTab);
    AbortFlag = false;
    QuitPending = false;
}

void AddWorkFiles() {
    AddFakeTree("C:\\WORK\\", {"README.EXE 100", "DOCS\\A.TXT 1000", "DOCS\\B.TXT 2000",
                               "DOCS\\OLD\\C.TXT 500", "SRC\\M.EXE 4000", "SRC\\N.EXE 4000",
                               "SRC\\O.EXE 2000"});
}

void ScanWithSettings(const RunPlatform& platform, char* path, const TrueText* spelling) {
    // The options are built at the call, so a change to Settings made after ReadyFakeScan still
    // counts.
    ScanDirectory(platform, path, spelling, ScanOptionsFrom(Settings, ScanDriveClusterSize));
}

void WalkWithSettings(const RunPlatform& platform, const char* root, int32_t depth, int32_t depthLimit) {
    TableSink tables(&DirTab, &ExtTab);
    WalkDirectory(platform, tables.sink, ScanOptionsFrom(Settings, ScanDriveClusterSize).walk, root, depth, depthLimit);
}
