// Widths of texts in the font of a device context as GetTextExtentPoint32A gives them,
// summed from the width of each character, which the context is asked once: a call per
// cell made the columns of 200,000 rows take seconds.
#pragma once
#include <windows.h>
#include <cstdint>
#include <unordered_map>

struct TextMeter {
    HDC dc;
    int32_t single[256];
    std::unordered_map<uint32_t, int32_t> doubles;   // lead byte << 8 | trail byte
};

// The width of a text in the font selected into the device context (a MeasureTextFn
// whose context is the HDC): one call, for a few texts.
int32_t MeasureInDc(void* dc, const char* text);

// Reads the width of every single-byte character of the font selected into dc.
void StartMeter(TextMeter* meter, HDC dc);
// The width of a code page 932 text; context is the TextMeter (a MeasureTextFn).
int32_t MeasureWithMeter(void* context, const char* text);
