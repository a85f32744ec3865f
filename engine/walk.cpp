#include "engine/walk.h"
#include "engine/file_system.h"
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/pace.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include "engine/walk_ahead.h"
#include "engine/walk_crew.h"
#include <cstring>

namespace {

// One walk: the tables it reaches the platform through, where its rows go, and the
// listings it reads, made ahead of it.
struct WalkRun {
    const RunObserver& observer;
    const WalkSink& sink;
    const WalkOptions& options;
    int32_t depthLimit;
    WalkAhead ahead;
    Pace status{WalkStatusIntervalMs};

    WalkRun(const RunPlatform& run, const WalkSink& sink, const WalkOptions& options, int32_t depthLimit)
        : observer(*run.observer),
          sink(sink),
          options(options),
          depthLimit(depthLimit),
          ahead(*run.fs, depthLimit, options.compressedSizes, options.threading) {}
};

void ShowEntering(WalkRun& run, const char* dirPath, int32_t depth) {
    if (run.status.Due(Pump->TickCount(), depth == 0)) run.observer.ShowStatus(dirPath);
}

// An entry named by its directory's text and its own: one whose path does not fit a path
// buffer, or whose name cannot be used in a path (see IsOwnTrueName), is reported, not followed.
void ReportEntry(const WalkRun& run, uint32_t error, const char* dirPath, const char* name) {
    char cut[PathBufferSize];
    JoinPath932(cut, sizeof cut, dirPath, name, "");
    run.observer.LogError(error, cut);
}

// A directory that is not walked, named without its closing backslash.
void ReportNotFollowed(const WalkRun& run, uint32_t error, const char* dirPath) {
    char path[PathBufferSize];
    CopyWholeChars932(path, sizeof path, dirPath);
    TrimTrailingBackslash932(path);
    run.observer.LogError(error, path);
}

// The error list names the search pattern as the scan spells it.
void LogSearchError(const WalkRun& run, uint32_t error, const char* dirPath) {
    char pattern[PathBufferSize];
    JoinPath932(pattern, sizeof pattern, dirPath, "*.*", "");
    run.observer.LogError(error, pattern);
}

}  // namespace

uint64_t FileGap(uint64_t size, uint64_t cluster) {
    if (cluster == 0) return 0;
    uint64_t rest = size % cluster;
    return rest ? cluster - rest : 0;
}

