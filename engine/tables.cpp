/*
 * Fills and releases the directory and extension tables. Row arrays grow through GrowRows and may
 * move, while directory names are cut from a chain of blocks that stay put, so a name pointer
 * holds until EmptyTables or DestroyTables. Rows are numbered from 1, and a count rises only after
 * the row's allocations have succeeded. A failed directory append ends in LoseTables, whose flags
 * make later appends return at once; a failed extension append reports and returns -1.
 */
#include "engine/tables.h"
#include "engine/cp932.h"
#include "engine/ext_index.h"
#include "engine/host.h"
#include "engine/state.h"
#include "engine/earlier_figures.h"
#include "engine/true_paths.h"
#include "res/resource.h"
#include <cstdlib>
#include <cstring>

namespace {

void Release(void* block) {
    if (block) TableMemory(block, 0);
}

const size_t NameBlockBytes = 64 * 1024;

// Names live in a chain of large blocks: one allocation per block, not per name,
// and emptying the table keeps the first block for the next scan.
struct NameBlock {
    NameBlock* next;
    size_t used;
    size_t size;
    char data[1];
};

char* AllocateName(DirTable* table, size_t bytes) {
    NameBlock* head = static_cast<NameBlock*>(table->names);
    // Only the head block is tried: with 100 bytes left in it, a 200-byte name opens a new block
    // and those 100 stay unused.
    if (!head || head->size - head->used < bytes) {
        size_t size = bytes > NameBlockBytes ? bytes : NameBlockBytes;
        NameBlock* block = static_cast<NameBlock*>(TableMemory(nullptr, offsetof(NameBlock, data) + size));
        if (!block) return nullptr;
        block->next = head;
        block->used = 0;
        block->size = size;
        table->names = head = block;
    }
    char* name = head->data + head->used;
    head->used += bytes;
    return name;
}

void ReleaseNames(DirTable* table, bool keepOne) {
    NameBlock* block = static_cast<NameBlock*>(table->names);
    // New blocks go in at the head, so with keepOne the one left is the oldest; an empty chain
    // leaves null.
    while (block && (!keepOne || block->next)) {
        NameBlock* next = block->next;
        Release(block);
        block = next;
    }
    if (block) block->used = 0;
    table->names = block;
}

// Rows grow by half again, so a scan of n directories makes O(log n) resizes and
// never holds more than half as many spare rows as used ones.
bool GrowRows(void** rows, uint32_t* capacity, uint32_t needed, size_t rowBytes) {
    if (needed <= *capacity) return true;
    uint64_t wanted = *capacity + *capacity / 2;
    // Starting from 0 and asked for one row more each time, capacities run 16, 24, 36, 54.
    if (wanted < needed) wanted = needed;
    if (wanted < 16) wanted = 16;
    if (wanted * rowBytes > SIZE_MAX / 2) return false;
    void* grown = TableMemory(*rows, static_cast<size_t>(wanted * rowBytes));
    // rows and capacity are still the caller's old ones, and a failed realloc keeps the old block.
    if (!grown) return false;
    std::memset(static_cast<char*>(grown) + static_cast<size_t>(*capacity) * rowBytes, 0,
                static_cast<size_t>(wanted - *capacity) * rowBytes);
    *rows = grown;
    *capacity = static_cast<uint32_t>(wanted);
    return true;
}

void MemoryFailure() {
    Window->ShowStringMessage(MSG_NOMEMORY, "");
}

}  // namespace

DirTable DirTab;
ExtTable ExtTab;
bool TablesReleased = false;

// Overwrites both structs, so they must own no memory on entry. After -1 the parts obtained stay
// in them for DestroyTables.
int CreateTables(DirTable* dirs, ExtTable* exts) {
    *dirs = DirTable{};
    *exts = ExtTable{};
    TablesReleased = false;
    int result = 0;
    void* rows = nullptr;
    uint32_t capacity = 0;
    if (GrowRows(&rows, &capacity, 1, sizeof(DirRecord))) {
        dirs->rows = static_cast<DirRecord*>(rows);
        dirs->capacity = capacity;
        // Row 0's name is a buffer of its own, outside the name blocks, so ReleaseNames leaves it
        // and DestroyTables frees it.
        dirs->rows[0].name = static_cast<char*>(TableMemory(nullptr, PathBufferSize));
        if (dirs->rows[0].name) std::memset(dirs->rows[0].name, 0, PathBufferSize);
        else result = -1;
    } else {
        result = -1;
    }
    rows = nullptr;
    capacity = 0;
    if (GrowRows(&rows, &capacity, 1, sizeof(ExtRecord))) {
        exts->rows = static_cast<ExtRecord*>(rows);
        exts->capacity = capacity;
    } else {
        result = -1;
    }
    return result;
}

void DestroyTables(DirTable* dirs, ExtTable* exts) {
    ReleaseEarlierFigures(dirs);
    ReleaseTruePaths(dirs);
    ReleaseNames(dirs, false);
    // Has to precede the release of rows, through which the pointer is read.
    if (dirs->rows) Release(dirs->rows[0].name);
    Release(dirs->rows);
    *dirs = DirTable{};
    ReleaseExtIndex(exts);
    Release(exts->rows);
    *exts = ExtTable{};
}

