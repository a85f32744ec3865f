// The walk and the extension lookup on the real platform, over directories made here.
#include "engine/ext_index.h"
#include "testing/scan_setup.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/walk.h"
#include "testing/win32/real_scan.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include "engine/cp932.h"
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The text is a copy, so it can be read after the walk's own buffers are gone.
struct LoggedError {
    DWORD error;
    std::string text;
};
std::vector<LoggedError> logged;

// The normal end of a listing also arrives here as ERROR_NO_MORE_FILES. It is dropped, so an empty
// list means a walk without trouble.
void RecordError(uint32_t error, const char* text) {
    if (error != 0 && error != ERROR_NO_MORE_FILES) logged.push_back({error, text});
}
const RunObserver recording = {[](const char*) {}, RecordError, [] {}};

class Win32WalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ReadyRealScan(), 0);
        logged.clear();
        root = MakeTempDirectory("walk");
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override {
        DestroyTables(&DirTab, &ExtTab);
        RemoveTestTree(root);
    }

    // CreateDirectoryA makes one level only, so a test must make a parent before its children.
    void MakeDir(const std::string& relative) {
        ASSERT_TRUE(CreateDirectoryA((root + relative).c_str(), nullptr)) << relative;
    }
    void MakeFile(const std::string& relative, DWORD bytes) {
        WriteTestFile(root + relative, std::string(bytes, 'x'));
    }
    // These rows keep the closing backslash the walk gives them, so a name must be asked for with
    // it: root + "A\\", not root + "A".
    const DirRecord* Row(const std::string& name) {
        for (uint32_t i = 1; i <= DirTab.count; ++i)
            if (name == DirTab.rows[i].name) return &DirTab.rows[i];
        return nullptr;
    }

    std::string root;
};

TEST_F(Win32WalkTest, SmallRealTreeGivesTheExpectedRows) {
    MakeDir("A");
    // The second byte of this character is 5C, the code of a backslash. Code that splits paths
    // byte by byte would cut the name in two here.
    MakeDir("A\\\x95\x5C");   // 表
    MakeDir("AB");
    MakeFile("top.txt", 1);
    MakeFile("A\\one.TXT", 4096);
    MakeFile("A\\\x95\x5C\\\x83\x5C.dat", 4097);  // ソ.dat
    MakeFile("AB\\readme", 10);
    WalkWithSettings({Fs, &recording}, root.c_str(), 0, ScanDepthLimit);
    // The counts and sizes are each directory's own: A has 4096 bytes without the 4097 below it.
    // With 4096-byte clusters, 4097 bytes take two and leave 8192 - 4097 = 4095 unused, 4096 bytes
    // leave 0, 10 leave 4086 and 1 leaves 4095.
    const struct { std::string name; int32_t depth; uint32_t subdirs, files; uint64_t size, gap; } rows[] = {
        {root + "A\\\x95\x5C\\", 2, 0, 1, 4097, 4095},
        {root + "A\\", 1, 1, 1, 4096, 0},
        {root + "AB\\", 1, 0, 1, 10, 4086},
        {root, 0, 2, 1, 1, 4095},
    };
    ASSERT_EQ(DirTab.count, 4u);
    EXPECT_EQ(DirTab.rows[4].name, root);  // the root comes last
    for (const auto& r : rows) {
        const DirRecord* row = Row(r.name);
        ASSERT_NE(row, nullptr) << r.name;
        EXPECT_EQ(row->depth, r.depth) << r.name;
        EXPECT_EQ(row->subdirsOwn, r.subdirs) << r.name;
        EXPECT_EQ(row->filesOwn, r.files) << r.name;
        EXPECT_EQ(row->sizeOwn, r.size) << r.name;
        EXPECT_EQ(row->gapOwn, r.gap) << r.name;
    }
    EXPECT_TRUE(logged.empty());
    // top.txt and one.TXT share a row, in the case of whichever came first.
    ASSERT_EQ(ExtTab.count, 3u);
    for (uint32_t i = 1; i <= 3; ++i) {
        std::string text = ExtTab.rows[i].text;
        uint32_t count = lstrcmpiA(text.c_str(), "txt") == 0 ? 2 : 1;
        EXPECT_EQ(ExtTab.rows[i].count, count) << text;
        EXPECT_TRUE(text == "???" || text == "dat" || count == 2) << text;
    }
}

