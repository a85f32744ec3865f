/*
 * Walks path texts one character at a time with NextChar932 and FindLastChar932, so separators and
 * forbidden characters are tested only at the start of a character. The copying and editing
 * functions measure in bytes but cut only between characters. Both comparisons, SameFolded932 and
 * LiesBelow932, run AfterFoldedPrefix and then judge what is left of the text. Texts must be
 * terminated, and LastComponent932 alone tests its path for null.
 */
#include "engine/path932.h"
#include "engine/cp932.h"
#include <cstring>
#include <initializer_list>

namespace {

bool IsSingleByte(const char* p, char c) { return NextChar932(p) - p == 1 && *p == c; }

// strncmp stops at the terminator of a shorter text, so the path may have fewer than four bytes.
bool IsLongPathPrefix(const char* path) { return std::strncmp(path, "\\\\?\\", 4) == 0; }

// Where text goes on once its first characters equal those of prefix up to end
// (as SameFolded932 compares them); null when they differ.
const char* AfterFoldedPrefix(const char* text, const char* prefix, const char* end) {
    while (prefix < end) {
        const char* nextPrefix = NextChar932(prefix);
        const char* nextText = NextChar932(text);
        size_t n = static_cast<size_t>(nextPrefix - prefix);
        // Characters of different widths never match, so the memcmp below reads a whole character
        // on both sides.
        if (static_cast<size_t>(nextText - text) != n) return nullptr;
        if (n == 1 ? FoldAscii932(*text) != FoldAscii932(*prefix) : std::memcmp(text, prefix, n) != 0)
            return nullptr;
        text = nextText;
        prefix = nextPrefix;
    }
    return text;
}

}  // namespace

bool CopyWholeChars932(char* out, size_t size, const char* text) {
    if (out == nullptr || size == 0) return false;
    const char* p = text;
    while (*p) {
        const char* next = NextChar932(p);
        // Size 3 leaves two bytes for text: of "A表" the A fits, but 表 would end at byte 3, so out
        // becomes "A" and the result is false.
        if (static_cast<size_t>(next - text) > size - 1) break;
        p = next;
    }
    size_t n = static_cast<size_t>(p - text);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return *p == '\0';
}

bool JoinPath932(char* out, size_t size, const char* a, const char* b, const char* c) {
    size_t used = 0;
    for (const char* part : {a, b, c}) {
        // A part that fitted left room for its terminator, so size - used is at least 1 from the
        // second part on.
        if (!CopyWholeChars932(out + used, size - used, part)) return false;
        used += std::strlen(out + used);
    }
    return true;
}

const char* LastComponent932(const char* path) {
    if (path == nullptr) return "";
    const char* slash = FindLastChar932(path, '\\');
    return slash ? slash + 1 : path;
}

bool EndsWithBackslash932(const char* path) {
    const char* slash = FindLastChar932(path, '\\');
    return slash && slash[1] == '\0';
}

bool AppendBackslash932(char* path, size_t size) {
    if (EndsWithBackslash932(path)) return true;
    size_t n = std::strlen(path);
    // The 2 is the backslash and the terminator: with size 1024 a path of 1022 bytes still fits,
    // one of 1023 does not.
    if (n + 2 > size) return false;
    path[n] = '\\';
    path[n + 1] = '\0';
    return true;
}

void TrimTrailingBackslash932(char* path) {
    size_t n = std::strlen(path);
    if (n > 3 && EndsWithBackslash932(path)) path[n - 1] = '\0';
}

void CutAfterLastBackslash932(char* path) {
    char* slash = FindLastChar932(path, '\\');
    if (slash) slash[1] = '\0';
}

void ParentDirectory932(char* path) {
    if (std::strlen(path) <= 3) return;
    TrimTrailingBackslash932(path);
    CutAfterLastBackslash932(path);
}

bool IsDriveLetterRoot932(const char* path) {
    size_t n = std::strlen(path);
    // The length is tested first, so path[1] and path[2] are read only inside the text.
    return (n == 2 || (n == 3 && path[2] == '\\')) && path[1] == ':';
}

bool IsDriveRoot932(const char* path) {
    if (IsLongPathPrefix(path)) path += 4;
    if (path[0] == '\0' || std::strcmp(path, "\\") == 0 || IsDriveLetterRoot932(path)) return true;
    if (path[0] == '\\' && path[1] == '\\') {
        // \\server\share with at most a backslash after the share.
        int separators = 0;
        for (const char* p = path + 2; *p; p = NextChar932(p)) {
            if (*p != '\\') continue;
            if (++separators == 2) return p[1] == '\0';
        }
        return true;
    }
    return false;
}

unsigned char FoldAscii932(char c) {
    // Unsigned, so that bytes from 0x80 up order after ASCII where CompareFolded in the sort
    // compares the results.
    unsigned char b = static_cast<unsigned char>(c);
    return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

bool SameFolded932(const char* a, const char* b) {
    // All of b must match and a must end at the same place: "abc" against "ab" leaves "c" and is
    // not the same.
    const char* rest = AfterFoldedPrefix(a, b, b + std::strlen(b));
    return rest && *rest == '\0';
}

bool LiesBelow932(const char* path, const char* directory) {
    const char* end = directory + std::strlen(directory);
    if (EndsWithBackslash932(directory)) --end;
    const char* rest = AfterFoldedPrefix(path, directory, end);
    return rest && rest[0] == '\\' && rest[1] != '\0';
}

bool IsOwnName932(const char* name) {
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (const char* p = name; *p; p = NextChar932(p))
        if (NextChar932(p) - p == 1 && std::strchr("\\/:*?\"<>|", *p)) return false;
    return true;
}

bool IsPlainPath932(const char* path) {
    const char* p = path;
    if (IsLongPathPrefix(p)) p += 4;
    const char* start = p;
    const char* part = p;
    // The terminator counts as a separator, so the last part is tested like the others, and strchr
    // below is never given '\0', which it would find.
    for (;; p = NextChar932(p)) {
        bool separator = *p == '\0' || IsSingleByte(p, '\\') || IsSingleByte(p, '/');
        if (separator) {
            size_t n = static_cast<size_t>(p - part);
            if ((n == 1 && part[0] == '.') || (n == 2 && part[0] == '.' && part[1] == '.')) return false;
            if (*p == '\0') return true;
            part = p + 1;
            continue;
        }
        if (NextChar932(p) - p != 1) continue;
        if (std::strchr("*?\"<>|", *p)) return false;
        // The one colon allowed is the second byte after the prefix: C:\A passes, C:\A:B does not.
        if (*p == ':' && p != start + 1) return false;
    }
}
