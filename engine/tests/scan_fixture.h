// A fresh fake platform, fresh tables and quiet settings for every engine test.
#pragma once
#include "engine/state.h"
#include "engine/tables.h"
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
    void TearDown() override {
        EndFakeScan();
        TableMemory = savedMemory;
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
