/*
 * Fills gauges on a white canvas and checks every pixel, inside and outside the bar, for
 * percentages that include 0, 100 and a negative one.
 */
#include "view/win32/gauge.h"
#include "view/tests/win32/view_windows.h"

namespace {

TEST(FillGauge, FillsTheShareOfTheWidthInTheColour) {
    // Fractions of a pixel are dropped: 33% of 150 is 49.5, filled 49; 1% of 99 fills nothing.
    struct Case {
        int percent, width, filled;
    } cases[] = {
        {100, 150, 150}, {0, 150, 0}, {33, 150, 49}, {50, 7, 3}, {1, 99, 0}, {99, 104, 102}, {-5, 150, 0},
    };
    const uint32_t Green = 0x00FF00, White = 0xFFFFFF;
    for (const Case& c : cases) {
        Canvas canvas(200, 20);
        canvas.Fill(White);
        FillGauge(canvas.dc, c.percent, RGB(0, 255, 0), 10, 4, c.width, 12);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 200; ++x) {
                bool inside = x >= 10 && x < 10 + c.filled && y >= 4 && y < 16;
                ASSERT_EQ(canvas.At(x, y), inside ? Green : White)
                    << c.percent << "% of " << c.width << " at " << x << "," << y;
            }
    }
}

}  // namespace
