/*
 * Checks which table rows a list shows, in what order, and what the "." and TOTAL rows of an
 * opened directory hold. The fill functions hand row numbers, each a table index less 1, to
 * callbacks that store them in a vector in place of a list box; Listed turns them back into names.
 * Filling depends on the table, its sort order, Settings and CurrentLevel, so a test prepares
 * these first and fills last. ListedLevel receives the copies behind "." and TOTAL.
 */
#include "view/list_contents.h"
#include "engine/sort.h"
#include "view/tests/view_fixture.h"

namespace {

// list is the pointer given in ListBoxOps, here the fixture's items, so it must be cast back to
// that very type.
void AddToVector(void* list, int32_t rowNumber) {
    static_cast<std::vector<int32_t>*>(list)->push_back(rowNumber);
}
void ClearVector(void* list) { static_cast<std::vector<int32_t>*>(list)->clear(); }

// C:\T\ (50 bytes of its own) with A (own 300) holding -X, B and C, and AB (own 1000)
// holding X: AB\X has the depth of A's children and begins with A's text.
std::vector<FixtureDir> DeepTree() {
    // After the path and depth, each pair is a directory's own figure and then its subtree's. A
    // has 300 + 10 + 100 + 500 = 910 bytes, and the total is 910 + 1200 + 50 = 2160. Children
    // stand before their parent, and "." and TOTAL close the table.
    return {
        {"C:\\T\\A\\-X", 2, 0, 0, 1, 1, 10, 10, 70, 70},
        {"C:\\T\\A\\B", 2, 0, 0, 1, 1, 100, 100, 10, 10},
        {"C:\\T\\A\\C", 2, 0, 0, 1, 1, 500, 500, 40, 40},
        {"C:\\T\\A", 1, 3, 3, 1, 4, 300, 910, 20, 140},
        {"C:\\T\\AB\\X", 2, 0, 0, 1, 1, 200, 200, 60, 60},
        {"C:\\T\\AB", 1, 1, 1, 1, 2, 1000, 1200, 30, 90},
        {"\\.", 1, 2, 2, 1, 1, 50, 50, 5, 5},
        {"\\TOTAL", 1, 6, 6, 7, 7, 2160, 2160, 235, 235},
    };
}

using Labels = std::vector<std::string>;

class ListContentsTest : public ViewTest {
protected:
    // Points into the fixture, so it must not outlive the test.
    ListBoxOps Ops() { return ListBoxOps{&items, AddToVector, ClearVector}; }

    void Sort(int code) {
        Settings.Sort = code;
        CompareMode = ByComponent;
        // Sorts rows 1 to count - 1 and leaves the total row at the end, where the fill and the
        // ratios look for it. With two rows or fewer there is nothing to order.
        if (DirTab.count > 2) SortDirRows(code, &DirTab.rows[1], DirTab.count - 1);
    }

    // What each listed item stands for: a table path, "." or "TOTAL" for the level copies.
    std::vector<std::string> Listed() const {
        std::vector<std::string> labels;
        for (int32_t r : items) {
            // Tested before the table lookup: the "." item carries the row number of the opened
            // directory itself, and would otherwise be labelled with that directory's path. The
            // total item likewise points at the table's last row.
            if (CurrentLevel >= 2 && r + 1 == ListedLevel.dotIndex)
                labels.push_back(".");
            else if (CurrentLevel >= 2 && r + 1 == static_cast<int32_t>(DirTab.count))
                labels.push_back("TOTAL");
            else if (r >= 0 && r < static_cast<int32_t>(DirTab.count))
                labels.push_back(DirTab.rows[r + 1].name);
            else
                labels.push_back("<bad row " + std::to_string(r) + ">");
        }
        return labels;
    }

