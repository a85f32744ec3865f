/*
 * Keeps an earlier scan's figures in a vector sorted by the address of each row's name and owned
 * through the table. Installing sorts it once, so each lookup is a binary search, and RowChange
 * builds on that lookup.
 */
#include "engine/earlier_figures.h"
#include <algorithm>
#include <functional>
#include <new>

namespace {

// std::less orders pointers into different blocks consistently, which plain < does not promise.
bool Before(const char* a, const char* b) { return std::less<const char*>()(a, b); }

}  // namespace

struct EarlierFigureTable {
    std::vector<EarlierFigureSet::Entry> entries;   // by name, in the order of std::less
};

void EarlierFigureSet::Reserve(size_t rows) { entries_.reserve(rows); }

void EarlierFigureSet::Add(const DirRecord& row, const EarlierFigures& figures) {
    entries_.push_back(Entry{row.name, figures});
}

int InstallEarlierFigures(DirTable* table, EarlierFigureSet&& set) {
    ReleaseEarlierFigures(table);
    EarlierFigureTable* kept = new (std::nothrow) EarlierFigureTable;
    if (!kept) return -1;
    kept->entries = std::move(set.entries_);
    std::sort(kept->entries.begin(), kept->entries.end(),
              [](const EarlierFigureSet::Entry& a, const EarlierFigureSet::Entry& b) { return Before(a.name, b.name); });
    table->earlier = kept;
    return 0;
}

bool ComparedWithEarlier(const DirTable* table) { return table->earlier != nullptr; }

bool EarlierFiguresOf(const DirTable* table, const DirRecord* row, EarlierFigures* out) {
    const EarlierFigureTable* kept = table->earlier;
    if (!kept || !row->name) return false;
    auto at = std::lower_bound(kept->entries.begin(), kept->entries.end(), row->name,
                               [](const EarlierFigureSet::Entry& e, const char* name) { return Before(e.name, name); });
    // lower_bound gives the first name not before the row's, so equality is still checked, by
    // address and not by characters.
    if (at == kept->entries.end() || at->name != row->name) return false;
    *out = at->figures;
    return true;
}

int64_t RowChange(const DirTable* table, const DirRecord* row, bool own) {
    const uint64_t now = own ? row->sizeOwn : row->sizeTree;
    EarlierFigures then = {0, 0};
    EarlierFiguresOf(table, row, &then);
    // The unsigned difference wraps and the cast brings back the sign: 100 now less 300 then gives
    // -200. When the lookup fails, then stays zero and the whole size counts.
    return static_cast<int64_t>(now - (own ? then.ownBytes : then.bytes));
}

void ReleaseEarlierFigures(DirTable* table) {
    delete table->earlier;
    table->earlier = nullptr;
}
