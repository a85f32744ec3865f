#include "engine/ext_index.h"
#include "engine/host.h"
#include "engine/table_memory.h"
#include <cstring>

namespace {

struct Slot {
    uint32_t hash;            // of the case-blind key (classes) or the packed bytes (resolved)
    uint32_t packed;          // the bytes of the row's text when the slot was made
    uint32_t row;             // 0: free
};

// Open addressing, a power of two, at most half full.
struct SlotTable {
    Slot* slots;
    uint32_t size;
    uint32_t used;
};

struct ExtIndex {
    SlotTable classes;        // every row, under the hash of its case-blind sort key
    SlotTable resolved;       // exact key bytes -> the row they belong to
    bool linear;              // a key the platform could not give: rows are searched in turn
};

enum { KeyBufferSize = 64 };

uint32_t Mix(uint32_t key) {
    uint32_t h = key * 0x9E3779B1u;
    return h ^ (h >> 15);
}

// The three bytes of a key, unique for texts of at most three non-NUL bytes.
uint32_t Pack(const char* key) {
    uint32_t packed = 0;
    for (int i = 0; i < 3 && key[i]; ++i) packed |= static_cast<uint32_t>(static_cast<unsigned char>(key[i])) << (8 * i);
    return packed;
}

// Texts that lstrcmpiA finds equal share their sort key, so they share this hash; texts of
// one hash are told apart by the comparison itself. False when the platform gives no key.
bool ClassHash(const char* text, uint32_t* hash) {
    char key[KeyBufferSize];
    uint32_t n = Locale->NoCaseKey(text, key, sizeof key);
    if (n == 0 || n > sizeof key) return false;
    uint32_t h = 2166136261u;
    for (uint32_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(key[i])) * 16777619u;
    *hash = h;
    return true;
}

uint32_t Start(const SlotTable* table, uint32_t hash) { return Mix(hash) & (table->size - 1); }
uint32_t Following(const SlotTable* table, uint32_t s) { return (s + 1) & (table->size - 1); }

// The slot of hash in a table with one row per hash, or the free slot where it goes.
Slot* Probe(SlotTable* table, uint32_t hash) {
    uint32_t s = Start(table, hash);
    while (table->slots[s].row && table->slots[s].hash != hash) s = Following(table, s);
    return &table->slots[s];
}

Slot* FreeSlot(SlotTable* table, uint32_t hash) {
    uint32_t s = Start(table, hash);
    while (table->slots[s].row) s = Following(table, s);
    return &table->slots[s];
}

bool Resize(SlotTable* table, uint32_t size) {
    Slot* slots = static_cast<Slot*>(TableMemory(nullptr, size * sizeof(Slot)));
    if (!slots) return false;
    std::memset(slots, 0, size * sizeof(Slot));
    SlotTable grown = {slots, size, 0};
    for (uint32_t i = 0; i < table->size; ++i) {
        if (!table->slots[i].row) continue;
        *FreeSlot(&grown, table->slots[i].hash) = table->slots[i];
        ++grown.used;
    }
    if (table->slots) TableMemory(table->slots, 0);
    *table = grown;
    return true;
}

bool Room(SlotTable* table) {
    return (table->used + 1) * 2 <= table->size || Resize(table, table->size ? table->size * 2 : 64);
}

// resolved: keeps the first row given for a key.
int PutFirst(SlotTable* table, uint32_t packed, uint32_t row) {
    if (!Room(table)) return -1;
    Slot* slot = Probe(table, packed);
    if (slot->row) return 0;
    *slot = Slot{packed, packed, row};
    ++table->used;
    return 0;
}

// classes: one slot per row, several rows to a hash.
int PutRow(SlotTable* table, uint32_t hash, uint32_t packed, uint32_t row) {
    if (!Room(table)) return -1;
    *FreeSlot(table, hash) = Slot{hash, packed, row};
    ++table->used;
    return 0;
}

uint32_t Find(SlotTable* table, uint32_t packed) {
    return table->size ? Probe(table, packed)->row : 0;
}

void Clear(SlotTable* table) {
    if (table->slots) std::memset(table->slots, 0, table->size * sizeof(Slot));
    table->used = 0;
}

void Release(SlotTable* table) {
    if (table->slots) TableMemory(table->slots, 0);
    *table = SlotTable{};
}

ExtIndex* IndexOf(ExtTable* table) {
    if (!table->index) {
        void* block = TableMemory(nullptr, sizeof(ExtIndex));
        if (!block) return nullptr;
        std::memset(block, 0, sizeof(ExtIndex));
        table->index = block;
    }
    return static_cast<ExtIndex*>(table->index);
}

int Insert(ExtIndex* index, const char* text, uint32_t row) {
    uint32_t packed = Pack(text);
    if (PutFirst(&index->resolved, packed, row) != 0) return -1;
    uint32_t hash;
    if (!ClassHash(text, &hash)) {
        index->linear = true;
        return 0;
    }
    return PutRow(&index->classes, hash, packed, row);
}

int Rebuild(ExtTable* table, ExtIndex* index) {
    Clear(&index->classes);
    Clear(&index->resolved);
    index->linear = false;
    for (uint32_t i = 1; i <= table->count; ++i)
        if (Insert(index, table->rows[i].text, i) != 0) return -1;
    return 0;
}

bool Holds(const ExtTable* table, uint32_t row, const char* key) {
    return row >= 1 && row <= table->count && SameExtension(table->rows[row].text, key);
}

int64_t FirstEqualRow(const ExtTable* table, const char* key) {
    for (uint32_t i = 1; i <= table->count; ++i)
        if (SameExtension(table->rows[i].text, key)) return i;
    return 0;
}

// The first row equal to key: 0 none, -1 the index no longer matches the rows.
int64_t Resolve(const ExtTable* table, ExtIndex* index, const char* key) {
    uint32_t hash;
    if (index->linear || !ClassHash(key, &hash)) return FirstEqualRow(table, key);
    if (index->classes.size == 0) return 0;
    uint32_t first = 0;
    for (uint32_t s = Start(&index->classes, hash); index->classes.slots[s].row; s = Following(&index->classes, s)) {
        const Slot& slot = index->classes.slots[s];
        if (slot.hash != hash) continue;
        if (slot.row > table->count || Pack(table->rows[slot.row].text) != slot.packed) return -1;
        if ((first == 0 || slot.row < first) && SameExtension(table->rows[slot.row].text, key)) first = slot.row;
    }
    return first;
}

}  // namespace

