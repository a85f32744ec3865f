/*
 * Feeds RepairLoadedSettings one list font at a time and checks that the font either survives byte
 * for byte or gives way as a whole to DefaultFont. Each case starts from fresh defaults, sets the
 * face name and five numbers on a copy of DefaultFont, and stores it in the global Settings as if
 * it had been loaded. The comparison covers the complete structure, so a font with only its bad
 * field corrected fails too.
 */
#include "shell/tests/win32/shell_fixture.h"
#include <gtest/gtest.h>

namespace {

struct FontCase {
    const char* label;
    int32_t height, width, escapement, orientation, weight;
    bool kept;
};

// A font from the registry that no font dialog would give is replaced by the default list font.
TEST(Qa2Startup, UnusableListFontFromTheRegistryGivesWayToTheDefault) {
    const FontCase cases[] = {
        {"default metrics", -19, 0, 0, 0, 400, true},
        {"bold, positive height", 24, 0, 0, 0, 700, true},
        {"largest height", -200, 0, 0, 0, 400, true},
        {"rows thousands of pixels high", -5000, 0, 0, 0, 400, false},
        {"huge cell height", 5000, 0, 0, 0, 400, false},
        {"huge width", -19, 4000, 0, 0, 400, false},
        {"negative width", -19, -3, 0, 0, 400, false},
        {"turned text", -19, 0, 900, 900, 400, false},
        {"weight beyond the scale", -19, 0, 0, 0, 99999, false},
        {"negative weight", -19, 0, 0, 0, -1, false},
    };
    for (const FontCase& c : cases) {
        ApplyDefaults(&Settings);
        LogFont font = DefaultFont;
        lstrcpyA(font.lfFaceName, "IPAPGothic");
        font.lfHeight = c.height;
        font.lfWidth = c.width;
        font.lfEscapement = c.escapement;
        font.lfOrientation = c.orientation;
        font.lfWeight = c.weight;
        Settings.Font = font;
        RepairLoadedSettings();
        const LogFont& expected = c.kept ? font : DefaultFont;
        EXPECT_EQ(std::memcmp(&Settings.Font, &expected, sizeof expected), 0) << c.label;
    }
    // Settings outlives this test, so the last case's font must not reach the next one.
    ApplyDefaults(&Settings);
}

}  // namespace
