// Small directory and extension tables built in memory for the list and row tests.
#pragma once
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include "view/list_contents.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

struct FixtureDir {
    std::string name;
    int32_t depth;
    uint32_t subdirsOwn, subdirsTree, filesOwn, filesTree;
    uint64_t sizeOwn, sizeTree, gapOwn, gapTree;
};

struct FixtureExt {
    const char* text;
    uint32_t count;
    uint64_t size, gap;
};

// Holds the rows that DirTab and ExtTab point at while a test runs.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        saved = Settings;
        std::memset(&Settings, 0, sizeof Settings);
        Settings.Sort = 0;
        Settings.DspExt = DirectoryMode;
        Settings.DspByte = UnitByte;
        Settings.DRVFlag = 1;
        Settings.CurClipCopy = 1;
        Settings.Bold = 1;
        CurrentLevel = 1;
        CompareMode = ByComponent;
        ScanDriveCapacity = 0;
        DotRowIndex = -1;
        SetDirs({});
        SetExts({});
    }
    void TearDown() override {
        DirTab = DirTable{};
        ExtTab = ExtTable{};
        Settings = saved;
        CurrentLevel = 1;
        DotRowIndex = -1;
    }

    void SetDirs(const std::vector<FixtureDir>& rows) {
        names.assign(rows.size() + 1, std::vector<char>());
        dirs.assign(rows.size() + 1, DirRecord{});
        for (size_t i = 0; i < rows.size(); ++i) {
            const FixtureDir& f = rows[i];
            names[i + 1].assign(f.name.begin(), f.name.end());
            names[i + 1].push_back('\0');
            dirs[i + 1] = DirRecord{names[i + 1].data(), f.depth, f.subdirsOwn, f.subdirsTree,
                                    f.filesOwn, f.filesTree, f.sizeOwn, f.sizeTree, f.gapOwn, f.gapTree};
        }
        DirTab.rows = dirs.data();
        DirTab.count = static_cast<uint32_t>(rows.size());
        DirTab.capacity = static_cast<uint32_t>(dirs.size());
    }

    void SetExts(const std::vector<FixtureExt>& rows) {
        exts.assign(rows.size() + 1, ExtRecord{});
        for (size_t i = 0; i < rows.size(); ++i) {
            std::strncpy(exts[i + 1].text, rows[i].text, sizeof exts[i + 1].text - 1);
            exts[i + 1].count = rows[i].count;
            exts[i + 1].size = rows[i].size;
            exts[i + 1].gap = rows[i].gap;
        }
        ExtTab.rows = exts.data();
        ExtTab.count = static_cast<uint32_t>(rows.size());
        ExtTab.capacity = static_cast<uint32_t>(exts.size());
        ExtTab.index = nullptr;
    }

    SettingsRecord saved;
    std::vector<std::vector<char>> names;
    std::vector<DirRecord> dirs;
    std::vector<ExtRecord> exts;
};

// C:\WORK\ with a 100-byte file in the root, DOCS (1000 and 2000 bytes), DOCS\OLD
// (500 bytes) and SRC (4000, 4000, 2000 bytes), 4096-byte clusters, rolled up,
// in the order of the walk (before any sort).
inline std::vector<FixtureDir> WorkTree() {
    return {
        {"C:\\WORK\\DOCS\\OLD", 2, 0, 0, 1, 1, 500, 500, 3596, 3596},
        {"C:\\WORK\\DOCS", 1, 1, 1, 2, 3, 3000, 3500, 5192, 8788},
        {"C:\\WORK\\SRC", 1, 0, 0, 3, 3, 10000, 10000, 2288, 2288},
        {"\\.", 1, 2, 2, 1, 1, 100, 100, 3996, 3996},
        {"\\TOTAL", 1, 3, 3, 7, 7, 13600, 13600, 15072, 15072},
    };
}

// The extensions of the same scan: DOCS and OLD hold .TXT files, the rest .EXE.
inline std::vector<FixtureExt> WorkExtensions() {
    return {
        {"TXT", 3, 3500, 8788},
        {"EXE", 4, 10100, 6284},
        {"***", 7, 13600, 15072},
    };
}
