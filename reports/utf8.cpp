/*
 * Converts between UTF-16 and UTF-8 one code point at a time. AppendUtf8 joins surrogate pairs and
 * hands each value to AppendCodePoint; TrueOfUtf8 and Utf8Prefix both step through the bytes with
 * DecodeAt, so they agree on what is valid. Decoding stops at the first bad sequence, while
 * encoding replaces what it cannot hold and goes on.
 */
#include "reports/utf8.h"

namespace {

// Does not check c: AppendUtf8 has already replaced lone surrogates. U+3042 takes three bytes, E3
// 81 82.
void AppendCodePoint(uint32_t c, std::string* out) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (c >> 6)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (c >> 12)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (c >> 18)));
        out->push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

void AppendUtf8(const TrueText& text, std::string* out) {
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendCodePoint(0x10000 + ((static_cast<uint32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00), out);
            ++i;
        } else if (IsHigh(c) || IsLow(c)) {
            AppendCodePoint(0xFFFD, out);
        } else {
            AppendCodePoint(c, out);
        }
    }
}

std::string Utf8Of(const TrueText& text) {
    std::string out;
    AppendUtf8(text, &out);
    return out;
}

namespace {

// The code point that begins at bytes[i] and its length in bytes; false when the bytes
// there are no UTF-8: a stray or missing continuation, an overlong form, a surrogate or
// a value past U+10FFFF.
bool DecodeAt(const char* bytes, size_t size, size_t i, uint32_t* c, size_t* n) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
        *c = b;
        *n = 1;
    } else if (b >= 0xC2 && b < 0xE0) {
        *c = b & 0x1F;
        *n = 2;
    } else if (b >= 0xE0 && b < 0xF0) {
        *c = b & 0x0F;
        *n = 3;
    } else if (b >= 0xF0 && b < 0xF5) {
        *c = b & 0x07;
        *n = 4;
    } else {
        return false;
    }
    // Tested before the continuation bytes are read, so a sequence cut off at the end is refused
    // without reading past size.
    if (i + *n > size) return false;
    for (size_t k = 1; k < *n; ++k) {
        unsigned char t = static_cast<unsigned char>(bytes[i + k]);
        if ((t & 0xC0) != 0x80) return false;
        *c = (*c << 6) | (t & 0x3F);
    }
    // E0 80 80 decodes to 0 and F4 90 80 80 to 0x110000, so both fail here. Two-byte forms need no
    // such test, as the leads C0 and C1 were refused above.
    return !((*n == 3 && *c < 0x800) || (*n == 4 && (*c < 0x10000 || *c > 0x10FFFF)) ||
             (*c >= 0xD800 && *c <= 0xDFFF));
}

}  // namespace

// On failure out keeps what was converted before the bad bytes.
bool TrueOfUtf8(const std::string& bytes, TrueText* out) {
    out->clear();
    uint32_t c = 0;
    size_t n = 0;
    for (size_t i = 0; i < bytes.size(); i += n) {
        if (!DecodeAt(bytes.data(), bytes.size(), i, &c, &n)) return false;
        if (c >= 0x10000) {
            out->push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            out->push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out->push_back(static_cast<char16_t>(c));
        }
    }
    return true;
}

// A sequence cut off at the end counts as invalid, and the result is where it starts: 41 E3 81
// gives 1.
size_t Utf8Prefix(const char* bytes, size_t size) {
    uint32_t c = 0;
    size_t n = 0;
    for (size_t i = 0; i < size; i += n)
        if (!DecodeAt(bytes, size, i, &c, &n)) return i;
    return size;
}
