#include "settings/path_text.h"
#include "engine/cp932.h"
#include <cstring>

void CopyWholeChars(char* buffer, size_t size, const char* text) {
    if (size == 0) return;
    const char* p = text;
    while (*p) {
        const char* next = NextChar932(p);
        if (static_cast<size_t>(next - text) > size - 1) break;
        p = next;
    }
    std::memcpy(buffer, text, p - text);
    buffer[p - text] = '\0';
}

void BrowseStartDirectory(const char* path, bool keepBackslash, char* buffer, size_t size) {
    if (size < 4) {
        if (size) buffer[0] = '\0';
        return;
    }
    CopyWholeChars(buffer, size, path);
    char* slash = FindLastChar932(buffer, '\\');
    if (slash) slash[keepBackslash ? 1 : 0] = '\0';
    if (std::strlen(buffer) < 3) std::strcat(buffer, "\\");
}

void TrimWorkDirectory(char* path) {
    size_t n = std::strlen(path);
    if (n <= 3) return;
    const char* slash = FindLastChar932(path, '\\');
    if (slash == path + n - 1) path[n - 1] = '\0';
}
