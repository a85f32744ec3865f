// A plain filled bar, as the drive-information dialog draws its gauges.
#pragma once
#include <windows.h>

// Fills (x, y) to (x + floor(w * p / 100), y + h) with a solid brush of colour;
// p = 100 fills the full width, p <= 0 fills nothing.
void FillGauge(HDC dc, int percent, COLORREF colour, int x, int y, int w, int h);
