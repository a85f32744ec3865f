// How far a scan has got, in the real window's status bar.
#include "shell/tests/win32/shell_fixture.h"
#include "testing/win32/pictures.h"
#include <gtest/gtest.h>
#include <regex>

namespace {

// Every text part 0 of the status bar is given, with the clock's time then.
struct StatusRecord {
    std::string text;
    uint32_t at;
};

// A clock that moves 7 ms at every reading, so that the scan of a small tree spans many
// tenths of a second; and the status bar's texts as they are set.
struct ClockAndStatus : HostHook<ClockAndStatus> {
    uint32_t clock = 100000;
    std::vector<StatusRecord> shown;
    WNDPROC statusProc;
    const char* picture = nullptr;   // taken at the eighth progress line
    int progressLines = 0;

    static uint32_t Tick() { return Current()->clock += 7; }
    static LRESULT CALLBACK Status(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        ClockAndStatus* me = Current();
        if (message != SB_SETTEXTA || LOWORD(wParam) != 0)
            return CallWindowProcA(me->statusProc, window, message, wParam, lParam);
        me->shown.push_back({reinterpret_cast<const char*>(lParam), me->clock});
        LRESULT result = CallWindowProcA(me->statusProc, window, message, wParam, lParam);
        if (me->shown.back().text.rfind("ディレクトリ ", 0) == 0 && ++me->progressLines == 8 && me->picture)
            SaveWindowPicture(MainWindow, me->picture);
        return result;
    }
    ClockAndStatus() {
        pump.TickCount = Tick;
        statusProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(StatusBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Status)));
    }
    ~ClockAndStatus() {
        SetWindowLongPtrA(StatusBar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(statusProc));
    }
};

struct ProgressLine {
    uint32_t directories, files;
    uint64_t bytes;
    std::string status;
    uint32_t at;
};

// The texts that are progress lines, read back into their parts.
std::vector<ProgressLine> ProgressLines(const std::vector<StatusRecord>& shown) {
    const std::regex form("ディレクトリ (\\d+)  ファイル (\\d+)  ([0-9,]+) バイト  (.*)");
    std::vector<ProgressLine> lines;
    for (const StatusRecord& r : shown) {
        std::smatch m;
        if (!std::regex_match(r.text, m, form)) continue;
        std::string bytes = m[3];
        bytes.erase(std::remove(bytes.begin(), bytes.end(), ','), bytes.end());
        lines.push_back({static_cast<uint32_t>(std::stoul(m[1])), static_cast<uint32_t>(std::stoul(m[2])),
                         std::stoull(bytes), m[4], r.at});
    }
    return lines;
}

class ScanProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = FixtureRoot(std::to_string(::testing::UnitTest::GetInstance()->current_test_info()->line()).c_str());
        std::vector<std::string> lines;
        for (int d = 0; d < 40; ++d)
            for (int f = 0; f < 3; ++f)
                lines.push_back("T\\D" + std::to_string(d) + "\\S\\f" + std::to_string(f) + ".dat " + std::to_string(100 * (d + f)));
        MakeTree(base, lines);
        root = base + "T\\";
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
        // Wide enough for the counts and the whole of every path of the tree.
        SetWindowPos(MainWindow, nullptr, 0, 0, 1000, 374, SWP_NOMOVE | SWP_NOZORDER);
    }
    void TearDown() override { CloseMainWindow(); }
    std::string base, root;
};

TEST_F(ScanProgressTest, TheCountsSoFarStandBesideTheDirectoryEnteredTenTimesASecondAtMost) {
    ClockAndStatus record;
    record.picture = "scan_progress.bmp";
    ASSERT_EQ(ScanPath(root), 0);
    const std::vector<ProgressLine> lines = ProgressLines(record.shown);
    ASSERT_GE(lines.size(), 5u) << record.shown.size() << " texts";

    const DirRecord& total = DirTab.rows[DirTab.count];
    EXPECT_EQ(lines.front().status, root) << "the root, at once";
    bool enteredBelow = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const ProgressLine& line = lines[i];
        if (i > 0) {
            EXPECT_GE(line.at - lines[i - 1].at, 100u) << line.status;
            EXPECT_GE(line.directories, lines[i - 1].directories);
            EXPECT_GE(line.files, lines[i - 1].files);
            EXPECT_GE(line.bytes, lines[i - 1].bytes);
        }
        EXPECT_LE(line.directories, total.subdirsTree + 1);
        EXPECT_LE(line.files, total.filesTree);
        EXPECT_LE(line.bytes, total.sizeTree);
        const bool walking = line.status.compare(0, root.size(), root) == 0;
        if (walking && line.status.size() > root.size()) enteredBelow = true;
        // After the walk the counts stand at what it found, beside the scan's later steps.
        if (!walking) {
            EXPECT_EQ(line.directories, total.subdirsTree + 1) << line.status;
            EXPECT_EQ(line.files, total.filesTree) << line.status;
            EXPECT_EQ(line.bytes, total.sizeTree) << line.status;
        }
    }
    EXPECT_TRUE(enteredBelow);
    EXPECT_GT(lines.back().files, 0u);
    // Once the scan is done, the drive line.
    EXPECT_EQ(StatusText().find("ﾄﾞﾗｲﾌﾞ：C"), 0u) << StatusText();
    EXPECT_EQ(record.shown.back().text, StatusText());
}

// No status text comes while the walk lists one directory of many files: the counts go on.
TEST_F(ScanProgressTest, TheCountsGoOnInsideOneLargeDirectory) {
    std::vector<std::string> lines;
    for (int f = 0; f < 400; ++f) lines.push_back("W\\Many\\f" + std::to_string(f) + ".txt 10");
    MakeTree(base, lines);
    ClockAndStatus record;
    ASSERT_EQ(ScanPath(base + "W\\"), 0);
    std::vector<uint32_t> counts;
    for (const ProgressLine& line : ProgressLines(record.shown))
        if (line.status == base + "W\\Many\\") counts.push_back(line.files);
    ASSERT_GE(counts.size(), 3u);
    for (size_t i = 1; i < counts.size(); ++i) EXPECT_GT(counts[i], counts[i - 1]);
}

TEST_F(ScanProgressTest, ADeletionShowsItsEntriesAndItsRescanTheCounts) {
    ASSERT_EQ(ScanPath(root), 0);
    ASSERT_TRUE(SelectListedRow("D7"));
    ClockAndStatus record;
    {
        MessageBoxCatcher yes;
        yes.press = IDYES;
        Command(CMD_DELETEDIR);
        ASSERT_EQ(yes.texts.size(), 1u);
    }
    ASSERT_EQ(GetFileAttributesA((root + "D7").c_str()), INVALID_FILE_ATTRIBUTES);
    // The deletion names what it removes, as before; then the rescan counts from the root.
    size_t firstLine = record.shown.size();
    for (size_t i = 0; i < record.shown.size() && firstLine == record.shown.size(); ++i)
        if (record.shown[i].text.rfind("ディレクトリ ", 0) == 0) firstLine = i;
    ASSERT_LT(firstLine, record.shown.size());
    bool deletionNamed = false;
    for (size_t i = 0; i < firstLine; ++i)
        if (record.shown[i].text.rfind(root + "D7", 0) == 0) deletionNamed = true;
    EXPECT_TRUE(deletionNamed);
    EXPECT_EQ(ProgressLines(record.shown).front().status, root);
    EXPECT_EQ(StatusText().find("ﾄﾞﾗｲﾌﾞ：C"), 0u) << StatusText();
}

}  // namespace
