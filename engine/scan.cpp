#include "engine/scan.h"
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/rollup.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "engine/walk.h"
#include <cstring>

namespace {

// Empty: the current directory.
void FillEmptyPath(char* path) {
    if (path[0] == '\0') {
        uint32_t n = Drives->CurrentDirectory(path, PathBufferSize);
        if (n == 0 || n >= PathBufferSize) path[0] = '\0';
    }
}

// Upper case and a closing backslash. False when the path leaves no room for the backslash.
bool NormalisePath(char* path) {
    Locale->CharUpper(path);
    return AppendBackslash932(path, PathBufferSize);
}

// Names lose their closing backslash, except a drive's root ("C:\").
void TrimNames(DirTable* table) {
    for (uint32_t i = 1; i <= table->count; ++i) {
        char* name = table->rows[i].name;
        if (EndsWithBackslash932(name) && !IsDriveLetterRoot932(name)) name[std::strlen(name) - 1] = '\0';
    }
}

// Returns -1 when stopped by the abort flag or a quit.
int TallyExtensionTotals(const ScanTotals& totals) {
    uint64_t size = 0, gap = 0;
    for (uint32_t i = 1; i <= ExtTab.count; ++i) {
        if (AbortFlag || PollMessages()) return -1;
        size += ExtTab.rows[i].size;
        gap += ExtTab.rows[i].gap;
    }
    AppendExtTotalRow(&ExtTab, totals.files, size, gap);
    return 0;
}

void AnnounceEnd(const ScanOptions& options) {
    if (!Window->IsMainMinimised()) return;
    if (options.wave && options.wave[0] != '\0') Window->PlayWave(options.wave);
    else Window->Beep();
    if (!options.flashUntilRestored) {
        Window->RestoreMain();
        return;
    }
    // Flash until the user restores the window, sleeping between rounds instead of spinning.
    // Each flash brings a message within the interval; other messages wake the wait as well,
    // so a flash waits for most of an interval since the one before.
    bool first = true;
    uint32_t last = 0;
    while (!DrainNow() && Window->IsMainMinimised()) {
        uint32_t now = Pump->TickCount();
        if (first || now - last >= FlashIntervalMs - FlashIntervalMs / 4) {
            Window->FlashMain();
            last = now;
            first = false;
        }
        Pump->WaitMessage();
    }
}

bool Stopped() { return AbortFlag || QuitPending || TablesReleased; }

}  // namespace

int CompleteTables(const RunObserver& observer, const char* path) {
    observer.ShowStatus("只今、調査中です！！");
    if (Stopped()) return -1;
    ScanTotals totals = {};
    if (RollUp(&DirTab, path, &totals) != 0) return -1;
    TrimNames(&DirTab);
    if (DirTab.count == 1) {
        AppendDirRow(&DirTab, "\\.", 1, totals.subdirs, totals.files, totals.size, totals.gap);
        if (Stopped()) return -1;
    }
    AppendDirRow(&DirTab, "\\TOTAL", 1, totals.subdirs, totals.files, totals.size, totals.gap);
    if (Stopped()) return -1;
    return TallyExtensionTotals(totals);
}

namespace {

void FinishScan(const RunObserver& observer, const char* path, const ScanOptions& options) {
    if (CompleteTables(observer, path) != 0) return;
    SortExtTable(observer, options.sort);
    SortDirTable(observer, options.sort);
    // The sorts go on through an abort, and so does the notice: a minimised window must
    // still be restored or flashed. Only a quit or lost tables end the scan here.
    if (QuitPending || TablesReleased) return;
    AnnounceEnd(options);
}

}  // namespace

void ScanDirectory(const RunPlatform& platform, char* path, const TrueText* spelling, const ScanOptions& options) {
    const RunObserver& observer = *platform.observer;
    observer.ClearErrors();
    observer.ShowStatus("");
    Window->SetListRedraw(false);
    if (options.minimise) Window->MinimiseMain();

    if (!TablesReleased && DirTab.rows) {
        // The upper-cased text names the rows; the platform is asked by the spelling
        // the caller was given, so that C:\CaseRoot is not taken for C:\CASEROOT.
        FillEmptyPath(path);
        TrueText given;
        if (spelling) given = *spelling;
        else if (!platform.fs->ToTrue(path, &given)) given.clear();
        bool fits = NormalisePath(path);
        EmptyTables(&DirTab, &ExtTab);
        SetScanTrueRoot(&DirTab, given);
        DirRecord& root = DirTab.rows[0];
        root.subdirsTree = root.filesTree = 0;
        root.sizeTree = root.gapTree = 0;
        std::memcpy(root.name, path, std::strlen(path) + 1);
        if (fits) {
            ResetDrainClock();
            TableSink tables(&DirTab, &ExtTab);
            WalkDirectory(platform, tables.sink, options.walk, path, given, 0, ScanDepthLimit);
            FinishScan(observer, path, options);
        } else {
            // No room for the closing backslash: nothing is walked, the caller shows "中断".
            observer.LogError(ErrorFilenameExcedRange, path);
            AbortFlag = true;
        }
    }
    Window->InvalidateList();
    Window->SetListRedraw(true);
}
