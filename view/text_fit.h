// A text cut to a pixel width, whole characters only, with "…" where it was cut.
#pragma once
#include <cstddef>
#include <cstdint>

// Pixel width of a code page 932 text in some font.
typedef int32_t (*MeasureTextFn)(void* context, const char* text);

// The text itself when it measures at most width; otherwise its longest start of whole
// characters that, followed by "…", does (only "…", or nothing, when not even that fits).
// out holds size bytes. Returns true when the text was cut.
bool FitText932(const char* text, int32_t width, MeasureTextFn measure, void* context, char* out, size_t size);
