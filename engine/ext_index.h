// Hashed lookup of the extension rows, with the equality of lstrcmpiA.
#pragma once
#include "engine/table_types.h"
#include <cstdint>

// Two keys of plain ASCII bytes are equal exactly when they match with the
// letters folded. Any other pair is compared with Locale->CompareNoCase: lstrcmpiA
// folds full-width letters and equates marks such as the prolonged sound mark
// with the character before it, so "aa" and "a" + 0x815B are one key.
bool IsAsciiExtension(const char* key);
uint32_t FoldExtension(const char* key);
bool SameExtension(const char* a, const char* b);

// The first row 1..count whose text equals key, 0 when there is none, -1 when
// the index cannot be allocated. Each distinct byte string of a key is resolved
// once and remembered: among the rows whose case-blind sort key (Locale->NoCaseKey)
// hashes alike, ASCII and other keys the same; rows reordered by a sort are noticed
// and the index rebuilt.
int64_t FindExtensionRow(ExtTable* table, const char* key);
// Records row (just appended after every other) in the index: 0 or -1.
int AddExtensionRow(ExtTable* table, uint32_t row);
void ReleaseExtIndex(ExtTable* table);