    std::vector<int32_t> items;
};

TEST_F(ListContentsTest, TopLevelListsDepthOneRowsInTableOrderForEveryKey) {
    struct Case {
        // Codes come in pairs, ascending then descending, by name, size and gap. TOTAL stays last
        // whatever the key.
        int code;
        Labels expected;
    } cases[] = {
        {0, {"\\.", "C:\\WORK\\DOCS", "C:\\WORK\\SRC", "\\TOTAL"}},
        {1, {"C:\\WORK\\SRC", "C:\\WORK\\DOCS", "\\.", "\\TOTAL"}},
        {2, {"\\.", "C:\\WORK\\DOCS", "C:\\WORK\\SRC", "\\TOTAL"}},
        {3, {"C:\\WORK\\SRC", "C:\\WORK\\DOCS", "\\.", "\\TOTAL"}},
        {4, {"C:\\WORK\\SRC", "\\.", "C:\\WORK\\DOCS", "\\TOTAL"}},
        {5, {"C:\\WORK\\DOCS", "\\.", "C:\\WORK\\SRC", "\\TOTAL"}},
    };
    for (const Case& c : cases) {
        // Loaded afresh for each code, so that no order left by the previous sort can help.
        SetDirs(WorkTree());
        Sort(c.code);
        items.clear();
        // A leftover from a deeper level, which filling the top level must reset to -1.
        ListedLevel.dotIndex = 3;
        ListBoxOps ops = Ops();
        FillTopLevel(&ops);
        EXPECT_EQ(Listed(), c.expected) << "sort code " << c.code;
        EXPECT_EQ(ListedLevel.dotIndex, -1);
    }
}

TEST_F(ListContentsTest, TopLevelOfRootWithoutSubdirectoriesIsDotAndTotal) {
    // The root's own row has depth 0 and is not listed; its figures show through "." instead.
    SetDirs({
        {"C:\\ONLY", 0, 0, 0, 2, 2, 30, 30, 8162, 8162},
        {"\\.", 1, 0, 0, 2, 2, 30, 30, 8162, 8162},
        {"\\TOTAL", 1, 0, 0, 2, 2, 30, 30, 8162, 8162},
    });
    ListBoxOps ops = Ops();
    FillTopLevel(&ops);
    EXPECT_EQ(Listed(), (Labels{"\\.", "\\TOTAL"}));
}

TEST_F(ListContentsTest, TopLevelSkipsRowsWithoutPath) {
    std::vector<FixtureDir> rows = WorkTree();
    // The vector counts from 0 and the table from 1, so this is table row 2 and list item 1, which
    // is missing from the expected items.
    rows[1].name = "";
    SetDirs(rows);
    ListBoxOps ops = Ops();
    FillTopLevel(&ops);
    EXPECT_EQ(items, (std::vector<int32_t>{2, 3, 4}));
}

TEST_F(ListContentsTest, ExtensionModeListsEveryRowWhateverTheLevel) {
    Settings.DspExt = ExtensionMode;
    SetDirs(WorkTree());
    SetExts(WorkExtensions());
    ListBoxOps ops = Ops();
    // A level left over from Directory mode must not filter the extensions, which have no levels.
    for (int level : {1, 3}) {
        SetCurrentLevel(level);
        items.clear();
        FillTopLevel(&ops);
        EXPECT_EQ(items, (std::vector<int32_t>{0, 1, 2})) << "level " << level;
    }
}

TEST_F(ListContentsTest, EmptyTablesListNothing) {
    ListBoxOps ops = Ops();
    FillTopLevel(&ops);
    EXPECT_TRUE(items.empty());
    Settings.DspExt = ExtensionMode;
    FillTopLevel(&ops);
    EXPECT_TRUE(items.empty());
    Settings.DspExt = DirectoryMode;
    // Without rows there is no TOTAL item either, and no directory for "." to stand for.
    SetCurrentLevel(2);
    FillDirectoryLevel(&ops, "C:\\T\\A\\");
    EXPECT_TRUE(items.empty());
    EXPECT_EQ(ListedLevel.dotIndex, -1);
}

TEST_F(ListContentsTest, OpenedDirectoryPlacesItsDotRowWhereTheSortPutsIt) {
    // A's own size is 300 and own gap 20; its children -X (10, 70), B (100, 10), C (500, 40).
    struct Case {
        int code;
        Labels expected;
    } cases[] = {
        {0, {"C:\\T\\A\\-X", ".", "C:\\T\\A\\B", "C:\\T\\A\\C", "TOTAL"}},
        {1, {"C:\\T\\A\\C", "C:\\T\\A\\B", ".", "C:\\T\\A\\-X", "TOTAL"}},
        {2, {"C:\\T\\A\\-X", "C:\\T\\A\\B", ".", "C:\\T\\A\\C", "TOTAL"}},
        {3, {"C:\\T\\A\\C", ".", "C:\\T\\A\\B", "C:\\T\\A\\-X", "TOTAL"}},
        {4, {"C:\\T\\A\\B", ".", "C:\\T\\A\\C", "C:\\T\\A\\-X", "TOTAL"}},
        {5, {"C:\\T\\A\\-X", "C:\\T\\A\\C", ".", "C:\\T\\A\\B", "TOTAL"}},
    };
    for (const Case& c : cases) {
        SetDirs(DeepTree());
        Sort(c.code);
        items.clear();
        SetCurrentLevel(2);
        ListBoxOps ops = Ops();
        FillDirectoryLevel(&ops, "C:\\T\\A\\");
        EXPECT_EQ(Listed(), c.expected) << "sort code " << c.code;
    }
}

TEST_F(ListContentsTest, OpenedDirectoryViewHoldsOwnValuesAndSubtreeTotals) {
    SetDirs(DeepTree());
    Sort(0);
    SetCurrentLevel(2);
    ListBoxOps ops = Ops();
    FillDirectoryLevel(&ops, "C:\\T\\A\\");
    // Stops the test here if the directory was not found, since the next line indexes the table
    // with this value.
    ASSERT_GE(ListedLevel.dotIndex, 1);
    EXPECT_STREQ(DirTab.rows[ListedLevel.dotIndex].name, "C:\\T\\A");
    EXPECT_STREQ(ListedLevel.dot.name, "\\.");
    EXPECT_EQ(ListedLevel.dot.depth, 1);
    // The copy carries the own figures in its tree fields, which are the ones a list row prints,
    // so "." needs no printing of its own.
    EXPECT_EQ(ListedLevel.dot.subdirsTree, 3u);
    EXPECT_EQ(ListedLevel.dot.filesTree, 1u);
    EXPECT_EQ(ListedLevel.dot.sizeTree, 300u);
    EXPECT_EQ(ListedLevel.dot.gapTree, 20u);
    // TOTAL at this level is the subtree of A with A's own files: 4 files and 910 bytes, not the
    // scan's 2160.
    EXPECT_EQ(ListedLevel.total.subdirsTree, 3u);
    EXPECT_EQ(ListedLevel.total.filesTree, 4u);
    EXPECT_EQ(ListedLevel.total.sizeTree, 910u);
    EXPECT_EQ(ListedLevel.total.gapTree, 140u);
    // The table itself is left as it was.
    EXPECT_EQ(DirTab.rows[ListedLevel.dotIndex].sizeTree, 910u);
}

TEST_F(ListContentsTest, OpenedDirectoryPathMatchesWithoutLetterCase) {
    SetDirs(DeepTree());
    Sort(0);
    SetCurrentLevel(2);
    ListBoxOps ops = Ops();
    // Only the letter case differs from the table's path, and the listing must come out the same.
    FillDirectoryLevel(&ops, "c:\\t\\a\\");
    EXPECT_EQ(Listed(), (Labels{"C:\\T\\A\\-X", ".", "C:\\T\\A\\B", "C:\\T\\A\\C", "TOTAL"}));
}

TEST_F(ListContentsTest, SiblingThatOnlyBeginsLikeTheListedPathIsNotListed) {
    SetDirs(DeepTree());
    Sort(0);
    SetCurrentLevel(2);
    ListBoxOps ops = Ops();
    FillDirectoryLevel(&ops, "C:\\T\\A\\");
    // X lies at the depth of A's children and its path begins with "C:\T\A"; the backslash that
    // ends the listed path is what keeps it out.
    for (const std::string& label : Listed()) EXPECT_NE(label, "C:\\T\\AB\\X");
    // Emptied so that the second listing is judged by itself.
    items.clear();
    FillDirectoryLevel(&ops, "C:\\T\\AB\\");
    EXPECT_EQ(Listed(), (Labels{".", "C:\\T\\AB\\X", "TOTAL"}));
}

TEST_F(ListContentsTest, UnknownPathGivesNoDotRowAndTheWholeTotal) {
    SetDirs(DeepTree());
    Sort(0);
    SetCurrentLevel(2);
    ListBoxOps ops = Ops();
    // No row matches, so no "." is shown, and the total falls back to the table's own last row.
    FillDirectoryLevel(&ops, "C:\\T\\Q\\");
    EXPECT_EQ(ListedLevel.dotIndex, -1);
    EXPECT_EQ(Listed(), (Labels{"TOTAL"}));
    EXPECT_EQ(ListedLevel.total.sizeTree, 2160u);
}

TEST_F(ListContentsTest, DoubleByteTrailBytesAreNotFoldedAsLetters) {
    // 0x83 0x41 and 0x83 0x61 are two different katakana; a letter-case fold of the
    // trail byte would take one directory for the other.
    SetDirs({
        {"C:\\\x83\x61\\S", 2, 0, 0, 1, 1, 5, 5, 1, 1},
        {"C:\\\x83\x61", 1, 1, 1, 0, 1, 0, 5, 0, 1},
        {"C:\\\x83\x41\\R", 2, 0, 0, 1, 1, 7, 7, 1, 1},
        {"C:\\\x83\x41", 1, 1, 1, 0, 1, 0, 7, 0, 1},
        {"\\.", 1, 2, 2, 0, 0, 0, 0, 0, 0},
        {"\\TOTAL", 1, 4, 4, 2, 2, 12, 12, 2, 2},
    });
    SetCurrentLevel(2);
    ListBoxOps ops = Ops();
    FillDirectoryLevel(&ops, "C:\\\x83\x41\\");
    // The 0x61 directory stands earlier in the table, so a comparison that folded trail bytes
    // would meet it first and stop at the wrong row.
    EXPECT_STREQ(DirTab.rows[ListedLevel.dotIndex].name, "C:\\\x83\x41");
    EXPECT_EQ(Listed(), (Labels{".", "C:\\\x83\x41\\R", "TOTAL"}));
}

TEST_F(ListContentsTest, DirectoryWithoutSubdirectoriesListsDotAndTotal) {
    SetDirs(DeepTree());
    Sort(2);
    SetCurrentLevel(3);
    ListBoxOps ops = Ops();
    FillDirectoryLevel(&ops, "C:\\T\\A\\B\\");
    EXPECT_EQ(Listed(), (Labels{".", "TOTAL"}));
    // B has nothing below it, so its subtree's total equals its own 100 bytes.
    EXPECT_EQ(ListedLevel.total.sizeTree, 100u);
}

}  // namespace
