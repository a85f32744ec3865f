#include "view/win32/gauge.h"

void FillGauge(HDC dc, int percent, COLORREF colour, int x, int y, int w, int h) {
    if (percent <= 0) return;
    // The product goes through single precision first, as the gauges always have.
    float product = static_cast<float>(w) * static_cast<float>(percent);
    int length = static_cast<int>(static_cast<double>(product) / 100.0);
    RECT bar = {x, y, x + length, y + h};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
}
