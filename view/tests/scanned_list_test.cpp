// The list and its texts after a real scan of a fake tree, not a hand-built table.
#include "engine/sort.h"
#include "engine/scan.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include "testing/scan_setup.h"
#include "view/list_contents.h"
#include "view/row_text.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The list is passed as an untyped pointer, so it must be the address of a std::vector<int32_t>;
// the cast cannot check this.
void AddToVector(void* list, int32_t rowNumber) {
    static_cast<std::vector<int32_t>*>(list)->push_back(rowNumber);
}
void ClearVector(void* list) { static_cast<std::vector<int32_t>*>(list)->clear(); }

struct ShownRow {
    std::string name, line;
    bool operator==(const ShownRow& o) const { return name == o.name && line == o.line; }
};
std::ostream& operator<<(std::ostream& out, const ShownRow& r) { return out << "[" << r.name << "|" << r.line << "]"; }

class ScannedListTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        saved = Settings;
        // Starts from zeroed settings, so that values left by an earlier test cannot change the
        // scan or the texts; the lines below then set the few that matter here.
        Settings = SettingsRecord{};
        Settings.DRVFlag = 1;
        Settings.CurClipCopy = Settings.CutPathCopy = 1;
        Settings.DspExt = DirectoryMode;
        Settings.DspByte = UnitByte;
        Settings.Sort = SortSizeDescending;
        ASSERT_EQ(ReadyFakeScan(), 0);
        AddWorkFiles();
        char path[PathBufferSize] = "C:\\WORK\\";
        ScanWithSettings(FakeRun(), path);
        // A scan that was broken off would leave partial tables, and the row checks would then
        // fail for a misleading reason.
        ASSERT_FALSE(AbortFlag);
    }
    void TearDown() override {
        EndFakeScan();
        Settings = saved;
        // The current level and ListedLevel are globals, so they go back to the top level here;
        // otherwise the next test would start inside an opened directory.
        SetCurrentLevel(1);
        ListedLevel.dotIndex = -1;
    }

    // Turns the row numbers that the fill function put into items into texts. It reads
    // ListedLevel, so it must run after the fill for the level in question and before another one
    // is filled.
    std::vector<ShownRow> Shown() {
        std::vector<ShownRow> rows;
        for (int32_t r : items) {
            RowCells cells;
            std::memset(&cells, 0, sizeof cells);
            uint32_t colour;
            BuildRowCells(&cells, ListedLevel, r, false, &colour);
            char line[RowLineSize];
            BuildRowLine(line, ListedLevel, r, false);
            rows.push_back(ShownRow{cells.name, line});
        }
        return rows;
    }

    SettingsRecord saved;
    std::vector<int32_t> items;
    // Holds the address of items, so the vector may be cleared between levels but must live as
    // long as ops.
    ListBoxOps ops{&items, AddToVector, ClearVector};
};

// The "." row is sorted by size with the rest: last of the three with 100 bytes at the top, first
// with 3,000 inside DOCS. TOTAL stays at the end although it is the largest. Ratios in DOCS still
// use the 13,600 bytes of the whole scan, so its total reads 25.74%.
TEST_F(ScannedListTest, TopLevelThenAnOpenedDirectory) {
    FillTopLevel(&ops);
    EXPECT_EQ(Shown(), (std::vector<ShownRow>{
                           {" SRC", "       10,000       2,288  73.53%    3/   0"},
                           {" DOCS", "        3,500       8,788  25.74%    3/   1"},
                           {" .", "          100       3,996   0.74%    1/   2"},
                           {" TOTAL", "       13,600      15,072 100.00%    7/   3"},
                       }));

    items.clear();
    // The level is switched before the fill, as the rows and texts depend on it.
    SetCurrentLevel(2);
    FillDirectoryLevel(&ops, "C:\\WORK\\DOCS\\");
    EXPECT_EQ(Shown(), (std::vector<ShownRow>{
                           {" .", "        3,000       5,192  22.06%    2/   1"},
                           {" OLD", "          500       3,596   3.68%    1/   0"},
                           {" TOTAL", "        3,500       8,788  25.74%    3/   1"},
                       }));
}

TEST_F(ScannedListTest, ExtensionRows) {
    Settings.DspExt = ExtensionMode;
    FillTopLevel(&ops);
    EXPECT_EQ(Shown(), (std::vector<ShownRow>{
                           {" EXE", "       10,100       6,284  74.26%    4"},
                           {" TXT", "        3,500       8,788  25.74%    3"},
                           {" TOTAL", "       13,600      15,072 100.00%    7"},
                       }));
}

// café and cafè both show as caf?: opened, each lists its own sub-directory only.
TEST_F(ScannedListTest, ADirectoryOfTheSameTextAsAnotherListsItsOwnRows) {
    // The two accented letters have no place in code page 932, so both names turn into the same
    // text. The sub-directories differ in size, 100 against 20,000, which shows whose rows were
    // listed.
    AddFakeTree(u"C:\\UNI\\", {u"café\\sub\\a 100", u"café\\b 1", u"cafè\\sub\\a 20000", u"cafè\\b 2"});
    char path[PathBufferSize] = "C:\\UNI\\";
    ScanWithSettings(FakeRun(), path);
    const struct { const char16_t* name; const char* sub; } levels[] = {{u"café", "100"}, {u"cafè", "20,000"}};
    for (const auto& level : levels) {
        items.clear();
        SetCurrentLevel(2);
        TrueText truePath = u"C:\\UNI\\" + std::u16string(level.name) + u"\\";
        // The text path is identical in both rounds; just the true UTF-16 path tells the two
        // directories apart.
        FillDirectoryLevel(&ops, "C:\\UNI\\caf?\\", &truePath);
        std::vector<ShownRow> shown = Shown();
        ASSERT_EQ(shown.size(), 3u) << level.sub;   // ".", sub, " TOTAL"
        size_t subs = 0;
        for (const ShownRow& row : shown)
            if (row.name == " sub") {
                ++subs;
                // The first 13 characters are the size column: "100" follows ten spaces, "20,000"
                // follows seven.
                EXPECT_EQ(row.line.substr(0, 13), std::string(13 - std::strlen(level.sub), ' ') + level.sub);
            }
        // Without this count the test would pass when no row is called " sub", since the size
        // check above would never run.
        EXPECT_EQ(subs, 1u);
    }
}

}  // namespace
