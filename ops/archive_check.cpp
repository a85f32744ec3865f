#include "ops/archive_check.h"

#include <memory>

#include "engine/path932.h"

namespace {

// An entry's sizes in the archive are 32-bit.
const uint64_t LargestEntry = 0xFFFFFFFFull;

struct Walk {
    const FsOps& fs;
    bool known;
    uint32_t volume;
    uint64_t index;
    ArchiveSourceCheck* out;
    FsAncestry ancestry;
};

uint64_t MountOf(const Walk& w, FsNode* node) {
    uint64_t mount = 0;
    return w.fs.MountOf && w.fs.MountOf(node, &mount) == 0 ? mount : 0;
}

std::string Join(const std::string& shown, const char* name) {
    return EndsWithBackslash932(shown.c_str()) ? shown + name : shown + "\\" + name;
}

void CheckEntries(Walk& w, FsNode* dir, const std::string& shown);

// As the archiver, the walk enters no directory it is already inside, nor one another
// file system is mounted on (parentMount is its parent's).
void CheckDirectory(Walk& w, FsNode* dir, const std::string& shown, uint64_t parentMount) {
    uint64_t mount = MountOf(w, dir);
    if (mount && parentMount && mount != parentMount) {
        w.out->leftOut.push_back({shown, ErrorOtherFileSystem});
        return;
    }
    FsInfo self;
    bool known = w.fs.Query(dir, &self) == 0;
    if (known && w.ancestry.Holds(self)) {
        w.out->leftOut.push_back({shown, ErrorDirectoryCycle});
        return;
    }
    if (known && w.known && self.volumeSerial == w.volume && self.fileIndex == w.index) w.out->archiveInside = true;
    if (known) w.ancestry.Enter(self);
    CheckEntries(w, dir, shown);
    if (known) w.ancestry.Leave();
}

void CheckEntries(Walk& w, FsNode* dir, const std::string& shown) {
    uint64_t mount = MountOf(w, dir);
    std::unique_ptr<FsEntry> e(new FsEntry);
    for (;;) {
        uint32_t r = w.fs.Next(dir, e.get());
        if (r == ErrorNoMoreFiles || r == ErrorFileNotFound) break;
        if (r) {
            w.out->problems.push_back({shown, r});
            break;
        }
        if (IsDotName(*e)) continue;
        std::string path = Join(shown, e->text);
        if (!IsOwnTrueName(e->name, e->nameUnits)) {
            w.out->problems.push_back({path, ErrorInvalidName});
            continue;
        }
        if (e->lossy) w.out->problems.push_back({path, ErrorNoUnicodeTranslation});
        bool directory = (e->attributes & AttrDirectory) != 0;
        // The archiver leaves a linked directory out, and so does this walk.
        if (directory && (e->attributes & AttrReparsePoint)) continue;
        if (!directory) {
            if (e->size > LargestEntry) w.out->problems.push_back({path, ErrorFileTooLarge});
            continue;
        }
        FsNode* child = nullptr;
        if (uint32_t open = w.fs.Open(dir, e->name, FsList, &child)) {
            w.out->problems.push_back({path, open});
            continue;
        }
        CheckDirectory(w, child, path, mount);
        w.fs.Close(child);
    }
}

// The command line carries the path in the code page: every name of it must convert.
bool PathConverts(const FsOps& fs, const TrueText& path) {
    char text[FsTextBytes];
    for (size_t start = 0; start < path.size();) {
        size_t end = path.find(u'\\', start);
        if (end == TrueText::npos) end = path.size();
        bool lossy = false;
        if (end > start && (!fs.ToText(path.data() + start, end - start, text, sizeof text, &lossy) || lossy))
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

ArchiveSourceCheck CheckArchiveSource(const FsOps& fs, const char* path, const TrueText& truePath,
                                      const TrueText& archiveDirectory) {
    ArchiveSourceCheck result{};
    Walk w{fs, false, 0, 0, &result, {}};
    FsNode* node = nullptr;
    if (fs.Open(nullptr, archiveDirectory.c_str(), FsExamine, &node) == 0) {
        FsInfo info;
        if (fs.Query(node, &info) == 0) {
            w.known = true;
            w.volume = info.volumeSerial;
            w.index = info.fileIndex;
        }
        fs.Close(node);
    }
    // Where the archive goes cannot be told: it might go into the tree.
    if (!w.known) result.archiveInside = true;
    if (!PathConverts(fs, truePath)) result.problems.push_back({path, ErrorNoUnicodeTranslation});
    if (uint32_t e = fs.Open(nullptr, truePath.c_str(), FsList, &node)) {
        result.problems.push_back({path, e});
        return result;
    }
    CheckDirectory(w, node, path, 0);
    fs.Close(node);
    return result;
}