TEST_F(Win32WalkTest, VanishedDirectoryIsReportedWithItsPattern) {
    std::string gone = root + "GONE\\";
    WalkWithSettings({Fs, &recording}, gone.c_str(), 0, ScanDepthLimit);
    // A directory that cannot be listed still gets its row, with nothing counted in it.
    ASSERT_EQ(DirTab.count, 1u);
    EXPECT_EQ(DirTab.rows[1].filesOwn + DirTab.rows[1].subdirsOwn, 0u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_TRUE(logged[0].error == ERROR_PATH_NOT_FOUND || logged[0].error == ERROR_FILE_NOT_FOUND)
        << logged[0].error;
    EXPECT_EQ(logged[0].text, gone + "*.*");
}

TEST_F(Win32WalkTest, FileOfFiveGigabytesIsSizedFromBothHalves) {
    HANDLE f = CreateFileA((root + "big.bin").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    LARGE_INTEGER end;
    // This is 5368709121 bytes: high half 1, low half 1073741825. Ignoring the high half would
    // give the smaller number. The one byte past a full cluster leaves the gap of 4095 expected
    // below.
    end.QuadPart = (5ll << 30) + 1;
    // The file system here makes this a sparse file; where it cannot, the test says why.
    bool sized = SetFilePointerEx(f, end, nullptr, FILE_BEGIN) && SetEndOfFile(f);
    CloseHandle(f);
    if (!sized) GTEST_SKIP() << "no room for a 5 GiB file here, error " << GetLastError();
    WalkWithSettings({Fs, &recording}, root.c_str(), 0, ScanDepthLimit);
    ASSERT_EQ(DirTab.count, 1u);
    EXPECT_EQ(DirTab.rows[1].sizeOwn, (5ull << 30) + 1);
    EXPECT_EQ(DirTab.rows[1].gapOwn, 4095u);
}

// The gaps expected in the tests above, such as 4095 for a file of one byte, hold only for
// clusters of this size.
TEST_F(Win32WalkTest, DriveCHasClustersOf4096Bytes) {
    uint32_t spc = 0, bps = 0, free = 0, total = 0;
    ASSERT_TRUE(Drives->DiskFreeSpace("C:\\", &spc, &bps, &free, &total));
    EXPECT_EQ(static_cast<uint64_t>(spc) * bps, 4096u);
    EXPECT_GT(total, 0u);
}

// Every character a file name can bring back from the A calls: single bytes, and
// the double-byte ones that survive the round trip through Unicode.
std::vector<std::string> NameCharacters() {
    std::vector<std::string> chars;
    // The characters left out cannot stand in a file name, except the dot, which would start a new
    // extension.
    for (int b = 0x20; b < 0x7F; ++b)
        if (!std::strchr("\\/:*?\"<>|.", b)) chars.push_back(std::string(1, static_cast<char>(b)));
    // These are the half-width katakana, which take a single byte in code page 932.
    for (int b = 0xA1; b < 0xE0; ++b) chars.push_back(std::string(1, static_cast<char>(b)));
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        // A0 to DF are no lead bytes, so the two ranges of lead bytes are tried without them.
        if (lead > 0x9F && lead < 0xE0) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            char s[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
            WCHAR w[2];
            // A pair that is not valid, or that does not decode to exactly one UTF-16 unit, is no
            // single character and is dropped.
            if (MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, s, 2, w, 2) != 1) continue;
            char back[4];
            if (WideCharToMultiByte(932, 0, w, 1, back, sizeof back, nullptr, nullptr) != 2) continue;
            // Code page 932 has several codes for some characters. Only the code that Unicode
            // converts back to is kept, since a listing cannot return the others.
            if (back[0] == s[0] && back[1] == s[1]) chars.push_back(s);
        }
    }
    return chars;
}

