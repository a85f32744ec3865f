// Every entry of a tree is counted and kept as itself: names code page 932 cannot
// hold, names ending in a dot or a blank, and the rows below them.
#include "engine/scan.h"
#include "engine/sort.h"
#include "engine/true_paths.h"
#include "scan_fixture.h"
#include "testing/failing_memory.h"
#include "testing/uni_tree.h"
#include <cstring>
#include <set>

namespace {

class TrueNamesTest : public ScanFixture {
protected:
    void Scan(const char* root) {
        char path[PathBufferSize];
        std::strcpy(path, root);
        ScanFixture::Scan(path);
    }
    // The true path of the row with this text, or u"-" without one.
    static TrueText Reached(const std::string& text) {
        const DirRecord* row = Row(text);
        TrueText path;
        if (!row || !TruePathOfRow(&DirTab, row, &path)) return u"-";
        return path;
    }
};

TEST_F(TrueNamesTest, NamesTheCodePageLacksAreEnteredCountedAndShownWithQuestionMarks) {
    AddFakeTree(u"C:\\UNI\\", UniTreeLines(u""));
    Scan("C:\\UNI");
    std::set<std::string> texts;
    for (const UniDirectory& d : UniTree) {
        std::string text = std::string("C:\\UNI\\") + d.text;
        const DirRecord* row = Row(text);
        ASSERT_NE(row, nullptr) << text;
        EXPECT_EQ(row->sizeTree, d.size) << text;
        EXPECT_EQ(row->filesOwn, 1u) << text;
        EXPECT_TRUE(Reached(text) == u"C:\\UNI\\" + std::u16string(d.name)) << text;
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 5u);
    ASSERT_NE(Row("\\TOTAL"), nullptr);
    EXPECT_EQ(Row("\\TOTAL")->sizeTree, 15000u);
    EXPECT_EQ(Row("\\TOTAL")->subdirsTree, 5u);
    ASSERT_NE(Ext("dat"), nullptr);
    EXPECT_EQ(Ext("dat")->count, 5u);
    EXPECT_EQ(Ext("dat")->size, 15000u);
    EXPECT_TRUE(Fake().log.empty());
    // Only the rows that need it keep a true path.
    EXPECT_EQ(LossyRowPath(&DirTab, Row("C:\\UNI\\cafe")), nullptr);
    EXPECT_NE(LossyRowPath(&DirTab, Row("C:\\UNI\\caf?")), nullptr);
}

TEST_F(TrueNamesTest, ANameEndingInADotOrABlankIsWalkedAsItself) {
    AddFakeTree(u"C:\\R\\", {u"foo.\\a 1", u"foo\\a 20", u"bar \\a 300", u"bar\\a 4000", u"end. \\a 50000"});
    Scan("C:\\R");
    const struct { const char* text; const char16_t* path; uint64_t size; } rows[] = {
        {"C:\\R\\foo.", u"C:\\R\\foo.", 1}, {"C:\\R\\foo", u"C:\\R\\foo", 20},
        {"C:\\R\\bar ", u"C:\\R\\bar ", 300}, {"C:\\R\\bar", u"C:\\R\\bar", 4000},
        {"C:\\R\\end. ", u"C:\\R\\end. ", 50000},
    };
    for (const auto& r : rows) {
        ASSERT_NE(Row(r.text), nullptr) << r.text;
        EXPECT_EQ(Row(r.text)->sizeOwn, r.size) << r.text;
        EXPECT_TRUE(Reached(r.text) == r.path) << r.text;
    }
    EXPECT_EQ(Row("\\TOTAL")->sizeTree, 54321u);
}

// A row below a lossy name has lossy text too; its own true path goes with it
// through every sort, whatever the texts it is sorted among.
TEST_F(TrueNamesTest, RowsBelowALossyNameKeepTheirPathThroughEverySort) {
    AddFakeTree(u"C:\\UNI\\", {u"café\\sub\\a 1", u"cafè\\sub\\a 22", u"cafe\\sub\\a 333", u"café\\b 4444",
                               u"cafè\\b 55555"});
    Scan("C:\\UNI");
    const struct { uint64_t ownSize; const char16_t* path; } byValue[] = {
        {1, u"C:\\UNI\\café\\sub"}, {22, u"C:\\UNI\\cafè\\sub"}, {333, u"C:\\UNI\\cafe\\sub"},
        {4444, u"C:\\UNI\\café"}, {55555, u"C:\\UNI\\cafè"},
    };
    for (int code : {SortNameAscending, SortSizeDescending, SortGapAscending, SortNameDescending}) {
        SortDirTable(FakeObserver(), code);
        for (const auto& v : byValue) {
            const DirRecord* found = nullptr;
            for (uint32_t i = 1; i <= DirTab.count; ++i)
                if (DirTab.rows[i].sizeOwn == v.ownSize && DirTab.rows[i].depth >= 1 &&
                    std::strcmp(DirTab.rows[i].name, "\\TOTAL") != 0)
                    found = &DirTab.rows[i];
            ASSERT_NE(found, nullptr) << v.ownSize;
            TrueText path;
            ASSERT_TRUE(TruePathOfRow(&DirTab, found, &path)) << v.ownSize;
            EXPECT_TRUE(path == v.path) << code << " " << found->name;
        }
    }
    // café and cafè show the same text; neither is taken for the other's sub-directory.
    EXPECT_EQ(Row("C:\\UNI\\caf?")->subdirsTree, 1u);
    for (uint32_t i = 1; i <= DirTab.count; ++i)
        if (std::strcmp(DirTab.rows[i].name, "C:\\UNI\\caf?") == 0) {
            EXPECT_EQ(DirTab.rows[i].sizeTree - DirTab.rows[i].sizeOwn, DirTab.rows[i].sizeOwn == 4444 ? 1u : 22u);
        }
}

// The yen sign no longer lists as a backslash: such a name is its own directory
// and is walked as itself, while names no entry can have are still only counted.
TEST_F(TrueNamesTest, AYenSignIsPartOfItsNameAndOddTrueNamesAreReportedOnce) {
    AddFakeTree(u"C:\\", {u"OUT\\secret.txt 1000"});
    AddFakeTree(u"C:\\R\\", {u"x¥..¥OUT\\mine.txt 3"});
    FakeEntry odd("a:b", AttrDirectory);
    odd.wide = u"a:b";
    Fake().dirs["C:\\R\\"].push_back(odd);
    Scan("C:\\R");
    ASSERT_NE(Row("C:\\R\\x?..?OUT"), nullptr);
    EXPECT_EQ(Row("C:\\R\\x?..?OUT")->sizeOwn, 3u);
    EXPECT_TRUE(Reached("C:\\R\\x?..?OUT") == u"C:\\R\\x¥..¥OUT");
    EXPECT_EQ(Row("\\TOTAL")->sizeTree, 3u);
    EXPECT_EQ(Row("\\TOTAL")->subdirsTree, 2u);
    ASSERT_EQ(Fake().log.size(), 1u);
    EXPECT_EQ(Fake().log[0].error, 123u);
    EXPECT_EQ(Fake().log[0].text, "C:\\R\\a:b");
}

TEST_F(TrueNamesTest, PseudoRowsStandForNoEntry) {
    AddFakeTree("C:\\R\\", {"A\\f 1", "g 2"});
    Scan("C:\\R\\");
    TrueText path;
    EXPECT_FALSE(TruePathOfRow(&DirTab, Row("\\."), &path));
    EXPECT_FALSE(TruePathOfRow(&DirTab, Row("\\TOTAL"), &path));
    ASSERT_TRUE(TruePathOfRow(&DirTab, Row("C:\\R\\A"), &path));
    EXPECT_TRUE(path == u"C:\\R\\A");
    // A root without sub-directories keeps its own row, which is the root itself.
    EndFakeScan();
    InstallFakeHost();
    ASSERT_EQ(ReadyFakeScan(), 0);
    AddFakeTree("C:\\S\\", {"g 2"});
    Scan("C:\\S");
    ASSERT_NE(Row("C:\\S"), nullptr);
    ASSERT_TRUE(TruePathOfRow(&DirTab, Row("C:\\S"), &path));
    EXPECT_TRUE(path == u"C:\\S");
}

}  // namespace

