// The table fixture with bold rows on, for the list and row tests.
#pragma once
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include "testing/table_fixture.h"
#include "view/list_contents.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

class ViewTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        Settings.Bold = 1;
    }
};

// The extensions of WorkTree, TXT first: DOCS and OLD hold .TXT files, the rest .EXE.
inline std::vector<FixtureExt> WorkExtensions() {
    return {
        {"TXT", 3, 3500, 8788},
        {"EXE", 4, 10100, 6284},
        {"***", 7, 13600, 15072},
    };
}
