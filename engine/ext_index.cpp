#include "engine/ext_index.h"
#include "engine/host.h"
#include <cstring>

namespace {

struct Slot {
    uint32_t fold;
    uint32_t row;             // 0: free
};

struct ExtIndex {
    Slot* slots;              // open addressing, a power of two, at most half full
    uint32_t slotCount;
    uint32_t used;
    uint32_t* others;         // rows of the non-ASCII keys, ascending
    uint32_t otherCount;
    uint32_t otherCapacity;
};

uint32_t Hash(uint32_t fold) {
    uint32_t h = fold * 0x9E3779B1u;
    return h ^ (h >> 15);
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

bool ResizeSlots(ExtIndex* index, uint32_t slotCount) {
    Slot* slots = static_cast<Slot*>(TableMemory(nullptr, slotCount * sizeof(Slot)));
    if (!slots) return false;
    std::memset(slots, 0, slotCount * sizeof(Slot));
    for (uint32_t i = 0; i < index->slotCount; ++i) {
        if (!index->slots[i].row) continue;
        uint32_t s = Hash(index->slots[i].fold) & (slotCount - 1);
        while (slots[s].row) s = (s + 1) & (slotCount - 1);
        slots[s] = index->slots[i];
    }
    if (index->slots) TableMemory(index->slots, 0);
    index->slots = slots;
    index->slotCount = slotCount;
    return true;
}

// The slot holding fold, or the free slot where it would go.
Slot* Probe(ExtIndex* index, uint32_t fold) {
    uint32_t mask = index->slotCount - 1;
    uint32_t s = Hash(fold) & mask;
    while (index->slots[s].row && index->slots[s].fold != fold) s = (s + 1) & mask;
    return &index->slots[s];
}

int Insert(ExtIndex* index, const char* text, uint32_t row) {
    if (IsAsciiExtension(text)) {
        if ((index->used + 1) * 2 > index->slotCount &&
            !ResizeSlots(index, index->slotCount ? index->slotCount * 2 : 64))
            return -1;
        uint32_t fold = FoldExtension(text);
        Slot* slot = Probe(index, fold);
        if (slot->row) return 0;  // an earlier row holds this key already
        slot->fold = fold;
        slot->row = row;
        ++index->used;
        return 0;
    }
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
    if (index->slots) std::memset(index->slots, 0, index->slotCount * sizeof(Slot));
    index->used = 0;
    index->otherCount = 0;
    for (uint32_t i = 1; i <= table->count; ++i)
        if (Insert(index, table->rows[i].text, i) != 0) return -1;
    return 0;
}

// 1: found row, 0: not there, -1: the index no longer matches the rows.
int Lookup(const ExtTable* table, const ExtIndex* index, const char* key, uint32_t* row) {
    if (IsAsciiExtension(key)) {
        if (!index->slotCount) return 0;
        uint32_t fold = FoldExtension(key);
        const Slot* slot = Probe(const_cast<ExtIndex*>(index), fold);
        if (!slot->row) return 0;
        if (slot->row > table->count) return -1;
        const char* text = table->rows[slot->row].text;
        if (!IsAsciiExtension(text) || FoldExtension(text) != fold) return -1;
        *row = slot->row;
        return 1;
    }
    for (uint32_t i = 0; i < index->otherCount; ++i) {
        uint32_t r = index->others[i];
        if (r > table->count || IsAsciiExtension(table->rows[r].text)) return -1;
        if (Host->CompareNoCase(table->rows[r].text, key) == 0) {
            *row = r;
            return 1;
        }
    }
    return 0;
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
    bool asciiA = IsAsciiExtension(a), asciiB = IsAsciiExtension(b);
    if (asciiA != asciiB) return false;
    if (asciiA) return FoldExtension(a) == FoldExtension(b);
    return Host->CompareNoCase(a, b) == 0;
}

int64_t FindExtensionRow(ExtTable* table, const char* key) {
    ExtIndex* index = IndexOf(table);
    if (!index) return -1;
    uint32_t row = 0;
    int found = Lookup(table, index, key, &row);
    if (found < 0) {
        if (Rebuild(table, index) != 0) return -1;
        found = Lookup(table, index, key, &row);
    }
    return found > 0 ? row : 0;
}

int AddExtensionRow(ExtTable* table, uint32_t row) {
    ExtIndex* index = IndexOf(table);
    if (!index) return -1;
    return Insert(index, table->rows[row].text, row);
}

void ReleaseExtIndex(ExtTable* table) {
    ExtIndex* index = static_cast<ExtIndex*>(table->index);
    if (!index) return;
    if (index->slots) TableMemory(index->slots, 0);
    if (index->others) TableMemory(index->others, 0);
    TableMemory(index, 0);
    table->index = nullptr;
}
