// A fresh fake platform, fresh tables and quiet settings for every engine test.
#pragma once
#include "engine/drain.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

class ScanFixture : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        Fake().disks["C:\\"] = FakeDisk{};
        AbortFlag = false;
        QuitPending = false;
        ResetDrainClock();
        Settings = SettingsRecord{};
        // Inverted flags: 1 leaves the option off.
        Settings.Icon = 1;
        Settings.Flash = 1;
        Settings.NTFScmp = 1;
        Settings.DspByte = UnitByte;
        ScanDriveClusterSize = 4096;
        ScanDriveCapacity = 4096ull * 4000;
        ASSERT_EQ(CreateTables(&DirTab, &ExtTab), 0);
    }
    void TearDown() override {
        DestroyTables(&DirTab, &ExtTab);
        TableMemory = savedMemory;
        AbortFlag = false;
        QuitPending = false;
        TablesReleased = false;
    }

    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (uint32_t i = 1; i <= DirTab.count; ++i) names.push_back(DirTab.rows[i].name);
        return names;
    }
    static const DirRecord* Row(const std::string& name) {
        for (uint32_t i = 1; i <= DirTab.count; ++i)
            if (name == DirTab.rows[i].name) return &DirTab.rows[i];
        return nullptr;
    }
    static const ExtRecord* Ext(const std::string& text) {
        for (uint32_t i = 1; i <= ExtTab.count; ++i)
            if (text == ExtTab.rows[i].text) return &ExtTab.rows[i];
        return nullptr;
    }

    void* (*savedMemory)(void*, size_t) = TableMemory;
};
