#include "engine/rollup.h"
#include "engine/drain.h"
#include "engine/state.h"
#include "engine/walk.h"
#include <cstring>

// The walk appends every directory right after all of its descendants, so the
// rows at depth d + 1 met since the last row at depth d or above are exactly the
// children of the next row at depth d. One accumulator per depth collects them.
// This gives the same rows as testing every ordered pair of rows for "name
// begins with the other's name and lies one level deeper", without the pairs.

namespace {

struct Pending {
    uint32_t subdirs;
    uint32_t files;
    uint64_t size;
    uint64_t gap;
};

bool HasOtherRowBelow(const DirTable* table, uint32_t row) {
    const char* name = table->rows[row].name;
    size_t length = std::strlen(name);
    for (uint32_t k = 1; k <= table->count; ++k)
        if (k != row && std::strncmp(table->rows[k].name, name, length) == 0) return true;
    return false;
}

}  // namespace

int RollUp(DirTable* table, const char* scanPath, ScanTotals* totals) {
    Pending pending[ScanDepthLimit + 2] = {};
    const int32_t deepest = ScanDepthLimit + 1;
    for (uint32_t i = 1; i <= table->count; ++i) {
        if (AbortFlag || PollMessages()) return -1;
        DirRecord& row = table->rows[i];
        totals->subdirs += row.subdirsTree;
        totals->files += row.filesTree;
        totals->size += row.sizeTree;
        totals->gap += row.gapTree;

        int32_t depth = row.depth;
        bool inRange = depth >= 0 && depth < deepest;
        Pending children = {};
        if (inRange) {
            children = pending[depth + 1];
            pending[depth + 1] = Pending{};
        }
        if (std::strcmp(row.name, scanPath) == 0 && HasOtherRowBelow(table, i)) {
            // The scan root's own files become the "\." row; its children are not added.
            if (RenameDirRow(table, i, "\\.\\") != 0) return -1;
            table->rows[i].depth = 1;
            continue;
        }
        row.subdirsTree += children.subdirs;
        row.filesTree += children.files;
        row.sizeTree += children.size;
        row.gapTree += children.gap;
        if (inRange) {
            Pending& parent = pending[depth];
            parent.subdirs += row.subdirsTree;
            parent.files += row.filesTree;
            parent.size += row.sizeTree;
            parent.gap += row.gapTree;
        }
    }
    return 0;
}
