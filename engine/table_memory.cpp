/*
 * Backs table memory with realloc, freeing explicitly at 0 bytes because realloc(block, 0) varies.
 */
#include "engine/table_memory.h"
#include <cstdlib>

namespace {

void* SystemMemory(void* block, size_t bytes) {
    if (bytes == 0) {
        std::free(block);
        return nullptr;
    }
    return std::realloc(block, bytes);
}

}  // namespace

void* (*TableMemory)(void* block, size_t bytes) = SystemMemory;
