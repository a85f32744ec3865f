// The walk as it stood before it listed ahead of itself: one thread, each directory
// opened and listed through the file-system table as the walk reaches it, and closed
// once walked. Kept as the differential tests' oracle.
#include "testing/reference_walk.h"
#include "engine/walk.h"
#include "engine/file_system.h"
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/pace.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/true_paths.h"

namespace {

// One walk: the tables it reaches the platform through, where its rows go, and what it
// keeps as it goes down.
struct WalkRun {
    const FsOps& fs;
    const RunObserver& observer;
    const WalkSink& sink;
    const WalkOptions& options;
    int32_t depthLimit;
    FsAncestry ancestry;       // the directories above the one being walked
    uint32_t volume = 0;       // the scan root's, once it is known
    Pace status{WalkStatusIntervalMs};

    WalkRun(const RunPlatform& run, const WalkSink& sink, const WalkOptions& options, int32_t depthLimit)
        : fs(*run.fs), observer(*run.observer), sink(sink), options(options), depthLimit(depthLimit) {}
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

// A directory that cannot be opened is reported as the platform's listing of its search
// pattern reports it, the directory being a path of the pattern: one gone since its
// parent was listed is a path not found, a file in its place makes a name no entry can
// have.
uint32_t ListingError(uint32_t openError) {
    switch (openError) {
    case ErrorFileNotFound: return ErrorPathNotFound;
    case ErrorDirectory: return ErrorInvalidName;
    default: return openError;
    }
}

uint64_t EntrySize(const WalkRun& run, FsNode* dir, const FsEntry& entry) {
    uint64_t listed = entry.size;
    if (!run.options.compressedSizes || !(entry.attributes & AttrCompressed) ||
        !IsOwnTrueName(entry.name, entry.nameUnits))
        return listed;
    FsNode* file = nullptr;
    uint64_t size = listed;
    if (run.fs.Open(dir, entry.name, FsExamine, &file) == 0) {
        if (run.fs.CompressedSize(file, &size) != 0) size = listed;
        run.fs.Close(file);
    }
    return size;
}

}  // namespace


namespace {

// One directory of the walk. text names its row, the status text and the error
// list's lines; truePath is the same directory by true names, kept for the rows of
// lossy paths. parent and name reach it: relative to its open parent, by the name and
// file id its parent listed, or by the full true path for the scan root (parent null).
struct WalkPlace {
    const char* text;
    TrueText* truePath;
    bool lossy;            // some name of the path is not its text
    FsNode* parent;
    const char16_t* name;
    uint32_t nameUnits;
    uint64_t listedId;
};

// What one directory holds of its own.
struct OwnCounts {
    uint32_t files = 0;
    int32_t subdirs = 0;
    uint64_t size = 0, gap = 0;
};

// A directory that its name reaches as itself: the listed one (when the listing tells
// it), and none the walk is already inside. 0, or why it is not walked. The listed id is
// its identity, on the root's volume, unless its name is one that may reach another (a
// name the host lacks) or the listing tells none: only then is the open asked, a round
// trip per directory under Wine.
uint32_t Reached(const WalkRun& run, const WalkPlace& at, FsNode* dir, bool* known, FsIdentity* self) {
    if (at.parent && at.listedId != 0 && !HostLacksName(at.name, at.nameUnits)) {
        *known = true;
        *self = {run.volume, at.listedId};
    } else {
        *known = run.fs.Identify(dir, self) == 0;
        if (!*known) return 0;
        if (at.parent)
            if (uint32_t other = ReachedOther(at.name, at.nameUnits, at.listedId, self->index)) return other;
    }
    return run.ancestry.Holds(*self) ? uint32_t{ErrorDirectoryCycle} : 0;
}

// Opens the directory at names for its listing: 0, or the error it is reported with.
uint32_t OpenPlace(WalkRun& run, const WalkPlace& at, FsNode** dir, bool* known, FsIdentity* self) {
    uint32_t error = run.fs.Open(at.parent, at.name, FsList, dir);
    if (error == 0) return Reached(run, at, *dir, known, self);
    // A name the host lacks that reaches nothing, or a file, does not reach the listed directory.
    if ((error == ErrorFileNotFound || error == ErrorPathNotFound || error == ErrorDirectory) && at.parent &&
        HostLacksName(at.name, at.nameUnits))
        return ErrorNoUnicodeTranslation;
    return ListingError(error);
}

void Walk(WalkRun& run, const WalkPlace& at, int32_t depth);

// A sub-directory entry of the directory at (open as dir): counted, and walked unless it
// is a link, too deep, or has a name or path the walk cannot follow. False when the walk
// stops.
bool WalkSubdirectory(WalkRun& run, const WalkPlace& at, FsNode* dir, const FsEntry& entry, int32_t depth,
                      OwnCounts* own) {
    ++own->subdirs;
    // A reparse point is counted but never entered: it may lead outside the tree or back into it.
    if (depth >= run.depthLimit || (entry.attributes & AttrReparsePoint)) return true;
    if (!IsOwnTrueName(entry.name, entry.nameUnits)) {
        ReportEntry(run, ErrorInvalidName, at.text, entry.text);
        return true;
    }
    char subPath[PathBufferSize];
    if (!JoinPath932(subPath, sizeof subPath, at.text, entry.text, "\\")) {
        ReportEntry(run, ErrorFilenameExcedRange, at.text, entry.text);
        return true;
    }
    size_t kept = at.truePath->size();
    at.truePath->append(entry.name, entry.nameUnits).push_back(u'\\');
    WalkPlace sub = {subPath, at.truePath, at.lossy || entry.lossy, dir, entry.name, entry.nameUnits, entry.fileId};
    Walk(run, sub, depth + 1);
    at.truePath->resize(kept);
    return !(AbortFlag || QuitPending);
}

// Walks the listing of dir from its first entry on; false when the walk stops. The
// listing's error, 18 at its normal end, goes to *error.
bool WalkEntries(WalkRun& run, const WalkPlace& at, FsNode* dir, FsEntry& entry, int32_t depth, OwnCounts* own,
                 uint32_t* error) {
    do {
        if (AbortFlag || PollMessages()) return false;
        if (entry.attributes & AttrDirectory) {
            if (IsDotName(entry)) continue;
            if (!WalkSubdirectory(run, at, dir, entry, depth, own)) return false;
        } else {
            uint64_t size = EntrySize(run, dir, entry);
            uint64_t gap = FileGap(size, run.options.clusterSize);
            ++own->files;
            own->size += size;
            own->gap += gap;
            run.sink.File(run.sink.context, entry.text, size, gap);
        }
    } while ((*error = run.fs.Next(dir, &entry)) == 0);
    return true;
}

void Walk(WalkRun& run, const WalkPlace& at, int32_t depth) {
    ShowEntering(run, at.text, depth);
    OwnCounts own;
    FsNode* dir = nullptr;
    bool known = false;
    FsIdentity self = {};
    uint32_t error = OpenPlace(run, at, &dir, &known, &self);
    if (error == ErrorDirectoryCycle) {
        // Entered, it would lead round again: like a link, it is counted but not walked.
        run.fs.Close(dir);
        ReportNotFollowed(run, ErrorDirectoryCycle, at.text);
        return;
    }
    if (!at.parent && known) run.volume = self.volume;
    bool unreachable = error == ErrorNoUnicodeTranslation || error == ErrorFileInvalid;
    FsEntry entry;
    if (error == 0) error = run.fs.Next(dir, &entry);
    if (error != 0) LogSearchError(run, error, at.text);
    if (error == 0) {
        if (known) run.ancestry.Enter(self);
        bool going = WalkEntries(run, at, dir, entry, depth, &own, &error);
        if (!going) {
            run.fs.Close(dir);
            return;
        }
        if (known) run.ancestry.Leave();
        // Nothing is logged for the normal end of the listing.
        LogSearchError(run, error, at.text);
    }
    if (dir) run.fs.Close(dir);
    run.sink.Directory(run.sink.context, at.text, at.lossy ? at.truePath : nullptr, unreachable, depth,
                       static_cast<uint32_t>(own.subdirs), own.files, own.size, own.gap);
}

}  // namespace

void ReferenceWalk(const RunPlatform& platform, const WalkSink& sink, const WalkOptions& options, const char* dirPath,
                   const TrueText& truePath, int32_t depth, int32_t depthLimit) {
    TrueText path = truePath;
    AppendTrueBackslash(&path);
    const TrueText rootName = path;   // path grows and shrinks as the walk goes down
    WalkRun run(platform, sink, options, depthLimit);
    WalkPlace root = {dirPath, &path, false, nullptr, rootName.c_str(), static_cast<uint32_t>(rootName.size()), 0};
    Walk(run, root, depth);
}
