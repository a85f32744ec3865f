/*
 * Keeps the running state of a scan and formats it as one line of counts followed by the current
 * path. StartScanProgress must come first, since later status texts are compared with the root it
 * stores. TakeStatusText then follows the scan's messages, ProgressLineDue limits how often a line
 * is made, and FormatScanProgress writes it.
 */
#include "view/progress_line.h"
#include "engine/cp932.h"
#include "engine/path932.h"
#include "engine/tables.h"
#include "view/format.h"
#include <cstdio>
#include <cstring>

void FormatProgressLine(char* out, size_t size, uint32_t directories, uint32_t files, uint64_t bytes,
                        const char* entering, unsigned width) {
    if (size == 0) return;
    char grouped[FormatBufferSize];
    FormatDecimal(bytes, true, grouped);
    char counts[160];
    std::snprintf(counts, sizeof counts, "ディレクトリ %u  ファイル %u  %s バイト  ", directories, files, grouped);
    // A width of 0 or 1 counts as 80. One column stays free, so 80 gives 79 bytes of text, or
    // fewer if the buffer is smaller.
    const size_t columns = (width > 1 ? width : 80) - 1;
    const size_t room = columns < size - 1 ? columns : size - 1;
    CopyWholeChars932(out, room + 1, counts);
    size_t used = std::strlen(out);
    // If the counts themselves were cut, no path is added.
    if (used == std::strlen(counts) && entering != nullptr) {
        const size_t left = room - used;
        const char ellipsis[] = "...";
        const char* tail = entering;
        size_t length = std::strlen(tail);
        if (length > left) {
            if (left <= sizeof ellipsis - 1) return;
            // Whole characters are dropped from the front, so a double-byte one is never split.
            // With 20 bytes left, a path of 30 shrinks to 17 or, if a double-byte character
            // straddles the limit, 16, plus the three dots.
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
    // An empty text does not end the walk, nor does the root or a path below it; any other text
    // does.
    return status[0] != '\0' && !SameFolded932(status, root) && !LiesBelow932(status, root);
}

namespace {

// Directories finished, files and bytes tallied so far.
void CountWalkSoFar(ScanProgress* progress) {
    progress->directories = DirTab.count;
    progress->files = 0;
    progress->bytes = 0;
    for (uint32_t i = 1; i <= ExtTab.count; ++i) {
        progress->files += ExtTab.rows[i].count;
        progress->bytes += ExtTab.rows[i].size;
    }
}

}  // namespace

void StartScanProgress(ScanProgress* progress, const char* root) {
    *progress = ScanProgress();
    CopyWholeChars932(progress->root, sizeof progress->root, root);
    CopyWholeChars932(progress->status, sizeof progress->status, root);
}

void TakeStatusText(ScanProgress* progress, const char* text) {
    // The scan's first text, before the walk, empties the status bar: the root stays beside the counts.
    if (text[0] != '\0') CopyWholeChars932(progress->status, sizeof progress->status, text);
    if (progress->walking && WalkIsOver(text, progress->root)) {
        // A last tally is taken before walking is cleared. From then on the counts stand still,
        // whatever happens to the tables.
        CountWalkSoFar(progress);
        progress->walking = false;
    }
}

bool ProgressLineDue(ScanProgress* progress, uint32_t now) {
    // The pace is asked first, so the extension table is summed only when a line is due.
    if (!progress->pace.Due(now)) return false;
    if (progress->walking) CountWalkSoFar(progress);
    return true;
}

void FormatScanProgress(const ScanProgress& progress, unsigned width, char* out, size_t size) {
    FormatProgressLine(out, size, progress.directories, progress.files, progress.bytes, progress.status, width);
}
