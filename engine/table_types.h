// The records of the two result tables of a scan: one row per directory, one per
// extension. The operations on them are engine/tables.h's; what keeps beside them
// (the extension index, the rows' true paths) needs the types alone.
#pragma once
#include <cstdint>

struct DirRecord {
    char* name;               // path in code page 932, owned by the table
    int32_t depth;            // 0 for the scan root; pseudo-rows 1
    uint32_t subdirsOwn;
    uint32_t subdirsTree;
    uint32_t filesOwn;
    uint32_t filesTree;
    uint64_t sizeOwn;
    uint64_t sizeTree;
    uint64_t gapOwn;
    uint64_t gapTree;
};

struct DirTable {
    DirRecord* rows;          // rows 0..count are valid; row 0 is reserved
    uint32_t count;
    uint32_t capacity;        // rows allocated, at least count + 1
    void* names;              // storage of the names of rows 1..count, owned by the table
    void* truePaths;          // the true paths of rows that need them (engine/true_paths.h)
    struct EarlierFigureTable* earlier;   // an earlier scan's figures of the rows (engine/earlier_figures.h)
};

struct ExtRecord {
    char text[4];             // up to 3 bytes and NUL; "???" unknown, "***" total
    uint32_t count;
    uint64_t size;
    uint64_t gap;
};

struct ExtTable {
    ExtRecord* rows;          // rows 0..count are valid; row 0 is a placeholder
    uint32_t count;
    uint32_t capacity;
    void* index;              // extension lookup, owned by the table
};
