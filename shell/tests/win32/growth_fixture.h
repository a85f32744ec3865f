// The real main window with an application-data folder of the test's own, for the tests of
// the kept scans and of what grew: a tree scanned, changed and scanned again, and what the
// list, the header, the status bar and the error list show of it.
#pragma once
#include "shell/tests/win32/shell_fixture.h"
#include "console/tests/win32/report_process.h"
#include "engine/earlier_figures.h"
#include "reports/kept_scans.h"
#include "testing/win32/test_files.h"
#include "view/columns.h"
#include "view/list_contents.h"
#include "view/row_text.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A tree that then grows in BIG, shrinks in SMALL, loses GONE (and GONE\SUB), gains NEW and
// keeps SAME.
inline const std::vector<std::string>& TreeBefore() {
    static const std::vector<std::string> lines = {"BIG\\a.dat 1000", "SMALL\\b.dat 5000", "GONE\\c.dat 700",
                                                   "GONE\\SUB\\d.dat 300", "SAME\\e.dat 50", "r.txt 10"};
    return lines;
}

class GrowthWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        appData.reset(new PrivateApplicationData("appdata-" + name));
        ASSERT_FALSE(appData->Folder().empty());
        base = FixtureRoot(name.c_str());
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
    }
    void TearDown() override {
        CloseMainWindow();
        appData.reset();
        RemoveTestTree(base);
    }

    std::string Folder() const { return appData->Scans(); }
    std::vector<std::string> Kept() const { return appData->Kept(); }

    // TreeBefore under root; then changed.
    void MakeTreeBefore(const std::string& root) {
        CreateDirectoryA(root.c_str(), nullptr);
        MakeTree(root, TreeBefore());
    }
    void ChangeTree(const std::string& root) {
        MakeTree(root, {"BIG\\a2.dat 2000", "SMALL\\b.dat 1000", "NEW\\f.dat 400"});
        RemoveTestTree(root + "GONE\\");
    }

    // The listed rows as name and 増減 cell, as the drawing gets them; at least count of them.
    std::vector<std::string> NamesAndChanges(size_t count = 0) {
        std::vector<std::string> rows = ListedChanges();
        if (rows.size() < count) rows.resize(count, "<not listed>");
        return rows;
    }
    std::vector<std::string> ListedChanges() {
        std::vector<std::string> rows;
        RowCells cells = {};
        LRESULT count = SendMessageA(MainList, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            uint32_t colour = 0;
            BuildRowCells(&cells, ListedLevel, static_cast<int32_t>(SendMessageA(MainList, LB_GETITEMDATA, i, 0)), false, &colour);
            rows.push_back(std::string(cells.name + 1) + " " + cells.change);
        }
        return rows;
    }

    // The 増減 cell of the listed row named name.
    std::string ChangeOf(const std::string& name) {
        for (const std::string& row : ListedChanges())
            if (row.compare(0, name.size() + 1, name + " ") == 0) return row.substr(name.size() + 1);
        return "<not listed>";
    }

    // The header's caption at a place from the left.
    std::string CaptionAt(size_t place) {
        std::vector<std::string> all = Captions();
        return place < all.size() ? all[place] : "<no item>";
    }

    // The header's captions from left to right.
    std::vector<std::string> Captions() {
        std::vector<std::string> captions;
        int n = static_cast<int>(SendMessageA(HeaderBar, HDM_GETITEMCOUNT, 0, 0));
        std::vector<int> order(n);
        SendMessageA(HeaderBar, HDM_GETORDERARRAY, n, reinterpret_cast<LPARAM>(order.data()));
        for (int index : order) captions.push_back(HeaderItemCaption(index));
        return captions;
    }

    std::string StatusPart(int part) {
        char text[1024] = "";
        if (part >= SendMessageA(StatusBar, SB_GETPARTS, 0, 0)) return "<no part>";
        SendMessageA(StatusBar, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
        return text;
    }

    std::vector<std::string> ErrorLines() { return ErrorListLines(); }

    // A click on the header item, as the header tells its owner.
    void ClickHeader(int item) {
        NMHEADERA notice = {};
        notice.hdr.hwndFrom = HeaderBar;
        notice.hdr.idFrom = IDC_HEADER;
        notice.hdr.code = HDN_ITEMCLICKA;
        notice.iItem = item;
        SendMessageA(MainWindow, WM_NOTIFY, IDC_HEADER, reinterpret_cast<LPARAM>(&notice));
    }

    std::unique_ptr<PrivateApplicationData> appData;
    std::string base;
};