// Every single character, ASCII keys of two letters, and mixed keys of a letter and a
// character that lstrcmpiA folds or merges, in the order lstrcmpiA sorts them.
std::vector<std::string> SortedExtensionKeys() {
    std::vector<std::string> keys = NameCharacters();
    // Gives 95 * 95 = 9025 keys, among them those with a dot or a backslash, which no file name
    // could supply but the comparison must handle too.
    for (int a = 0x20; a < 0x7F; ++a)
        for (int b = 0x20; b < 0x7F; ++b) keys.push_back({static_cast<char>(a), static_cast<char>(b)});
    for (const char* letter : {"a", "A", "z", "\xB1"})
        for (const char* c : {"\x82\x60", "\x82\x81", "\x83\x9F", "\x83\xBF", "\x84\x40", "\x84\x70",
                              "\x81\x5B", "\x81\x52", "\x95\x5C", "\x83\x5C"}) {
            keys.push_back(std::string(letter) + c);
            keys.push_back(std::string(c) + letter);
        }
    // Sorting puts keys that compare equal next to each other, so the tests can check neighbours
    // instead of all pairs. The stable sort keeps equal keys in the order they were made.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& x, const std::string& y) { return lstrcmpiA(x.c_str(), y.c_str()) < 0; });
    return keys;
}

// The key is taken by its length and not up to a zero byte, so every byte of it takes part in the
// comparison.
std::string NoCaseKeyOf(const std::string& text) {
    char key[64];
    uint32_t n = Locale->NoCaseKey(text.c_str(), key, sizeof key);
    return std::string(key, n);
}

TEST_F(Win32WalkTest, ExtensionEqualityIsThatOfLstrcmpi) {
    std::vector<std::string> keys = SortedExtensionKeys();
    // The bound keeps the test from passing on a nearly empty list, as would result if the code
    // page conversions failed.
    ASSERT_GT(keys.size(), 7000u + 95 * 95);
    int equalPairs = 0;
    for (size_t i = 1; i < keys.size(); ++i) {
        bool equal = lstrcmpiA(keys[i - 1].c_str(), keys[i].c_str()) == 0;
        equalPairs += equal;
        ASSERT_EQ(SameExtension(keys[i - 1].c_str(), keys[i].c_str()), equal)
            << std::hex << keys[i - 1] << " / " << keys[i];
    }
    // The single letters a/A to z/Z alone give 26 equal pairs, so a higher count shows that others
    // were met as well.
    EXPECT_GT(equalPairs, 26);
}

// The lookup hashes the platform's case-blind sort key: texts of one key must be equal to
// lstrcmpiA, and texts it finds equal must have one key, pair by pair.
TEST_F(Win32WalkTest, CaseBlindSortKeysPairTextsAsLstrcmpiDoes) {
    std::vector<std::string> keys = SortedExtensionKeys();
    int equalPairs = 0;
    for (size_t i = 1; i < keys.size(); ++i) {
        bool equal = lstrcmpiA(keys[i - 1].c_str(), keys[i].c_str()) == 0;
        equalPairs += equal;
        ASSERT_EQ(NoCaseKeyOf(keys[i - 1]) == NoCaseKeyOf(keys[i]), equal)
            << std::hex << keys[i - 1] << " / " << keys[i];
    }
    EXPECT_GT(equalPairs, 26);
    // The neighbour check misses two keys far apart in the order that share a sort key. Grouping
    // by sort key finds them, and each group member is then compared with the first.
    std::map<std::string, std::vector<size_t>> byKey;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string key = NoCaseKeyOf(keys[i]);
        // An empty key, the result of a failed call, would throw unrelated texts into one group.
        ASSERT_FALSE(key.empty()) << keys[i];
        byKey[key].push_back(i);
    }
    for (const auto& group : byKey)
        for (size_t a = 1; a < group.second.size(); ++a)
            ASSERT_EQ(lstrcmpiA(keys[group.second[0]].c_str(), keys[group.second[a]].c_str()), 0)
                << keys[group.second[0]] << " / " << keys[group.second[a]];
}

