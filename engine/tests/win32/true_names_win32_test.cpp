// Scans of real trees whose names code page 932 cannot hold, whose names end in a
// dot or a blank, and whose paths pass MAX_PATH: every entry counted as itself.
#include "engine/scan.h"
#include "testing/scan_setup.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "testing/win32/real_scan.h"
#include "testing/uni_tree.h"
#include "testing/win32/true_tree.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>

namespace {

// The rows in use run from 1 to count inclusive, so the loop starts at 1 and includes count. The
// match is exact to the byte and to the case, so a caller must build the text just as the scan
// names its rows.
const DirRecord* Row(const std::string& name) {
    for (uint32_t i = 1; i <= DirTab.count; ++i)
        if (name == DirTab.rows[i].name) return &DirTab.rows[i];
    return nullptr;
}

std::u16string Digits(uint64_t n) {
    std::string s = std::to_string(n);
    return std::u16string(s.begin(), s.end());
}

class Win32TrueNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ReadyRealScan(), 0);
        root = TrueTempDirectory("truenames");
        ASSERT_FALSE(root.empty());
        char text[PathBufferSize];
        WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(root.c_str()), -1, text, sizeof text,
                            nullptr, nullptr);
        rootText = text;
        // The tests look rows up below the upper-case form of the root, while true paths are
        // compared with root, which keeps its own case.
        CharUpperA(&rootText[0]);
    }
    void TearDown() override {
        DestroyTables(&DirTab, &ExtTab);
        RemoveTrueTree(root);
    }

    // Scans root + sub; rows are then named below rootText.
    void Scan(const std::u16string& sub) {
        TrueText spelling = root + sub;
        char path[PathBufferSize];
        WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<const wchar_t*>(spelling.c_str()), -1, path, sizeof path,
                            nullptr, nullptr);
        // The narrow path may have lost characters in the conversion, so the true spelling goes
        // along with it.
        ScanWithSettings(RealRun(), path, &spelling);
    }
    TrueText Reached(const std::string& text) {
        const DirRecord* row = Row(text);
        TrueText path;
        // A missing row or one without a true path gives "-", which equals no expected path, so
        // the comparison fails instead of reading a null row.
        if (!row || !TruePathOfRow(&DirTab, row, &path)) return u"-";
        return path;
    }

    std::u16string root;
    std::string rootText;
};

TEST_F(Win32TrueNamesTest, EveryDirectoryOfTheTreeIsCountedUnderATextOfItsOwn) {
    MakeTrueTree(root, UniTreeLines(u"UNI\\"));
    Scan(u"UNI");
    std::set<std::string> texts;
    for (const UniDirectory& d : UniTree) {
        std::string text = rootText + "UNI\\" + d.text;
        const DirRecord* row = Row(text);
        ASSERT_NE(row, nullptr) << text;
        EXPECT_EQ(row->sizeOwn, d.size) << text;
        EXPECT_TRUE(Reached(text) == root + u"UNI\\" + d.name) << text;
        texts.insert(row->name);
    }
    // The set merges equal names, so five entries show that no two directories ended up with the
    // same text.
    EXPECT_EQ(texts.size(), 5u);
    ASSERT_NE(Row("\\TOTAL"), nullptr);
    EXPECT_EQ(Row("\\TOTAL")->sizeTree, 15000u);
    EXPECT_EQ(Row("\\TOTAL")->filesTree, 5u);
    EXPECT_EQ(DirTab.count, 7u);   // five directories, "\." and "\TOTAL"
}

TEST_F(Win32TrueNamesTest, NamesEndingInADotOrABlankAreWalkedAsThemselves) {
    // Each size fills a decimal place of its own, so the total 54321 shows at once which file was
    // missed, counted twice or put under a neighbour.
    MakeTrueTree(root, {u"DT\\foo.\\a 1", u"DT\\foo\\a 20", u"DT\\bar \\a 300", u"DT\\bar\\a 4000",
                        u"DT\\foo.\\in\\b 50000"});
    Scan(u"DT");
    // Only "foo." has a directory below it: its own size is 1, and its tree is 1 + 50000 = 50001.
    const struct { const char* text; const char16_t* path; uint64_t own, tree; } rows[] = {
        {"foo.", u"foo.", 1, 50001}, {"foo", u"foo", 20, 20}, {"bar ", u"bar ", 300, 300},
        {"bar", u"bar", 4000, 4000}, {"foo.\\in", u"foo.\\in", 50000, 50000},
    };
    for (const auto& r : rows) {
        std::string text = rootText + "DT\\" + r.text;
        ASSERT_NE(Row(text), nullptr) << text;
        EXPECT_EQ(Row(text)->sizeOwn, r.own) << text;
        EXPECT_EQ(Row(text)->sizeTree, r.tree) << text;
        EXPECT_TRUE(Reached(text) == root + u"DT\\" + r.path) << text;
    }
    EXPECT_EQ(Row("\\TOTAL")->sizeTree, 54321u);
}

TEST_F(Win32TrueNamesTest, ALossyNameInsideAPathPastMaxPathIsCounted) {
    std::u16string deep = u"LONG\\";
    // Each name with its backslash takes 13 units, so 22 of them and "LONG\" make 5 + 286 = 291,
    // past the 260 of MAX_PATH even without the root.
    for (int i = 0; i < 22; ++i) deep += u"directory_" + Digits(static_cast<uint64_t>(10 + i)) + u"\\";
    // The last character is a surrogate pair, so this name has four units but three characters,
    // and the row shows three question marks.
    std::u16string tail = deep + u"한글😀\\below\\";
    MakeTrueTree(root, {tail + u"f.dat 77", deep + u"plain.dat 3"});
    ASSERT_GT((root + tail).size(), static_cast<size_t>(MAX_PATH));
    Scan(u"LONG");
    std::string text = rootText;
    // The part of tail that equals deep is plain ASCII, so a cast for each unit gives its narrow
    // text.
    for (char16_t c : tail.substr(0, deep.size())) text += static_cast<char>(c);
    text += "???\\below";
    ASSERT_NE(Row(text), nullptr) << text;
    EXPECT_EQ(Row(text)->sizeOwn, 77u);
    // The true path of a row has no closing backslash, so the one that ends tail is left out.
    EXPECT_TRUE(Reached(text) == root + tail.substr(0, tail.size() - 1));
    EXPECT_EQ(Row("\\TOTAL")->sizeTree, 80u);
}

}  // namespace
