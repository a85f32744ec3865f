/*
 * Hangs a side record on each table, holding the scan root's true path, the true paths of single
 * rows and the rows marked unreachable, and works out from it the path a row is acted on by. The
 * setters create the record on first use, while the lookups only read it and take a missing one as
 * nothing stored. A row without a path of its own resolves only after SetScanTrueRoot has run. The
 * last two functions use no table: they turn a true path into text and query an entry's
 * attributes.
 */
#include "engine/true_paths.h"
#include "engine/path932.h"
#include "engine/state.h"
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>


namespace {

// Both containers hash and compare the name pointer, not its characters, so two rows showing the
// same text stay apart. A name must keep its address for as long as its entry here is to be found.
struct RowTruePaths {
    TrueText root;
    std::unordered_map<const char*, TrueText> rows;   // by the row's name
    std::unordered_set<const char*> unreachable;      // likewise
};

RowTruePaths* Stored(DirTable* table) {
    // A failed allocation leaves null here instead of throwing, so each caller tests the result.
    if (!table->truePaths) table->truePaths = new (std::nothrow) RowTruePaths;
    return static_cast<RowTruePaths*>(table->truePaths);
}

const RowTruePaths* Stored(const DirTable* table) { return static_cast<const RowTruePaths*>(table->truePaths); }

}  // namespace

void SetScanTrueRoot(DirTable* table, const TrueText& root) {
    RowTruePaths* stored = Stored(table);
    if (!stored) return;
    stored->root = root;
    AppendTrueBackslash(&stored->root);
}

int SetDirRowTruePath(DirTable* table, uint32_t row, const TrueText& path) {
    RowTruePaths* stored = Stored(table);
    try {
        if (stored) {
            stored->rows[table->rows[row].name] = path;
            return 0;
        }
    } catch (const std::bad_alloc&) {
    }
    return -1;
}

int MarkDirRowUnreachable(DirTable* table, uint32_t row) {
    RowTruePaths* stored = Stored(table);
    try {
        if (stored) {
            stored->unreachable.insert(table->rows[row].name);
            return 0;
        }
    } catch (const std::bad_alloc&) {
    }
    return -1;
}

bool DirRowUnreachable(const DirTable* table, const DirRecord* row) {
    const RowTruePaths* stored = Stored(table);
    return stored && row->name && stored->unreachable.count(row->name) != 0;
}

const TrueText* LossyRowPath(const DirTable* table, const DirRecord* row) {
    const RowTruePaths* stored = Stored(table);
    if (!stored || !row->name) return nullptr;
    auto it = stored->rows.find(row->name);
    return it == stored->rows.end() ? nullptr : &it->second;
}

bool TruePathOfRow(const DirTable* table, const DirRecord* row, TrueText* out) {
    if (!row->name || !table->rows || !table->rows[0].name) return false;
    if (const TrueText* path = LossyRowPath(table, row)) {
        *out = *path;
        TrimTrueBackslash(out);
        return true;
    }
    const RowTruePaths* stored = Stored(table);
    if (!stored || stored->root.empty()) return false;
    // The root's text ends in a backslash; the row's text may have lost its own.
    const char* rootText = table->rows[0].name;
    size_t n = std::strlen(rootText);
    const char* name = row->name;
    // With root text "C:\Data\" n is 8: a row "C:\Data" has 7 characters, matches the first 7 and
    // is the root, with an empty tail.
    bool isRoot = std::strlen(name) + 1 == n && std::strncmp(name, rootText, n - 1) == 0;
    // Comparing all n characters includes the backslash, so "C:\Data2" is refused while
    // "C:\Data\sub" leaves "sub" to convert.
    if (!isRoot && std::strncmp(name, rootText, n) != 0) return false;
    // Read into again at every call: one is made for every row a CSV lists.
    static TrueText tail;
    tail.clear();
    if (!isRoot && !Fs->ToTrue(name + n, &tail)) return false;
    out->assign(stored->root);
    out->append(tail);
    TrimTrueBackslash(out);
    return true;
}

bool LossyRowPathIs(const DirTable* table, const DirRecord* row, const TrueText* dir) {
    const TrueText* stored = LossyRowPath(table, row);
    return !stored || !dir || *stored == *dir;
}

bool LossyRowPathLiesBelow(const DirTable* table, const DirRecord* row, const TrueText* dir) {
    const TrueText* stored = LossyRowPath(table, row);
    // The strict size test keeps dir itself out, and dir's closing backslash keeps "C:\ab\" from
    // counting as below "C:\a\".
    return !stored || !dir || (stored->size() > dir->size() && stored->compare(0, dir->size(), *dir) == 0);
}

void ReleaseTruePaths(DirTable* table) {
    delete static_cast<RowTruePaths*>(table->truePaths);
    // Null lets a later setter start a fresh record and makes a second release do nothing.
    table->truePaths = nullptr;
}

std::string TextOfTruePath(const TrueText& path, bool* lossy) {
    std::string text;
    *lossy = false;
    char part[FsTextBytes];
    // A piece of at most one name's length always fits; a backslash or a pair of
    // surrogates is never cut, so each character converts whole.
    for (size_t begin = 0; begin < path.size();) {
        size_t end = begin;
        while (end < path.size() && end - begin < FsNameUnits && path[end] != u'\\') ++end;
        // A full piece ending in a high surrogate gives that unit back, so the next piece starts
        // with the whole pair.
        if (end - begin == FsNameUnits && path[end - 1] >= 0xD800 && path[end - 1] <= 0xDBFF) --end;
        bool partLossy = false;
        if (end > begin && Fs->ToText(path.data() + begin, end - begin, part, sizeof part, &partLossy)) text += part;
        *lossy = *lossy || partLossy;
        if (end < path.size() && path[end] == u'\\') {
            text += '\\';
            ++end;
        }
        begin = end;
    }
    return text;
}

bool TrueAttributes(const TrueText& path, uint32_t* attributes) {
    FsNode* node = nullptr;
    if (Fs->Open(nullptr, path.c_str(), FsExamine, &node) != 0) return false;
    FsInfo info = {};
    // The result is kept so that the handle is closed whether or not the query succeeds.
    bool found = Fs->Query(node, &info) == 0;
    Fs->Close(node);
    *attributes = info.attributes;
    return found;
}
