// What a row needs to reach its entry. A row's text is its path in code page 932,
// and for most rows it is the entry's path too, read below the scan root as the
// user spelt it. A row whose path holds a name the code page lacks (shown with "?")
// keeps its true path beside the table, and only such a row: the path is held by
// the row's name, so it moves with the row through every sort and copy.
#pragma once
#include "engine/file_system.h"
#include "engine/places.h"
#include "engine/table_types.h"
#include <cstdint>

// The scan root as the platform reaches it (ending in a backslash), for the rows of
// the scan that row 0's name, the root's text, begins.
void SetScanTrueRoot(DirTable* table, const TrueText& root);

// Keeps path (ending in a backslash, as the walk builds it) as the true path of row.
// Returns 0, or -1 when memory ran out (the caller decides what the row is worth then).
int SetDirRowTruePath(DirTable* table, uint32_t row, const TrueText& path);

// Marks row as standing for an entry that its name does not reach: a host lists an
// entry it cannot name (a Linux name that is no UTF-8) under a name that opens another
// entry or none. Nothing may act on what answers to that name. 0, or -1 when memory ran
// out.
int MarkDirRowUnreachable(DirTable* table, uint32_t row);
bool DirRowUnreachable(const DirTable* table, const DirRecord* row);

// The true path stored for a row whose text is lossy (ending in a backslash), or null for
// a row whose text is its path.
const TrueText* LossyRowPath(const DirTable* table, const DirRecord* row);

// The true path to act on for row, as its text would be without the closing
// backslash (a drive root keeps it). False for a row that stands for no entry
// below the root (the "\." and total rows).
bool TruePathOfRow(const DirTable* table, const DirRecord* row, TrueText* out);

// For a row whose text is lossy, whether its stored true path is the directory dir (a true
// path ending in a backslash), or lies below it. Two rows may show the same text (caf?
// for café and cafè), so a level is told by the true path. A row without one, whose
// text tells all, and a null dir always agree.
bool LossyRowPathIs(const DirTable* table, const DirRecord* row, const TrueText* dir);
bool LossyRowPathLiesBelow(const DirTable* table, const DirRecord* row, const TrueText* dir);

// Releases what the table keeps; EmptyTables and DestroyTables call it.
void ReleaseTruePaths(DirTable* table);

// The code page 932 text of a true path (or any true text), each character the code
// page lacks shown as "?" (lossy then set).
std::string TextOfTruePath(const TrueText& path, bool* lossy);

// The attributes of the entry at a true path, asked through its own handle; false
// when it is not there.
bool TrueAttributes(const TrueText& path, uint32_t* attributes);
