// A fresh fake platform, fresh tables and quiet settings for every engine test.
#pragma once
#include "engine/scan.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/walk.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include "testing/scan_setup.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class ScanFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        Settings = SettingsRecord{};
        Settings.DspByte = UnitByte;
        ASSERT_EQ(ReadyFakeScan(), 0);
    }
    // Also puts back what a test may have replaced: a failing allocator or a set TablesReleased
    // would otherwise carry over into the next test.
    void TearDown() override {
        EndFakeScan();
        options = QuietScan();
        TableMemory = savedMemory;
        TablesReleased = false;
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (uint32_t i = 1; i <= DirTab.count; ++i) names.push_back(DirTab.rows[i].name);
        return names;
    }
    // The match is exact, case included. The pointer leads into the table, so look the row up
    // again after another scan.
    static const DirRecord* Row(const std::string& name) {
        for (uint32_t i = 1; i <= DirTab.count; ++i)
            if (name == DirTab.rows[i].name) return &DirTab.rows[i];
        return nullptr;
    }
    // The first match wins: with a file named b.*** in the scan, *** finds its ordinary row and
    // not the total behind it.
    static const ExtRecord* Ext(const std::string& text) {
        for (uint32_t i = 1; i <= ExtTab.count; ++i)
            if (text == ExtTab.rows[i].text) return &ExtTab.rows[i];
        return nullptr;
    }

    // The tests' scans: name order, 4096-byte clusters, listed sizes, no window notices.
    static ScanOptions QuietScan() {
        ScanOptions quiet = {};
        quiet.sort = SortNameAscending;
        quiet.walk.clusterSize = 4096;
        return quiet;
    }
    void Scan(char* path, const TrueText* spelling = nullptr) { ScanDirectory(run, path, spelling, options); }
    void WalkInto(const char* root, int32_t limit = ScanDepthLimit) {
        TableSink tables(&DirTab, &ExtTab);
        WalkDirectory(run, tables.sink, options.walk, root, 0, limit);
    }

    // The tables the tests' scans and walks are given: the fake's, unless a test puts its own in.
    RunPlatform run = FakeRun();
    ScanOptions options = QuietScan();
    void* (*savedMemory)(void*, size_t) = TableMemory;
};