// Every key tallied in a scrambled order: the keys lstrcmpiA finds equal share one row, named
// by the first of them met, and no two classes share a row.
TEST_F(Win32WalkTest, EveryKeyFindsTheRowOfItsClass) {
    // Leaving keys out does not disturb the order, so each class of equal keys is still one
    // unbroken run.
    std::vector<std::string> sorted;
    for (const std::string& key : SortedExtensionKeys())
        if (key.find('.') == std::string::npos) sorted.push_back(key);   // a dot starts another key
    std::vector<size_t> order(sorted.size());
    // Multiplying by a prime visits each index once, as long as the number of keys is no multiple
    // of 7919. With 16000 keys the order would start 0, 7919, 15838, 7757.
    for (size_t i = 0; i < order.size(); ++i) order[i] = (i * 7919) % order.size();   // 7919 is prime
    std::vector<size_t> metAt(sorted.size());
    for (size_t n = 0; n < order.size(); ++n) {
        // metAt is the reverse of order: for a place in the sorted list it tells when that key was
        // tallied.
        metAt[order[n]] = n;
        ASSERT_EQ(TallyExtension(&ExtTab, ("f." + sorted[order[n]]).c_str(), 1, 0), 0);
    }
    std::vector<int64_t> rowOfClass;
    size_t classStart = 0;
    for (size_t i = 0; i <= sorted.size(); ++i) {
        // The loop goes one step past the end to close the last class. The test for the end comes
        // first, so sorted[i] is not read there.
        bool classEnds = i == sorted.size() || (i > 0 && lstrcmpiA(sorted[i - 1].c_str(), sorted[i].c_str()) != 0);
        if (i > 0 && classEnds) {
            size_t first = classStart;
            // Finds the class member that was tallied first, since its spelling is the one the row
            // must carry.
            for (size_t k = classStart; k < i; ++k)
                if (metAt[k] < metAt[first]) first = k;
            int64_t row = FindExtensionRow(&ExtTab, sorted[first].c_str());
            ASSERT_GT(row, 0) << sorted[first];
            EXPECT_STREQ(ExtTab.rows[row].text, sorted[first].c_str());
            // Each key was tallied once, so the row's count must be the number of keys in the
            // class.
            EXPECT_EQ(ExtTab.rows[row].count, i - classStart) << sorted[first];
            for (size_t k = classStart; k < i; ++k) ASSERT_EQ(FindExtensionRow(&ExtTab, sorted[k].c_str()), row) << sorted[k];
            rowOfClass.push_back(row);
            classStart = i;
        }
    }
    // As many rows as classes means that no class was split over two rows and no row belongs to
    // none.
    EXPECT_EQ(rowOfClass.size(), ExtTab.count);
    // std::unique removes only equal neighbours, so the row numbers must be sorted before it can
    // show that none occurs twice.
    std::sort(rowOfClass.begin(), rowOfClass.end());
    EXPECT_EQ(std::unique(rowOfClass.begin(), rowOfClass.end()), rowOfClass.end());
}

TEST_F(Win32WalkTest, FullWidthLettersShareARowAsLstrcmpiSays) {
    const struct { const char* first; const char* second; } cases[] = {
        {"a.\x82\x81", "b.\x82\x60"},          // ａ / Ａ
        {"a.\x83\xBF" "x", "b.\x83\x9F" "X"},  // αx / ΑX
        {"a.\x84\x70", "b.\x84\x40"},          // а / А
        {"a.\x82\x60", "b.A"},                 // Ａ / A
        {"a.\xB1", "b.\x83\x41"},              // ｱ / ア
        {"a.aa", "b.a\x81\x5B"},               // aa / aー
        {"a.a\x81\x5B", "b.AA"},               // aー / AA
    };
    for (const auto& c : cases) {
        // Each case starts with empty tables, so the count and row 1 below belong to this case
        // alone.
        EmptyTables(&DirTab, &ExtTab);
        TallyExtension(&ExtTab, c.first, 1, 0);
        TallyExtension(&ExtTab, c.second, 1, 0);
        const char* k1 = FindLastChar932(c.first, '.') + 1;
        const char* k2 = FindLastChar932(c.second, '.') + 1;
        // The expected count comes from lstrcmpiA itself and not from a fixed list, because the
        // test asks for agreement with the platform, whatever it says of a pair.
        uint32_t rows = lstrcmpiA(k1, k2) == 0 ? 1 : 2;
        EXPECT_EQ(ExtTab.count, rows) << c.first;
        EXPECT_STREQ(ExtTab.rows[1].text, k1);
    }
}

}  // namespace
