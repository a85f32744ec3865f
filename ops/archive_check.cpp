#include "ops/archive_check.h"

#include <memory>

#include "engine/host.h"
#include "engine/path932.h"

namespace {

// An entry's sizes in the archive are 32-bit.
const uint64_t LargestEntry = 0xFFFFFFFFull;

struct Walk {
    bool known;
    uint32_t volume;
    uint64_t index;
    ArchiveSourceCheck* out;
    FsAncestry ancestry;
};

uint64_t MountOf(FsNode* node) {
    uint64_t mount = 0;
    return Fs->MountOf && Fs->MountOf(node, &mount) == 0 ? mount : 0;
}

std::string Join(const std::string& shown, const char* name) {
    return EndsWithBackslash932(shown.c_str()) ? shown + name : shown + "\\" + name;
}

bool IsDotName(const FsEntry& e) {
    return e.name[0] == u'.' && (e.nameUnits == 1 || (e.nameUnits == 2 && e.name[1] == u'.'));
}

void CheckEntries(Walk& w, FsNode* dir, const std::string& shown);

// As the archiver, the walk enters no directory it is already inside, nor one another
// file system is mounted on (parentMount is its parent's).
void CheckDirectory(Walk& w, FsNode* dir, const std::string& shown, uint64_t parentMount) {
    uint64_t mount = MountOf(dir);
    if (mount && parentMount && mount != parentMount) {
        w.out->leftOut.push_back({shown, ErrorOtherFileSystem});
        return;
    }
    FsInfo self;
    bool known = Fs->Query(dir, &self) == 0;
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
    uint64_t mount = MountOf(dir);
    std::unique_ptr<FsEntry> e(new FsEntry);
    for (;;) {
        uint32_t r = Fs->Next(dir, e.get());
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
        if (uint32_t open = Fs->Open(dir, e->name, FsList, &child)) {
            w.out->problems.push_back({path, open});
            continue;
        }
        CheckDirectory(w, child, path, mount);
        Fs->Close(child);
    }
}

// The command line carries the path in the code page: every name of it must convert.
bool PathConverts(const TrueText& path) {
    char text[FsTextBytes];
    for (size_t start = 0; start < path.size();) {
        size_t end = path.find(u'\\', start);
        if (end == TrueText::npos) end = path.size();
        bool lossy = false;
        if (end > start && (!Fs->ToText(path.data() + start, end - start, text, sizeof text, &lossy) || lossy))
            return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

ArchiveSourceCheck CheckArchiveSource(const char* path, const TrueText& truePath, const TrueText& archiveDirectory) {
    ArchiveSourceCheck result{};
    Walk w{false, 0, 0, &result, {}};
    FsNode* node = nullptr;
    if (Fs->Open(nullptr, archiveDirectory.c_str(), FsExamine, &node) == 0) {
        FsInfo info;
        if (Fs->Query(node, &info) == 0) {
            w.known = true;
            w.volume = info.volumeSerial;
            w.index = info.fileIndex;
        }
        Fs->Close(node);
    }
    // Where the archive goes cannot be told: it might go into the tree.
    if (!w.known) result.archiveInside = true;
    if (!PathConverts(truePath)) result.problems.push_back({path, ErrorNoUnicodeTranslation});
    if (uint32_t e = Fs->Open(nullptr, truePath.c_str(), FsList, &node)) {
        result.problems.push_back({path, e});
        return result;
    }
    CheckDirectory(w, node, path, 0);
    Fs->Close(node);
    return result;
}
