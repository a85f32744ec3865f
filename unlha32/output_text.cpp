/*
 * Fills the caller's buffer by whole characters: with size 4, characters of 1, 2 and 2 bytes leave
 * the first two and the terminator.
 */
#include "unlha32/output_text.h"

#include <cstring>

#include "engine/cp932.h"

void CopyOutputText(char* out, size_t size, const std::string& text) {
    if (!out || size == 0) return;
    const char* start = text.c_str();
    const char* p = start;
    while (*p) {
        const char* next = NextChar932(p);
        if (static_cast<size_t>(next - start) > size - 1) break;
        p = next;
    }
    size_t n = static_cast<size_t>(p - start);
    std::memcpy(out, start, n);
    out[n] = '\0';
}
