// Where the tables and their index take their memory.
#pragma once
#include <cstddef>

// Every block of table memory comes from here (realloc by default); tests put a
// failing allocator in its place. Null block: a new block; 0 bytes: release.
extern void* (*TableMemory)(void* block, size_t bytes);
