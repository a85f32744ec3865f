/*
 * Derives a browse start directory from a path by cutting in the caller's buffer.
 */
#include "settings/path_text.h"
#include "engine/path932.h"
#include <cstring>

void BrowseStartDirectory(const char* path, bool keepBackslash, char* buffer, size_t size) {
    // The shortest root, "D:\", needs four bytes with its terminator.
    if (size < 4) {
        if (size) buffer[0] = '\0';
        return;
    }
    CopyWholeChars932(buffer, size, path);
    CutAfterLastBackslash932(buffer);
    if (!keepBackslash) TrimTrailingBackslash932(buffer);
    if (std::strlen(buffer) < 3) std::strcat(buffer, "\\");
}