void EmptyTables(DirTable* dirs, ExtTable* exts) {
    if (dirs->rows) {
        // Needs the old count, so count is cleared later; the row arrays and row 0's buffer stay
        // for the next scan.
        for (uint32_t i = 1; i <= dirs->count; ++i) dirs->rows[i].name = nullptr;
    }
    ReleaseNames(dirs, true);
    ReleaseTruePaths(dirs);
    ReleaseEarlierFigures(dirs);
    dirs->count = 0;
    ReleaseExtIndex(exts);
    exts->count = 0;
}

namespace {

char* StoreDirName(DirTable* table, const char* name) {
    size_t bytes = std::strlen(name) + 1;
    char* stored = AllocateName(table, bytes);
    if (stored) std::memcpy(stored, name, bytes);
    return stored;
}

}  // namespace

// Destroying the main window releases the tables under the running scan: stop
// the walk and the driver before anything touches them again.
int LoseTables() {
    MemoryFailure();
    TablesReleased = true;
    AbortFlag = true;
    Window->DestroyMainWindow();
    return -1;
}

int RenameDirRow(DirTable* table, uint32_t row, const char* name) {
    if (TablesReleased || !table->rows) return -1;
    // The old name keeps its bytes until the table is emptied, so name may point into it.
    char* stored = StoreDirName(table, name);
    if (!stored) return LoseTables();
    table->rows[row].name = stored;
    return 0;
}

int AppendDirRow(DirTable* table, const char* name, int32_t depth, uint32_t subdirs,
                 uint32_t files, uint64_t size, uint64_t gap) {
    // A stopped scan gets 0, not -1, though no row is added; only the flags tell.
    if (AbortFlag || TablesReleased) return 0;
    void* rows = table->rows;
    char* stored = nullptr;
    // Room for row 0, count rows and the new one: with count 15 that is 17, so a capacity of 16
    // grows to 24.
    bool grown = rows && GrowRows(&rows, &table->capacity, table->count + 2, sizeof(DirRecord));
    // Stored even if the name then fails, since the old block may be gone.
    if (grown) table->rows = static_cast<DirRecord*>(rows);
    if (grown) stored = StoreDirName(table, name);
    if (!stored) return LoseTables();
    DirRecord& row = table->rows[++table->count];
    row.name = stored;
    row.depth = depth;
    row.subdirsOwn = row.subdirsTree = subdirs;
    row.filesOwn = row.filesTree = files;
    row.sizeOwn = row.sizeTree = size;
    row.gapOwn = row.gapTree = gap;
    return 0;
}

// One less than the number of separators: "C:\" gives 0, "C:\R\" gives 1, a path without any gives
// -1. NextChar932 steps over a trail byte 0x5C.
int PathLevel(const char* path) {
    int backslashes = 0;
    for (const char* p = path; *p; p = NextChar932(p))
        if (*p == '\\') ++backslashes;
    return backslashes - 1;
}

void ExtensionKey(const char* fileName, char key[4]) {
    const char* dot = FindLastChar932(fileName, '.');
    if (!dot || std::strlen(dot + 1) > 3) {
        std::memcpy(key, "???", 4);
        return;
    }
    std::strcpy(key, dot + 1);
}

namespace {

// A new last row, zero-filled but for its key; null on a memory failure (reported).
ExtRecord* NewExtRow(ExtTable* table, const char key[4]) {
    void* rows = table->rows;
    if (!rows || !GrowRows(&rows, &table->capacity, table->count + 2, sizeof(ExtRecord))) {
        MemoryFailure();
        return nullptr;
    }
    table->rows = static_cast<ExtRecord*>(rows);
    ExtRecord& row = table->rows[table->count + 1];
    // After EmptyTables the old figures are still here; growth zeroes only the added rows.
    std::memset(&row, 0, sizeof row);
    std::memcpy(row.text, key, 4);
    return &row;
}

}  // namespace

int AppendExtTotalRow(ExtTable* table, uint32_t files, uint64_t size, uint64_t gap) {
    if (AbortFlag) return 0;
    ExtRecord* row = NewExtRow(table, "***");
    if (!row) return -1;
    row->count = files;
    row->size = size;
    row->gap = gap;
    table->count += 1;
    return 0;
}

int TallyExtension(ExtTable* table, const char* fileName, uint64_t size, uint64_t gap) {
    if (AbortFlag) return 0;
    if (!table->rows) {
        MemoryFailure();
        return -1;
    }
    char key[4];
    ExtensionKey(fileName, key);
    // Row 0 is a placeholder, which leaves 0 free to mean not found and negatives to mean failure.
    int64_t found = FindExtensionRow(table, key);
    if (found > 0) {
        ExtRecord& row = table->rows[found];
        row.count += 1;
        row.size += size;
        row.gap += gap;
        return 0;
    }
    if (found < 0) {
        MemoryFailure();
        return -1;
    }
    ExtRecord* added = NewExtRow(table, key);
    if (!added) return -1;
    uint32_t index = table->count + 1;
    ExtRecord& row = *added;
    row.count = 1;
    row.size = size;
    row.gap = gap;
    // Indexed before count rises, so a failure leaves the wiped row outside the table.
    if (AddExtensionRow(table, index) != 0) {
        std::memset(&row, 0, sizeof row);
        MemoryFailure();
        return -1;
    }
    table->count = index;
    return 0;
}
