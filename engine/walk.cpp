#include "engine/walk.h"
#include "engine/file_system.h"
#include "engine/drain.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include <cstring>

namespace {

uint32_t lastStatusTick = 0;

void ShowEntering(const char* dirPath, int32_t depth) {
    uint32_t now = Host->TickCount();
    if (depth == 0 || now - lastStatusTick >= WalkStatusIntervalMs) {
        lastStatusTick = now;
        Host->SetStatusText(dirPath);
    }
}

bool IsDotEntry(const char* name) {
    return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0;
}

// The error list gets an entry whose path does not fit a path buffer.
void ReportTooLong(const char* dirPath, const char* name) {
    char cut[PathBufferSize];
    JoinPath932(cut, sizeof cut, dirPath, name, "");
    Host->SetLastError(ErrorFilenameExcedRange);
    Host->LogLastError(cut);
}

// A name that cannot be used in a path (see IsOwnTrueName) is reported, not followed.
void ReportOddName(const char* dirPath, const char* name) {
    char cut[PathBufferSize];
    JoinPath932(cut, sizeof cut, dirPath, name, "");
    Host->SetLastError(ErrorInvalidName);
    Host->LogLastError(cut);
}

// A directory that is not walked, named without its closing backslash.
void ReportNotFollowed(uint32_t error, const char* dirPath) {
    char path[PathBufferSize];
    CopyWholeChars932(path, sizeof path, dirPath);
    TrimTrailingBackslash932(path);
    Host->SetLastError(error);
    Host->LogLastError(path);
}

// The error list names the search pattern as the scan spells it. The error code
// is read by the logging itself, so nothing here may touch it.
void LogSearchError(const char* dirPath) {
    char pattern[PathBufferSize];
    JoinPath932(pattern, sizeof pattern, dirPath, "*.*", "");
    Host->LogLastError(pattern);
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

uint64_t EntrySize(const WalkOptions& options, FsNode* dir, const FsEntry& entry) {
    uint64_t listed = entry.size;
    if (!options.compressedSizes || !(entry.attributes & AttrCompressed) ||
        !IsOwnTrueName(entry.name, entry.nameUnits))
        return listed;
    FsNode* file = nullptr;
    uint64_t size = listed;
    if (Fs->Open(dir, entry.name, FsExamine, &file) == 0) {
        if (Fs->CompressedSize(file, &size) != 0) size = listed;
        Fs->Close(file);
    }
    return size;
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
    FsAncestry* ancestry;  // the directories above it
    uint32_t volume;       // the scan root's, once it is known
};

// A directory that its name reaches as itself: the listed one (when the listing tells
// it), and none the walk is already inside. 0, or why it is not walked. The listed id is
// its identity, on the root's volume, unless its name is one that may reach another (a
// name the host lacks) or the listing tells none: only then is the open asked, a round
// trip per directory under Wine.
uint32_t Reached(const WalkPlace& at, FsNode* dir, bool* known, FsIdentity* self) {
    if (at.parent && at.listedId != 0 && !HostLacksName(at.name, at.nameUnits)) {
        *known = true;
        *self = {at.volume, at.listedId};
    } else {
        *known = Fs->Identify(dir, self) == 0;
        if (!*known) return 0;
        if (at.parent)
            if (uint32_t other = ReachedOther(at.name, at.nameUnits, at.listedId, self->index)) return other;
    }
    return at.ancestry->Holds(*self) ? uint32_t{ErrorDirectoryCycle} : 0;
}

void Walk(const WalkSink& sink, const WalkOptions& options, const WalkPlace& at, int32_t depth, int32_t depthLimit) {
    ShowEntering(at.text, depth);
    uint32_t files = 0;
    int32_t subdirs = 0;
    uint64_t sizeSum = 0, gapSum = 0;

    FsNode* dir = nullptr;
    uint32_t error = Fs->Open(at.parent, at.name, FsList, &dir);
    bool known = false;
    FsIdentity self = {};
    if (error == 0) error = Reached(at, dir, &known, &self);
    else if (error == ErrorFileNotFound && at.parent && HostLacksName(at.name, at.nameUnits))
        error = ErrorNoUnicodeTranslation;
    else
        error = ListingError(error);
    if (error == ErrorDirectoryCycle) {
        // Entered, it would lead round again: like a link, it is counted but not walked.
        Fs->Close(dir);
        ReportNotFollowed(ErrorDirectoryCycle, at.text);
        return;
    }
    bool unreachable = error == ErrorNoUnicodeTranslation || error == ErrorFileInvalid;
    FsEntry entry;
    if (error == 0) error = Fs->Next(dir, &entry);
    if (error != 0) {
        Host->SetLastError(error);
        LogSearchError(at.text);
    }
    if (error == 0) {
        if (known) at.ancestry->Enter(self);
        do {
            if (AbortFlag || PollMessages()) {
                Fs->Close(dir);
                return;
            }
            if (entry.attributes & AttrDirectory) {
                if (IsDotEntry(entry.text)) continue;
                ++subdirs;
                // A reparse point is counted but never entered: it may lead
                // outside the tree or back into it.
                if (depth >= depthLimit || (entry.attributes & AttrReparsePoint)) continue;
                if (!IsOwnTrueName(entry.name, entry.nameUnits)) {
                    ReportOddName(at.text, entry.text);
                    continue;
                }
                char subPath[PathBufferSize];
                if (!JoinPath932(subPath, sizeof subPath, at.text, entry.text, "\\")) {
                    ReportTooLong(at.text, entry.text);
                    continue;
                }
                size_t kept = at.truePath->size();
                at.truePath->append(entry.name, entry.nameUnits).push_back(u'\\');
                WalkPlace sub = {subPath, at.truePath, at.lossy || entry.lossy, dir, entry.name, entry.nameUnits,
                                 entry.fileId, at.ancestry, at.parent ? at.volume : self.volume};
                Walk(sink, options, sub, depth + 1, depthLimit);
                at.truePath->resize(kept);
                if (AbortFlag || QuitPending) {
                    Fs->Close(dir);
                    return;
                }
            } else {
                uint64_t size = EntrySize(options, dir, entry);
                uint64_t gap = FileGap(size, options.clusterSize);
                ++files;
                sizeSum += size;
                gapSum += gap;
                sink.File(sink.context, entry.text, size, gap);
            }
        } while ((error = Fs->Next(dir, &entry)) == 0);
        if (known) at.ancestry->Leave();
        // Nothing is logged for the normal end of the listing.
        Host->SetLastError(error);
        LogSearchError(at.text);
    }
    if (dir) Fs->Close(dir);
    sink.Directory(sink.context, at.text, at.lossy ? at.truePath : nullptr, unreachable, depth,
                   static_cast<uint32_t>(subdirs), files, sizeSum, gapSum);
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
    if (truePath && SetDirRowTruePath(table, table->count, *truePath) != 0) return;
    if (unreachable) MarkDirRowUnreachable(table, table->count);
}

}  // namespace

TableSink::TableSink(DirTable* dirs, ExtTable* exts) : dirs(dirs), exts(exts), sink{this, TallyFile, AppendDirectory} {}

void WalkDirectory(const WalkSink& sink, const WalkOptions& options, const char* dirPath, const TrueText& truePath,
                   int32_t depth, int32_t depthLimit) {
    TrueText path = truePath;
    if (path.empty() || path.back() != u'\\') path.push_back(u'\\');
    const TrueText rootName = path;   // path grows and shrinks as the walk goes down
    FsAncestry ancestry;
    WalkPlace root = {dirPath, &path, false, nullptr, rootName.c_str(), static_cast<uint32_t>(rootName.size()), 0,
                      &ancestry, 0};
    Walk(sink, options, root, depth, depthLimit);
}

void WalkDirectory(const WalkSink& sink, const WalkOptions& options, const char* dirPath, int32_t depth,
                   int32_t depthLimit) {
    TrueText path;
    if (!Fs->ToTrue(dirPath, &path)) path.clear();
    WalkDirectory(sink, options, dirPath, path, depth, depthLimit);
}
