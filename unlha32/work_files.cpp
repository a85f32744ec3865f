// The library's own work files: named so that no other program's file is taken for
// one, and removed by a later run once the run that made them has ended.
#include <memory>
#include <vector>

#include "engine/work_names.h"
#include "unlha32/archive_fs.h"

namespace {

const char16_t Prefix[] = u"unlha32-";

}  // namespace

TrueText WorkFileName(uint32_t process, uint32_t serial) { return WorkName(Prefix, process, serial); }

bool IsWorkFileName(const char16_t* name, size_t units) {
    uint32_t process = 0;
    return IsWorkName(Prefix, name, units, &process);
}

void RemoveStaleWorkFiles(const ArcFs& fs, const TrueText& dir) {
    FsNode* node = nullptr;
    if (fs.files->Open(nullptr, dir.c_str(), FsList, &node) != 0) return;
    std::vector<TrueText> names;
    std::unique_ptr<FsEntry> e(new FsEntry);
    while (fs.files->Next(node, e.get()) == 0)
        if (!(e->attributes & 0x10) && IsWorkFileName(e->name, e->nameUnits)) names.push_back(TrueText(e->name, e->nameUnits));
    fs.files->Close(node);
    // Whether each is stale (nobody holds it) and plain (no link) is the platform's to tell.
    for (const TrueText& name : names) fs.RemoveStale(dir, name);
}
