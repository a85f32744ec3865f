// Hashed lookup of the extension rows, with the equality of lstrcmpiA.
#pragma once
#include "engine/tables.h"
#include <cstdint>

// Keys of plain ASCII bytes are equal exactly when they match with the letters
// folded, so they are hashed on that folding. lstrcmpiA never finds such a key
// equal to one holding other bytes; keys with other bytes (double-byte or
// half-width characters, which it may fold or equate in ways of its own) are
// compared with Host->CompareNoCase, in row order.
bool IsAsciiExtension(const char* key);
uint32_t FoldExtension(const char* key);
bool SameExtension(const char* a, const char* b);

// The first row 1..count whose text equals key, 0 when there is none, -1 when
// the index cannot be allocated. Rows reordered by a sort are noticed and the
// index rebuilt.
int64_t FindExtensionRow(ExtTable* table, const char* key);
// Records row (just appended after every other) in the index: 0 or -1.
int AddExtensionRow(ExtTable* table, uint32_t row);
void ReleaseExtIndex(ExtTable* table);
