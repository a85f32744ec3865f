// The progress line of a scan: how often it is rewritten and what it holds at a
// given console width.
#include "view/progress_line.h"
#include "testing/table_fixture.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(ProgressPace, AtMostTenLinesASecond) {
    struct Case {
        std::vector<uint32_t> ticks;
        std::vector<bool> due;
    };
    const Case cases[] = {
        {{0}, {true}},
        {{5000, 5001, 5099, 5100, 5150, 5230, 5329, 5330}, {true, false, false, true, false, true, false, true}},
        // The tick count wraps after 49.7 days.
        {{0xFFFFFFF0u, 0xFFFFFFFFu, 0x10, 0x54, 0x60}, {true, false, false, true, false}},
    };
    for (const Case& c : cases) {
        Pace pace(ProgressIntervalMs);
        for (size_t i = 0; i < c.ticks.size(); ++i)
            EXPECT_EQ(pace.Due(c.ticks[i]), c.due[i]) << "tick " << c.ticks[i];
    }
}

std::string Line(uint32_t directories, uint32_t files, uint64_t bytes, const char* entering, unsigned width) {
    char out[2048];
    FormatProgressLine(out, sizeof out, directories, files, bytes, entering, width);
    return out;
}

TEST(ProgressLine, CountsBytesAndTheDirectoryWithinTheWidth) {
    const std::string counts = "ディレクトリ 12  ファイル 3456  7,890,123 バイト  ";
    struct Case {
        const char* entering;
        unsigned width;
        std::string line;
    };
    const Case cases[] = {
        {"C:\\WORK\\DOCS\\", 80, counts + "C:\\WORK\\DOCS\\"},
        {"", 80, counts},
        // One column stays free, so the line never wraps onto the next.
        {"C:\\WORK\\DOCS\\", static_cast<unsigned>(counts.size() + 14), counts + "C:\\WORK\\DOCS\\"},
        {"C:\\WORK\\DOCS\\", static_cast<unsigned>(counts.size() + 13), counts + "...ORK\\DOCS\\"},
        // A trail byte 0x5C is no place to cut: 表 is 0x95 0x5C, kept whole or left out.
        {"C:\\\x95\x5C\x95\x5C\\", static_cast<unsigned>(counts.size() + 8), counts + "...\x95\x5C\\"},
        {"C:\\\x95\x5C\x95\x5C\\", static_cast<unsigned>(counts.size() + 6), counts + "...\\"},
        {"C:\\WORK\\", static_cast<unsigned>(counts.size() + 4), counts},
        // A console narrower than the counts shows as much of them as fits, whole characters.
        {"C:\\WORK\\", 14, "ディレクトリ "},
        {"C:\\WORK\\", 13, "ディレクトリ"},
        {"C:\\WORK\\", 12, "ディレクト"},
    };
    for (const Case& c : cases) {
        std::string line = Line(12, 3456, 7890123, c.entering, c.width);
        EXPECT_EQ(line, c.line) << c.entering << " width " << c.width;
        EXPECT_LT(line.size(), c.width) << c.entering << " width " << c.width;
    }
}

TEST(ProgressLine, TheWalkIsOverAtTheFirstTextThatNamesNoDirectoryOfIt) {
    struct Case {
        const char* status;
        bool over;
    };
    const Case cases[] = {
        {"", false},   // the scan's first text, before the walk
        {"C:\\WORK\\", false},
        {"c:\\work\\", false},
        {"C:\\WORK\\DOCS\\OLD\\", false},
        {"C:\\WORK\\\x95\x5C\\", false},
        {"C:\\WORKS\\", true},
        {"只今、調査中です！！", true},
        {"只今、ソート中です！！", true},
    };
    for (const Case& c : cases) EXPECT_EQ(WalkIsOver(c.status, "C:\\WORK\\"), c.over) << c.status;
}

class ScanProgressTest : public TableFixture {};

// The line as a wide console or status bar shows it, or "" when none is due.
std::string DueLine(ScanProgress* progress, uint32_t now) {
    if (!ProgressLineDue(progress, now)) return "";
    char line[2048];
    FormatScanProgress(*progress, 200, line, sizeof line);
    return line;
}

TEST_F(ScanProgressTest, TheWalksCountsBesideItsTextsUntilTheWalkIsOver) {
    ScanProgress progress;
    StartScanProgress(&progress, "C:\\WORK\\");
    TakeStatusText(&progress, "");
    EXPECT_EQ(DueLine(&progress, 1000), "ディレクトリ 0  ファイル 0  0 バイト  C:\\WORK\\");
    TakeStatusText(&progress, "C:\\WORK\\DOCS\\");
    EXPECT_EQ(DueLine(&progress, 1040), "");   // 40 ms after the last line
    EXPECT_EQ(DueLine(&progress, 1100), "ディレクトリ 0  ファイル 0  0 バイト  C:\\WORK\\DOCS\\");

    // Two directories finished and three extensions tallied, the walk inside a third.
    SetDirs({{"C:\\WORK\\DOCS\\OLD", 2, 0, 0, 1, 1, 500, 500, 0, 0}, {"C:\\WORK\\DOCS", 1, 1, 1, 2, 3, 3000, 3500, 0, 0}});
    SetExts({{"TXT", 3, 3500, 0}, {"EXE", 2, 8000, 0}});
    TakeStatusText(&progress, "C:\\WORK\\SRC\\");
    EXPECT_EQ(DueLine(&progress, 1200), "ディレクトリ 2  ファイル 5  11,500 バイト  C:\\WORK\\SRC\\");

    // The roll-up's text ends the walk: the total rows that follow are not counted again.
    TakeStatusText(&progress, "只今、調査中です！！");
    SetDirs({{"C:\\WORK\\DOCS\\OLD", 2, 0, 0, 1, 1, 500, 500, 0, 0}, {"C:\\WORK\\DOCS", 1, 1, 1, 2, 3, 3000, 3500, 0, 0},
             {"\\TOTAL", 1, 2, 2, 5, 5, 11500, 11500, 0, 0}});
    SetExts({{"TXT", 3, 3500, 0}, {"EXE", 2, 8000, 0}, {"***", 5, 11500, 0}});
    EXPECT_EQ(DueLine(&progress, 1300), "ディレクトリ 2  ファイル 5  11,500 バイト  只今、調査中です！！");
    TakeStatusText(&progress, "C:\\WORK\\");   // no walk's text after that
    EXPECT_EQ(DueLine(&progress, 1400), "ディレクトリ 2  ファイル 5  11,500 バイト  C:\\WORK\\");
}

}  // namespace
