/*
 * Searches and upper-cases code page 932 text by whole characters, so a trail byte equal to a
 * backslash or a letter is not mistaken for one.
 */
#include "engine/cp932.h"

const char* FindLastChar932(const char* text, char ch) {
    const char* found = nullptr;
    for (const char* p = text; *p; p = NextChar932(p)) {
        if (*p == ch) found = p;
    }
    return found;
}

void UpperCase932(char* text) {
    for (char* p = text; *p;) {
        unsigned char b = static_cast<unsigned char>(*p);
        if (IsLeadByte932(b) && p[1] != '\0') { p += 2; continue; }
        if (b >= 'a' && b <= 'z') *p = static_cast<char>(b - 'a' + 'A');
        ++p;
    }
}

