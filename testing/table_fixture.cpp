/*
 * Fills DirTab and ExtTab straight from a test's rows, so that code reading finished tables can
 * run without a scan. The global tables point into the fixture's own vectors, with the rows
 * starting at index 1, and TearDown resets them before those vectors are destroyed. SetUp saves
 * Settings and TearDown puts them back.
 */
#include "testing/table_fixture.h"
#include "engine/earlier_figures.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "testing/fake_host.h"
#include "view/list_contents.h"
#include <cstring>

void TableFixture::SetUp() {
    InstallFakeHost();
    saved = Settings;
    std::memset(&Settings, 0, sizeof Settings);
    Settings.Sort = SortNameAscending;
    Settings.DspExt = DirectoryMode;
    Settings.DspByte = UnitByte;
    Settings.DRVFlag = 1;
    Settings.CurClipCopy = 1;
    SetCurrentLevel(1);
    CompareMode = ByComponent;
    ScanDriveCapacity = 0;
    ListedLevel.dotIndex = -1;
    SetDirs({});
    SetExts({});
}

void TableFixture::TearDown() {
    ReleaseEarlierFigures(&DirTab);
    DirTab = DirTable{};
    ExtTab = ExtTable{};
    Settings = saved;
    SetCurrentLevel(1);
    ListedLevel.dotIndex = -1;
}

void TableFixture::SetDirs(const std::vector<FixtureDir>& rows) {
    // Must come before DirTab is overwritten below, while the table still holds what is to be
    // released.
    ReleaseEarlierFigures(&DirTab);
    // Sized once, before any record takes a pointer into it; resizing names later could leave the
    // rows pointing at freed text.
    names.assign(rows.size() + 1, std::vector<char>());
    dirs.assign(rows.size() + 1, DirRecord{});
    for (size_t i = 0; i < rows.size(); ++i) {
        const FixtureDir& f = rows[i];
        names[i + 1].assign(f.name.begin(), f.name.end());
        names[i + 1].push_back('\0');
        dirs[i + 1] = DirRecord{names[i + 1].data(), f.depth, f.subdirsOwn, f.subdirsTree,
                                f.filesOwn, f.filesTree, f.sizeOwn, f.sizeTree, f.gapOwn, f.gapTree};
    }
    // Five rows give the numbers 5 and 6: the second includes the unused row 0.
    DirTab = DirTable{dirs.data(), static_cast<uint32_t>(rows.size()),
                      static_cast<uint32_t>(dirs.size()), nullptr, nullptr, nullptr};
}

void TableFixture::SetExts(const std::vector<FixtureExt>& rows) {
    exts.assign(rows.size() + 1, ExtRecord{});
    for (size_t i = 0; i < rows.size(); ++i) {
        // Copies at most one character less than the field holds. The record was zeroed, so a
        // longer text is cut but still terminated.
        std::strncpy(exts[i + 1].text, rows[i].text, sizeof exts[i + 1].text - 1);
        exts[i + 1].count = rows[i].count;
        exts[i + 1].size = rows[i].size;
        exts[i + 1].gap = rows[i].gap;
    }
    ExtTab = ExtTable{exts.data(), static_cast<uint32_t>(rows.size()),
                      static_cast<uint32_t>(exts.size()), nullptr};
}

std::vector<FixtureDir> WorkTree() {
    // The gaps are the unused ends of 4096-byte clusters. DOCS has 3096 + 2096 = 5192 of its own,
    // and 8788 with OLD's 3596; SRC's 2288 and the root file's 3996 bring the total to 15072.
    return {
        {"C:\\WORK\\DOCS\\OLD", 2, 0, 0, 1, 1, 500, 500, 3596, 3596},
        {"C:\\WORK\\DOCS", 1, 1, 1, 2, 3, 3000, 3500, 5192, 8788},
        {"C:\\WORK\\SRC", 1, 0, 0, 3, 3, 10000, 10000, 2288, 2288},
        {"\\.", 1, 2, 2, 1, 1, 100, 100, 3996, 3996},
        {"\\TOTAL", 1, 3, 3, 7, 7, 13600, 13600, 15072, 15072},
    };
}
