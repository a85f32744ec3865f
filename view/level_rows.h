// The rows a level of the directory list adds beside the table's: at level 2 or deeper the
// listed directory stands for itself as a "." row of its own figures and as the level's
// total row of its subtree's.
#pragma once
#include "engine/table_types.h"
#include <cstdint>

struct LevelRows {
    int32_t dotIndex = -1;   // the table index of the listed directory, or -1
    DirRecord dot;           // its own values, named "\."
    DirRecord total;         // its subtree totals
};
