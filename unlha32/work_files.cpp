// The library's own work files: named so that no other program's file is taken for
// one, and removed by a later run once the run that made them has ended.
#include <memory>
#include <vector>

#include "unlha32/archive_fs.h"

namespace {

const char16_t Prefix[] = u"unlha32-";
const char16_t Suffix[] = u".tmp";
enum : size_t { PrefixUnits = 8, HexUnits = 8, SuffixUnits = 4, NameUnits = PrefixUnits + 2 * HexUnits + 1 + SuffixUnits };

void AppendHex(TrueText* text, uint32_t value) {
    for (int shift = 28; shift >= 0; shift -= 4) text->push_back(u"0123456789abcdef"[(value >> shift) & 0xF]);
}

bool IsHex(const char16_t* p) {
    for (size_t i = 0; i < HexUnits; ++i)
        if (!((p[i] >= u'0' && p[i] <= u'9') || (p[i] >= u'a' && p[i] <= u'f'))) return false;
    return true;
}

bool Equal(const char16_t* p, const char16_t* text, size_t units) {
    for (size_t i = 0; i < units; ++i)
        if (p[i] != text[i]) return false;
    return true;
}

}  // namespace

TrueText WorkFileName(uint32_t process, uint32_t serial) {
    TrueText name = Prefix;
    AppendHex(&name, process);
    name.push_back(u'-');
    AppendHex(&name, serial);
    name += Suffix;
    return name;
}

bool IsWorkFileName(const char16_t* name, size_t units) {
    return units == NameUnits && Equal(name, Prefix, PrefixUnits) && IsHex(name + PrefixUnits) &&
           name[PrefixUnits + HexUnits] == u'-' && IsHex(name + PrefixUnits + HexUnits + 1) &&
           Equal(name + NameUnits - SuffixUnits, Suffix, SuffixUnits);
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
