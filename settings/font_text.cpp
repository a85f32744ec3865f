/*
 * Turns a LogFont into one line of text and back. FormatFontText writes the face, a comma and
 * thirteen numbers; ParseFontText splits at that comma, cuts the face to whole characters and
 * feeds the rest to ReadNumber, field by field. Parsing changes the caller's font in place, so the
 * caller fills it with fallback values beforehand.
 */
#include "settings/font_text.h"
#include "engine/cp932.h"
#include <cstdint>
#include <cstdio>
#include <cstring>

const char DefaultFontText[] = "ＭＳ Ｐゴシック,-19 0 0 0 400 0 0 0 128 3 2 1 50";

namespace {

// The face name may come from a record whose 32 bytes are not terminated.
size_t FaceLength(const LogFont& font) {
    size_t n = 0;
    while (n < sizeof font.lfFaceName && font.lfFaceName[n] != '\0') ++n;
    return n;
}

// Reads one decimal number (optional sign) after blanks, as scanf's %d and %u
// would; false when there is none. Values beyond 64 bits are clamped, which
// puts them out of every field's range.
bool ReadNumber(const char*& p, int64_t* value) {
    // Works on a copy, so p moves only when a number was really read.
    const char* q = p;
    while (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n') ++q;
    bool negative = false;
    if (*q == '+' || *q == '-') negative = (*q++ == '-');
    if (*q < '0' || *q > '9') return false;
    int64_t v = 0;
    // Once v passes (INT64_MAX - 9) / 10, the next digit pins it to INT64_MAX and later digits
    // keep it there, so the multiplication cannot overflow.
    for (; *q >= '0' && *q <= '9'; ++q)
        v = v > (INT64_MAX - 9) / 10 ? INT64_MAX : v * 10 + (*q - '0');
    *value = negative ? -v : v;
    p = q;
    return true;
}

}  // namespace

void FormatFontText(const LogFont& font, char* text, size_t size) {
    if (size == 0) return;
    // The precision keeps the read inside lfFaceName even without a terminator; a text too long
    // for size is cut.
    std::snprintf(text, size, "%.*s,%d %d %d %d %d %u %u %u %u %u %u %u %u",
                  static_cast<int>(FaceLength(font)), font.lfFaceName,
                  static_cast<int>(font.lfHeight), static_cast<int>(font.lfWidth),
                  static_cast<int>(font.lfEscapement), static_cast<int>(font.lfOrientation),
                  static_cast<int>(font.lfWeight),
                  unsigned{font.lfItalic}, unsigned{font.lfUnderline}, unsigned{font.lfStrikeOut},
                  unsigned{font.lfCharSet}, unsigned{font.lfOutPrecision},
                  unsigned{font.lfClipPrecision}, unsigned{font.lfQuality},
                  unsigned{font.lfPitchAndFamily});
}

void ParseFontText(const char* text, LogFont* font) {
    size_t length = 0;
    while (length < FaceSearchLimit && text[length] != '\0' && text[length] != ',') ++length;
    // The limit is tested first, so a comma at byte 160 does not count.
    const bool hasComma = length < FaceSearchLimit && text[length] == ',';

    // The face: whole characters only, at most 31 bytes.
    size_t face = 0;
    for (const char* p = text; static_cast<size_t>(p - text) < length;) {
        const char* next = NextChar932(p);
        size_t end = static_cast<size_t>(next - text);
        // A character reaching past the comma or byte 31 is dropped whole: after 30 ASCII bytes a
        // two-byte character would end at 32, so the face stays at 30.
        if (end > length || end > FaceNameMax) break;
        face = end;
        p = next;
    }
    // Clears the old name's tail and, with at most 31 bytes copied, leaves the terminator in
    // place.
    std::memset(font->lfFaceName, 0, sizeof font->lfFaceName);
    std::memcpy(font->lfFaceName, text, face);
    if (!hasComma) return;

    // The order of both arrays is the order of the numbers in the text.
    int32_t* const words[] = {&font->lfHeight, &font->lfWidth, &font->lfEscapement,
                              &font->lfOrientation, &font->lfWeight};
    uint8_t* const bytes[] = {&font->lfItalic, &font->lfUnderline, &font->lfStrikeOut,
                              &font->lfCharSet, &font->lfOutPrecision, &font->lfClipPrecision,
                              &font->lfQuality, &font->lfPitchAndFamily};
    const char* p = text + length + 1;
    int64_t v = 0;
    for (int32_t* field : words) {
        if (!ReadNumber(p, &v)) return;
        // A number that does not fit is still consumed, so the next one goes to the next field.
        if (v >= INT32_MIN && v <= INT32_MAX) *field = static_cast<int32_t>(v);
    }
    for (uint8_t* field : bytes) {
        if (!ReadNumber(p, &v)) return;
        if (v >= 0 && v <= 255) *field = static_cast<uint8_t>(v);
    }
}
