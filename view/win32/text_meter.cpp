/*
 * Measures text widths, either with one GDI call per text or by adding up remembered character
 * widths. StartMeter must run first, with the font selected, and the same context must stay valid
 * while the meter is used.
 */
#include "view/win32/text_meter.h"
#include "engine/cp932.h"
#include <cstring>

namespace {

int32_t ExtentOf(HDC dc, const char* text, int bytes) {
    SIZE size = {0, 0};
    GetTextExtentPoint32A(dc, text, bytes, &size);
    return size.cx;
}

}  // namespace

int32_t MeasureInDc(void* dc, const char* text) {
    return ExtentOf(static_cast<HDC>(dc), text, static_cast<int>(std::strlen(text)));
}

void StartMeter(TextMeter* meter, HDC dc) {
    meter->dc = dc;
    // Remembered widths belong to one font, so none may survive a restart.
    meter->doubles.clear();
    meter->single[0] = 0;
    for (int c = 1; c < 256; ++c) {
        char one = static_cast<char>(c);
        meter->single[c] = ExtentOf(dc, &one, 1);
    }
}

int32_t MeasureWithMeter(void* context, const char* text) {
    TextMeter* meter = static_cast<TextMeter*>(context);
    int32_t width = 0;
    for (const char* p = text; *p;) {
        const char* next = NextChar932(p);
        const unsigned char lead = static_cast<unsigned char>(p[0]);
        if (next - p == 1) {
            width += meter->single[lead];
        } else {
            // Bytes 0x81 and 0x40 give the key 0x8140; GDI is asked only the first time a key
            // appears.
            uint32_t key = static_cast<uint32_t>(lead) << 8 | static_cast<unsigned char>(p[1]);
            auto known = meter->doubles.find(key);
            if (known == meter->doubles.end()) known = meter->doubles.emplace(key, ExtentOf(meter->dc, p, 2)).first;
            width += known->second;
        }
        p = next;
    }
    return width;
}
