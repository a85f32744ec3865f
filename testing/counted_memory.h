// Table memory that counts its bytes: those of the blocks in use, and the most in use
// at once. Each block's size is kept in a header before it.
#pragma once
#include <cstddef>
#include <cstdlib>

inline size_t CountedLiveBytes = 0;
inline size_t CountedPeakBytes = 0;

inline void* CountedMemory(void* block, size_t bytes) {
    const size_t header = 16;
    char* base = block ? static_cast<char*>(block) - header : nullptr;
    if (base) CountedLiveBytes -= *reinterpret_cast<size_t*>(base);
    if (bytes == 0) { std::free(base); return nullptr; }
    char* grown = static_cast<char*>(std::realloc(base, bytes + header));
    if (!grown) return nullptr;
    *reinterpret_cast<size_t*>(grown) = bytes;
    CountedLiveBytes += bytes;
    if (CountedLiveBytes > CountedPeakBytes) CountedPeakBytes = CountedLiveBytes;
    return grown + header;
}