bool IsAsciiExtension(const char* key) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(key); *p; ++p)
        if (*p >= 0x80) return false;
    return true;
}

uint32_t FoldExtension(const char* key) {
    uint32_t fold = 0;
    for (int i = 0; i < 3 && key[i]; ++i) {
        unsigned char b = static_cast<unsigned char>(key[i]);
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b + 32);
        fold |= static_cast<uint32_t>(b) << (8 * i);
    }
    return fold;
}

bool SameExtension(const char* a, const char* b) {
    if (IsAsciiExtension(a) && IsAsciiExtension(b)) return FoldExtension(a) == FoldExtension(b);
    return Locale->CompareNoCase(a, b) == 0;
}

int64_t FindExtensionRow(ExtTable* table, const char* key) {
    ExtIndex* index = IndexOf(table);
    if (!index) return -1;
    uint32_t packed = Pack(key);
    uint32_t known = Find(&index->resolved, packed);
    if (known && Holds(table, known, key)) return known;
    int64_t row = known ? -1 : Resolve(table, index, key);
    if (row < 0) {
        if (Rebuild(table, index) != 0) return -1;
        row = Resolve(table, index, key);
        if (row < 0) return 0;
    }
    if (row > 0 && PutFirst(&index->resolved, packed, static_cast<uint32_t>(row)) != 0) return -1;
    return row;
}

int AddExtensionRow(ExtTable* table, uint32_t row) {
    ExtIndex* index = IndexOf(table);
    if (!index) return -1;
    return Insert(index, table->rows[row].text, row);
}

void ReleaseExtIndex(ExtTable* table) {
    ExtIndex* index = static_cast<ExtIndex*>(table->index);
    if (!index) return;
    Release(&index->classes);
    Release(&index->resolved);
    TableMemory(index, 0);
    table->index = nullptr;
}
