// What an earlier scan of the same root held for the rows of this one: each row's bytes
// then, found by the row's name as the true paths are (the name moves with its row through
// every sort), so that the change since can be shown and sorted by. Kept beside the table
// only while a comparison is shown; emptying the table ends it.
#pragma once
#include "engine/table_types.h"
#include <cstddef>
#include <cstdint>
#include <vector>

struct EarlierFigures {
    uint64_t bytes;      // the subtree's
    uint64_t ownBytes;   // the directory's own files'
};

// The figures of a comparison while it is made: rows by table index, in any order.
class EarlierFigureSet {
public:
    struct Entry {
        const char* name;
        EarlierFigures figures;
    };
    // Room for as many rows, so that the set never holds twice what it needs.
    void Reserve(size_t rows);
    // row was listed by the earlier scan with figures; each row once.
    void Add(const DirRecord& row, const EarlierFigures& figures);
    size_t size() const { return entries_.size(); }

private:
    friend int InstallEarlierFigures(DirTable* table, EarlierFigureSet&& set);
    std::vector<Entry> entries_;
};

// The table's rows are compared with the earlier scan whose figures set holds, in place
// of any comparison before. Returns 0, or -1 when memory ran out (nothing compared then).
int InstallEarlierFigures(DirTable* table, EarlierFigureSet&& set);
// True while the table's rows are compared with an earlier scan.
bool ComparedWithEarlier(const DirTable* table);
// The figures of row in the earlier scan; false for a row it lacked (a new directory),
// or when nothing is compared.
bool EarlierFiguresOf(const DirTable* table, const DirRecord* row, EarlierFigures* out);
// Bytes now less bytes then, of the subtree or (own) of the directory's own files; a new
// row's are all new.
int64_t RowChange(const DirTable* table, const DirRecord* row, bool own);
// Ends the comparison.
void ReleaseEarlierFigures(DirTable* table);
