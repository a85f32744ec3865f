// The two result tables of the running program and what is done to them: rows appended,
// extensions tallied, names stored, a failed allocation answered.
#pragma once
#include "engine/table_memory.h"
#include "engine/table_types.h"
#include <cstddef>
#include <cstdint>

// The tables of the running program; they live as long as the main window.
extern DirTable DirTab;
extern ExtTable ExtTab;

// Set when a failed append had the main window (and with it the tables) released
// while a scan was still running; the walk and the driver then touch no table.
extern bool TablesReleased;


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