// Keeping a row's true path or its mark answers memory running out to the caller, which
// decides what the row is worth without it (the walk loses the tables, as for a row it
// cannot append): the tables and the window stay as they are.
const TrueText& Cafe() {
    static const TrueText path = u"C:\\R\\caf\u00e9\\";   // made before the memory runs out
    return path;
}

TEST(TrueNamesMemoryTest, KeepingARowsTruePathAnswersAFailedAllocationToItsCaller) {
    Cafe();
    InstallFakeHost();
    ASSERT_EQ(ReadyFakeScan(), 0);
    AppendDirRow(&DirTab, "C:\\R\\caf?\\", 1, 0, 0, 0, 0);
    // Room for what a lost table would record, so that recording it takes no memory.
    Fake().messages.reserve(8);
    Fake().events.reserve(8);
    const struct {
        const char* what;
        bool rootKept;   // the table's store of true paths exists already
        int (*keep)();
    } cases[] = {
        {"true path, first of the table", false, [] { return SetDirRowTruePath(&DirTab, 1, Cafe()); }},
        {"true path", true, [] { return SetDirRowTruePath(&DirTab, 1, Cafe()); }},
        {"mark, first of the table", false, [] { return MarkDirRowUnreachable(&DirTab, 1); }},
        {"mark", true, [] { return MarkDirRowUnreachable(&DirTab, 1); }},
    };
    for (const auto& c : cases) {
        ReleaseTruePaths(&DirTab);
        if (c.rootKept) SetScanTrueRoot(&DirTab, u"C:\\R\\");
        FailAllocationsAfter(0);
        int result = c.keep();
        FailAllocationsAfter(-1);
        EXPECT_EQ(result, -1) << c.what;
        EXPECT_FALSE(TablesReleased) << c.what;
        EXPECT_FALSE(AbortFlag) << c.what;
        EXPECT_TRUE(Fake().messages.empty()) << c.what;
        EXPECT_TRUE(Fake().events.empty()) << c.what;
        EXPECT_EQ(DirTab.count, 1u) << c.what;
        EXPECT_EQ(LossyRowPath(&DirTab, &DirTab.rows[1]), nullptr) << c.what;
        EXPECT_FALSE(DirRowUnreachable(&DirTab, &DirTab.rows[1])) << c.what;
    }
    EndFakeScan();
}
