#include "view/list_contents.h"
#include "engine/earlier_figures.h"
#include "engine/path932.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include "view/change_view.h"
#include "settings/settings.h"
#include <cstring>

LevelRows ListedLevel;

namespace {

char DotRowName[] = "\\.";

bool HasPath(const DirRecord& row) { return row.name != nullptr && row.name[0] != '\0'; }

void Add(const ListBoxOps* list, int32_t rowNumber) { list->AddRow(list->list, rowNumber); }

// The first row whose path equals dir, case ignored; 0 when none.
uint32_t FindDirectoryRow(const char* dir, const TrueText* truePath) {
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const DirRecord& row = DirTab.rows[i];
        if (HasPath(row) && SameFolded932(row.name, dir) && LossyRowPathIs(&DirTab, &row, truePath)) return i;
    }
    return 0;
}

void SetLevelView(uint32_t index) {
    const DirRecord& row = DirTab.rows[index];
    ListedLevel.dot = row;
    ListedLevel.dot.subdirsTree = row.subdirsOwn;
    ListedLevel.dot.filesTree = row.filesOwn;
    ListedLevel.dot.sizeTree = row.sizeOwn;
    ListedLevel.dot.gapTree = row.gapOwn;
    ListedLevel.dot.name = DotRowName;
    ListedLevel.total = row;
    ListedLevel.dotIndex = static_cast<int32_t>(index);
}

// The table row before which the "." row goes: the first that sorts after it; 0 for the end.
// By the change, the "." row's is that of the listed directory's own files.
uint32_t DotRowPlace() {
    const int32_t code = ListSortCode();
    int64_t dot = 0, change = 0;
    bool isNew = false;
    if (IsGrowthCode(code)) ListedRowChange(ListedLevel.dotIndex - 1, ListedLevel.dotIndex, &dot, &isNew);
    for (uint32_t k = 1; k <= DirTab.count; ++k) {
        if (!IsGrowthCode(code)) {
            if (CompareDirRows(code, &DirTab.rows[k], &ListedLevel.dot) > 0) return k;
            continue;
        }
        // Equal changes compare as after, as in the sort.
        change = RowChange(&DirTab, &DirTab.rows[k], false);
        if (SortIsDescending(code) ? change <= dot : change >= dot) return k;
    }
    return 0;
}

}  // namespace

void FillTopLevel(const ListBoxOps* list) {
    ListedLevel.dotIndex = -1;
    if (!DirectoryModeShown()) {
        for (uint32_t i = 1; i <= ExtTab.count; ++i) Add(list, static_cast<int32_t>(i - 1));
        return;
    }
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const DirRecord& row = DirTab.rows[i];
        if (row.depth == CurrentLevel && HasPath(row)) Add(list, static_cast<int32_t>(i - 1));
    }
}

void FillDirectoryLevel(const ListBoxOps* list, const char* path, const TrueText* truePath) {
    ListedLevel.dotIndex = -1;
    if (DirTab.count == 0) return;    // no total row to show either

    // The table stores paths without the trailing backslash.
    char dir[PathBufferSize];
    CopyWholeChars932(dir, sizeof dir, path);
    if (EndsWithBackslash932(dir)) dir[std::strlen(dir) - 1] = '\0';

    uint32_t found = FindDirectoryRow(dir, truePath);
    uint32_t place = 0;
    if (found != 0) {
        SetLevelView(found);
        place = DotRowPlace();
    } else {
        // Without a match the total row falls back to the whole scan's.
        ListedLevel.total = DirTab.rows[DirTab.count];
    }

    for (uint32_t l = 1; l <= DirTab.count; ++l) {
        if (found != 0 && l == place) Add(list, ListedLevel.dotIndex - 1);
        const DirRecord& row = DirTab.rows[l];
        if (row.depth == CurrentLevel && HasPath(row) && LiesBelow932(row.name, dir) &&
            LossyRowPathLiesBelow(&DirTab, &row, truePath))
            Add(list, static_cast<int32_t>(l - 1));
    }
    if (found != 0 && place == 0) Add(list, ListedLevel.dotIndex - 1);
    Add(list, static_cast<int32_t>(DirTab.count - 1));
}
