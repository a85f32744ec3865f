// The two result tables of a scan: one row per directory, one per extension.
#pragma once
#include <cstddef>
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

// The tables of the running program; they live as long as the main window.
extern DirTable DirTab;
extern ExtTable ExtTab;

// Set when a failed append had the main window (and with it the tables) released
// while a scan was still running; the walk and the driver then touch no table.
extern bool TablesReleased;

// Every block of table memory comes from here (realloc by default); tests put a
// failing allocator in its place. Null block: a new block; 0 bytes: release.
extern void* (*TableMemory)(void* block, size_t bytes);

// Creation and release with the main window. CreateTables returns 0 or -1.
int CreateTables(DirTable* dirs, ExtTable* exts);
void DestroyTables(DirTable* dirs, ExtTable* exts);
// Releases the names of rows 1..count and sets both counts to 0.
void EmptyTables(DirTable* dirs, ExtTable* exts);

int AppendDirRow(DirTable* table, const char* name, int32_t depth, uint32_t subdirs,
                 uint32_t files, uint64_t size, uint64_t gap);
int TallyExtension(ExtTable* table, const char* fileName, uint64_t size, uint64_t gap);
// Appends the extension total row "***" after every other row, never merged into a
// row of its own key: a file named "b.***" has an ordinary row of that key.
int AppendExtTotalRow(ExtTable* table, uint32_t files, uint64_t size, uint64_t gap);
int PathLevel(const char* path);

// After a failed allocation: message 11, the tables marked released and the scan
// stopped, the main window destroyed. Returns -1.
int LoseTables();

// Gives row a new name held by the table; a memory failure is handled as in
// AppendDirRow. Returns 0 or -1.
int RenameDirRow(DirTable* table, uint32_t row, const char* name);

// The extension key of a file name: the text after its last dot when at most
// 3 bytes, otherwise "???". key has room for 4 bytes.
void ExtensionKey(const char* fileName, char key[4]);
