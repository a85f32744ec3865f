// Directory and extension tables built in memory, as a finished scan leaves them.
#pragma once
#include "engine/tables.h"
#include "settings/settings.h"
#include <gtest/gtest.h>
#include <cstdint>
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

// Holds the rows that DirTab and ExtTab point at while a test runs, over the fake
// platform and settings that show every column in bytes.
class TableFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void SetDirs(const std::vector<FixtureDir>& rows);
    void SetExts(const std::vector<FixtureExt>& rows);

    SettingsRecord saved;
    std::vector<std::vector<char>> names;
    std::vector<DirRecord> dirs;
    std::vector<ExtRecord> exts;
};

// C:\WORK\ with a 100-byte file in the root, DOCS (1000 and 2000 bytes), DOCS\OLD
// (500 bytes) and SRC (4000, 4000 and 2000 bytes), 4096-byte clusters, rolled up, in
// the order a finished scan leaves before its sort: the walk's post-order, "\." and "\TOTAL".
std::vector<FixtureDir> WorkTree();