namespace {

// One directory of the walk. text names its row, the status text and the error
// list's lines; truePath is the same directory by true names, kept for the rows of
// lossy paths; dir is its listing.
struct WalkPlace {
    const char* text;
    size_t textBytes;
    TrueText* truePath;
    bool lossy;            // some name of the path is not its text
    AheadDir* dir;
};

// What one directory holds of its own.
struct OwnCounts {
    uint32_t files = 0;
    int32_t subdirs = 0;
    uint64_t size = 0, gap = 0;
};

void Walk(WalkRun& run, const WalkPlace& at, int32_t depth);

// While a worker keeps the walk waiting (its call may be the first listing of a huge
// directory), the walk drains and sees an abort as at each entry, and one the drain
// itself took at once. True when it stops.
bool StopsWhileWaiting() {
    if (AbortFlag) return true;
    bool quit = PollMessages();
    return quit || AbortFlag;
}

// How the directory was reached, WalkWaiting when the walk stops meanwhile.
uint32_t Reached(WalkRun& run, AheadDir* dir) {
    uint32_t error;
    while ((error = run.ahead.Reach(dir).error) == WalkWaiting && !StopsWhileWaiting()) {}
    return error;
}

// The next entry as WalkAhead::Next gives it, WalkWaiting when the walk stops meanwhile.
uint32_t NextEntry(WalkRun& run, AheadDir* dir, FsEntry* entry) {
    uint32_t result;
    while ((result = run.ahead.Next(dir, entry)) == WalkWaiting && !StopsWhileWaiting()) {}
    return result;
}

// A sub-directory entry of the directory at: counted, and walked unless it is a link,
// too deep, or has a name or path the walk cannot follow. False when the walk stops.
bool WalkSubdirectory(WalkRun& run, const WalkPlace& at, const FsEntry& entry, int32_t depth, OwnCounts* own) {
    ++own->subdirs;
    switch (WayInto(entry, depth, run.depthLimit, at.textBytes)) {
    case SubdirectoryWay::Counted: return true;
    case SubdirectoryWay::NotOwnName: ReportEntry(run, ErrorInvalidName, at.text, entry.text); return true;
    case SubdirectoryWay::TooLong: ReportEntry(run, ErrorFilenameExcedRange, at.text, entry.text); return true;
    case SubdirectoryWay::Entered: break;
    }
    char subPath[PathBufferSize];
    JoinPath932(subPath, sizeof subPath, at.text, entry.text, "\\");
    size_t kept = at.truePath->size();
    at.truePath->append(entry.name, entry.nameUnits).push_back(u'\\');
    WalkPlace sub = {subPath, at.textBytes + std::strlen(entry.text) + 1, at.truePath, at.lossy || entry.lossy,
                     run.ahead.Enter(at.dir)};
    Walk(run, sub, depth + 1);
    at.truePath->resize(kept);
    return !(AbortFlag || QuitPending);
}

// Walks the listing of the directory at from its first entry on; false when the walk
// stops. The listing's error, 18 at its normal end, goes to *error.
bool WalkEntries(WalkRun& run, const WalkPlace& at, FsEntry& entry, int32_t depth, OwnCounts* own, uint32_t* error) {
    do {
        if (AbortFlag || PollMessages()) return false;
        if (entry.attributes & AttrDirectory) {
            if (IsDotName(entry)) continue;
            if (!WalkSubdirectory(run, at, entry, depth, own)) return false;
        } else {
            uint64_t gap = FileGap(entry.size, run.options.clusterSize);
            ++own->files;
            own->size += entry.size;
            own->gap += gap;
            run.sink.File(run.sink.context, entry.text, entry.size, gap);
        }
    } while ((*error = NextEntry(run, at.dir, &entry)) == 0);
    return *error != WalkWaiting;
}

void Walk(WalkRun& run, const WalkPlace& at, int32_t depth) {
    ShowEntering(run, at.text, depth);
    OwnCounts own;
    uint32_t error = Reached(run, at.dir);
    if (error == ErrorDirectoryCycle) {
        // Entered, it would lead round again: like a link, it is counted but not walked.
        run.ahead.Leave(at.dir);
        ReportNotFollowed(run, ErrorDirectoryCycle, at.text);
        return;
    }
    bool unreachable = error == ErrorNoUnicodeTranslation || error == ErrorFileInvalid;
    FsEntry entry;
    if (error == 0) error = NextEntry(run, at.dir, &entry);
    // Stopped while a worker kept it waiting, to reach the directory or for its first entry.
    if (error == WalkWaiting) {
        run.ahead.Leave(at.dir);
        return;
    }
    if (error != 0) LogSearchError(run, error, at.text);
    if (error == 0) {
        bool going = WalkEntries(run, at, entry, depth, &own, &error);
        if (!going) {
            run.ahead.Leave(at.dir);
            return;
        }
        // Nothing is logged for the normal end of the listing.
        LogSearchError(run, error, at.text);
    }
    run.ahead.Leave(at.dir);
    run.sink.Directory(run.sink.context, at.text, at.lossy ? at.truePath : nullptr, unreachable, depth,
                       static_cast<uint32_t>(own.subdirs), own.files, own.size, own.gap);
}

void TallyFile(void* context, const char* name, uint64_t size, uint64_t gap) {
    TallyExtension(static_cast<TableSink*>(context)->exts, name, size, gap);
}

void AppendDirectory(void* context, const char* path, const TrueText* truePath, bool unreachable, int32_t depth,
                     uint32_t subdirs, uint32_t files, uint64_t size, uint64_t gap) {
    DirTable* table = static_cast<TableSink*>(context)->dirs;
    uint32_t before = table->count;
    AppendDirRow(table, path, depth, subdirs, files, size, gap);
    if (table->count != before + 1) return;
    // Without its true path or its mark the row could not be acted on as itself: no
    // partial tables, as for a row that could not be appended.
    if ((truePath && SetDirRowTruePath(table, table->count, *truePath) != 0) ||
        (unreachable && MarkDirRowUnreachable(table, table->count) != 0))
        LoseTables();
}

}  // namespace

TableSink::TableSink(DirTable* dirs, ExtTable* exts) : dirs(dirs), exts(exts), sink{this, TallyFile, AppendDirectory} {}

void WalkDirectory(const RunPlatform& platform, const WalkSink& sink, const WalkOptions& options, const char* dirPath,
                   const TrueText& truePath, int32_t depth, int32_t depthLimit) {
    // The threads of a walk stopped before may still be in a platform call on this tree.
    // One whose call never returns (a share that stopped answering) holds every later walk
    // here until the user aborts it; the program's exit gives up on it after ExitWaitMs.
    const uint32_t waitMs = options.threading.waitMs ? options.threading.waitMs : uint32_t{WalkWaitMs};
    while (StoppedWalksRunning(waitMs))
        if (StopsWhileWaiting()) return;
    TrueText path = truePath;
    AppendTrueBackslash(&path);
    WalkRun run(platform, sink, options, depthLimit);
    size_t textBytes = std::strlen(dirPath);
    // path grows and shrinks as the walk goes down; the root keeps its own copy.
    WalkPlace root = {dirPath, textBytes, &path, false, run.ahead.Root(path, depth, textBytes)};
    Walk(run, root, depth);
}

void WalkDirectory(const RunPlatform& platform, const WalkSink& sink, const WalkOptions& options, const char* dirPath,
                   int32_t depth, int32_t depthLimit) {
    TrueText path;
    if (!platform.fs->ToTrue(dirPath, &path)) path.clear();
    WalkDirectory(platform, sink, options, dirPath, path, depth, depthLimit);
}
