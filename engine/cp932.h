// Character-wise reading of narrow texts in code page 932, where the trail
// byte of a double-byte character may equal '\\' (0x5C) or '.' never does.
#pragma once
#include <cstddef>

// True for the first byte of a double-byte character in code page 932.
inline bool IsLeadByte932(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The next character after p; a lead byte followed by the terminator is one character.
inline const char* NextChar932(const char* p) {
    if (*p == '\0') return p;
    if (IsLeadByte932(static_cast<unsigned char>(*p)) && p[1] != '\0') return p + 2;
    return p + 1;
}

// The last single-byte character ch in text, read character by character; null when absent.
const char* FindLastChar932(const char* text, char ch);
inline char* FindLastChar932(char* text, char ch) {
    return const_cast<char*>(FindLastChar932(static_cast<const char*>(text), ch));
}

// Upper-cases the ASCII letters of text in place, leaving double-byte characters alone.
void UpperCase932(char* text);
