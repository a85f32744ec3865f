/*
 * Decides when a progress line is due, composes its code page 932 text within a width, and tells
 * from a status text whether the walk has ended. The functions keep no state of their own; the
 * pace belongs to the caller.
 */
#include "console/progress.h"
#include "engine/cp932.h"
#include "engine/path932.h"
#include "view/format.h"
#include <cstdio>
#include <cstring>

bool ProgressDue(ProgressPace* pace, uint32_t now) {
    // Unsigned subtraction survives the tick's wrap: 0x10 - 0xFFFFFFF0 is 0x20, 32 ms, so not yet
    // due.
    if (pace->shown && now - pace->last < ProgressIntervalMs) return false;
    pace->shown = true;
    pace->last = now;
    return true;
}

void FormatProgressLine(char* out, size_t size, uint32_t directories, uint32_t files, uint64_t bytes,
                        const char* entering, unsigned width) {
    if (size == 0) return;
    char grouped[FormatBufferSize];
    FormatDecimal(bytes, true, grouped);
    char counts[160];
    std::snprintf(counts, sizeof counts, "ディレクトリ %u  ファイル %u  %s バイト  ", directories, files, grouped);
    const size_t columns = (width > 1 ? width : 80) - 1;
    const size_t room = columns < size - 1 ? columns : size - 1;
    CopyWholeChars932(out, room + 1, counts);
    size_t used = std::strlen(out);
    // Equal lengths mean the counts went in whole; after cut counts no path follows.
    if (used == std::strlen(counts) && entering != nullptr) {
        const size_t left = room - used;
        const char ellipsis[] = "...";
        const char* tail = entering;
        size_t length = std::strlen(tail);
        if (length > left) {
            if (left <= sizeof ellipsis - 1) return;
            while (*tail != '\0' && length > left - (sizeof ellipsis - 1)) {
                const char* next = NextChar932(tail);
                length -= static_cast<size_t>(next - tail);
                tail = next;
            }
            std::strcat(out, ellipsis);
        }
        std::strcat(out, tail);
    }
}

bool WalkIsOver(const char* status, const char* root) {
    return status[0] != '\0' && !SameFolded932(status, root) && !LiesBelow932(status, root);
}
