// Which row numbers the main list holds, and in which order. The list stores only
// row numbers (table index - 1); the texts are built from the tables when needed.
#pragma once
#include "engine/file_system.h"
#include "engine/tables.h"
#include "view/level_rows.h"
#include <cstdint>

// The list box as the fills see it. The Win32 side adds with LB_ADDSTRING and
// empties with LB_RESETCONTENT; tests collect the numbers in a vector.
struct ListBoxOps {
    void* list;
    void (*AddRow)(void* list, int32_t rowNumber);
    void (*Reset)(void* list);
};

// The level the fills last listed, for the row texts of its items.
extern LevelRows ListedLevel;

// Directory mode: the rows of depth CurrentLevel, in table order; Extension mode:
// every extension row, the total last. The caller empties the list first.
void FillTopLevel(const ListBoxOps* list);

// Directory mode only: the sub-directories (depth CurrentLevel) of the directory
// whose path (ending in a backslash) is given, its "." row in sorted place and the
// total row last. truePath, when given, is the same directory's true path (ending in
// a backslash): among rows that show the same text it picks the directory's own.
// The caller empties the list and sets CurrentLevel first.
void FillDirectoryLevel(const ListBoxOps* list, const char* path, const TrueText* truePath = nullptr);
