#include "engine/ext_index.h"
#include "engine/host.h"
#include <cstring>

namespace {

struct Slot {
    uint32_t key;             // folded (ASCII rows) or exact bytes (resolved keys)
    uint32_t row;             // 0: free
};

// Open addressing, a power of two, at most half full.
struct SlotTable {
    Slot* slots;
    uint32_t size;
    uint32_t used;
};

struct ExtIndex {
    SlotTable folds;          // folded ASCII text -> its row
    SlotTable resolved;       // exact key bytes -> the row they belong to
    uint32_t* others;         // rows of the non-ASCII texts, ascending
    uint32_t otherCount;
    uint32_t otherCapacity;
};

uint32_t Hash(uint32_t key) {
    uint32_t h = key * 0x9E3779B1u;
    return h ^ (h >> 15);
}

// The three bytes of a key, unique for texts of at most three non-NUL bytes.
uint32_t Pack(const char* key) {
    uint32_t packed = 0;
    for (int i = 0; i < 3 && key[i]; ++i) packed |= static_cast<uint32_t>(static_cast<unsigned char>(key[i])) << (8 * i);
    return packed;
}

Slot* Probe(SlotTable* table, uint32_t key) {
    uint32_t mask = table->size - 1;
    uint32_t s = Hash(key) & mask;
    while (table->slots[s].row && table->slots[s].key != key) s = (s + 1) & mask;
    return &table->slots[s];
}

uint32_t Find(SlotTable* table, uint32_t key) {
    return table->size ? Probe(table, key)->row : 0;
}

bool Resize(SlotTable* table, uint32_t size) {
    Slot* slots = static_cast<Slot*>(TableMemory(nullptr, size * sizeof(Slot)));
    if (!slots) return false;
    std::memset(slots, 0, size * sizeof(Slot));
    SlotTable grown = {slots, size, 0};
    for (uint32_t i = 0; i < table->size; ++i) {
        if (!table->slots[i].row) continue;
        *Probe(&grown, table->slots[i].key) = table->slots[i];
        ++grown.used;
    }
    if (table->slots) TableMemory(table->slots, 0);
    *table = grown;
    return true;
}

// Keeps the first row given for a key.
int Put(SlotTable* table, uint32_t key, uint32_t row) {
    if ((table->used + 1) * 2 > table->size && !Resize(table, table->size ? table->size * 2 : 64)) return -1;
    Slot* slot = Probe(table, key);
    if (slot->row) return 0;
    *slot = Slot{key, row};
    ++table->used;
    return 0;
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
    if (Put(&index->resolved, Pack(text), row) != 0) return -1;
    if (IsAsciiExtension(text)) return Put(&index->folds, FoldExtension(text), row);
    if (index->otherCount == index->otherCapacity) {
        uint32_t capacity = index->otherCapacity ? index->otherCapacity * 2 : 16;
        void* grown = TableMemory(index->others, capacity * sizeof(uint32_t));
        if (!grown) return -1;
        index->others = static_cast<uint32_t*>(grown);
        index->otherCapacity = capacity;
    }
    index->others[index->otherCount++] = row;
    return 0;
}

int Rebuild(ExtTable* table, ExtIndex* index) {
    Clear(&index->folds);
    Clear(&index->resolved);
    index->otherCount = 0;
    for (uint32_t i = 1; i <= table->count; ++i)
        if (Insert(index, table->rows[i].text, i) != 0) return -1;
    return 0;
}

bool Holds(const ExtTable* table, uint32_t row, const char* key) {
    return row >= 1 && row <= table->count && SameExtension(table->rows[row].text, key);
}

// The first row equal to key: 0 none, -1 the index no longer matches the rows.
int64_t Resolve(const ExtTable* table, ExtIndex* index, const char* key) {
    if (!IsAsciiExtension(key)) {
        for (uint32_t i = 1; i <= table->count; ++i)
            if (SameExtension(table->rows[i].text, key)) return i;
        return 0;
    }
    uint32_t first = Find(&index->folds, FoldExtension(key));
    if (first && !Holds(table, first, key)) return -1;
    for (uint32_t i = 0; i < index->otherCount; ++i) {
        uint32_t row = index->others[i];
        if (first && row > first) break;
        if (row > table->count || IsAsciiExtension(table->rows[row].text)) return -1;
        if (Host->CompareNoCase(table->rows[row].text, key) == 0) return row;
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
    return Host->CompareNoCase(a, b) == 0;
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
    if (row > 0 && Put(&index->resolved, packed, static_cast<uint32_t>(row)) != 0) return -1;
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
    Release(&index->folds);
    Release(&index->resolved);
    if (index->others) TableMemory(index->others, 0);
    TableMemory(index, 0);
    table->index = nullptr;
}
