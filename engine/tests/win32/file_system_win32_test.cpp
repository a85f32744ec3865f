// The file system table on the real platform: every entry reached by its true name,
// however the code page shows it, whatever its trailing dot or blank, however deep.
#include "engine/file_system.h"
#include "engine/host.h"
#include "engine/win32/win32_host.h"
#include "testing/win32/true_tree.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

struct Listed {
    std::string text;
    bool lossy;
    uint32_t attributes;
    uint64_t size;
};

// Every entry of dir but "." and "..", by true name.
std::map<std::u16string, Listed> ListAll(FsNode* dir, uint32_t* end) {
    std::map<std::u16string, Listed> entries;
    FsEntry e;
    // The first nonzero result ends the loop and stays in *end, so a caller can tell a finished
    // listing from one that broke off.
    while ((*end = Fs->Next(dir, &e)) == 0) {
        std::u16string name(e.name, e.nameUnits);
        if (name == u"." || name == u"..") continue;
        // Keyed by true name, so two entries whose code page texts look alike stay apart, while a
        // name delivered twice would collapse into one and show up in the count.
        entries[name] = Listed{e.text, e.lossy, e.attributes, e.size};
    }
    return entries;
}

// The size of the one file in the directory name of parent, found by listing it.
uint64_t SizeOfItsFile(FsNode* parent, const std::u16string& name) {
    FsNode* dir = nullptr;
    // All ones stands for failure; no file in these tests has that size, so the caller's
    // comparison fails without a separate error path.
    if (Fs->Open(parent, name.c_str(), FsList, &dir) != 0) return ~0ull;
    uint32_t end = 0;
    auto entries = ListAll(dir, &end);
    uint64_t size = entries.size() == 1 ? entries.begin()->second.size : ~0ull;
    Fs->Close(dir);
    return size;
}

class Win32FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallWin32Host();
        ASSERT_NE(Fs, nullptr);
        root = TrueTempDirectory("fs");
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override { RemoveTrueTree(root); }

    // A null parent means the path is a full one. sub is appended without a separator, so root has
    // to end in a backslash. The check is the nonfatal kind because a fatal one cannot be used in
    // a function that returns a value; callers assert on the pointer themselves.
    FsNode* OpenRoot(const std::u16string& sub = u"") {
        FsNode* node = nullptr;
        EXPECT_EQ(Fs->Open(nullptr, (root + sub).c_str(), FsList, &node), 0u) << Utf8(root + sub);
        return node;
    }

    std::u16string root;
};

// Each directory holds one file of its own size, so a listing tells which one was reached.
const struct {
    const char16_t* name;
    const char* text;
    // True when text cannot be turned back into name: "caf?" has lost its é, while "foo." is odd
    // but complete.
    bool lossy;
    uint64_t size;
} Siblings[] = {
    {u"café", "caf?", true, 1000},      {u"cafe", "cafe", false, 3000},
    {u"한글", "??", true, 2000},         {u"emoji😀", "emoji?", true, 4000},
    {u"ok", "ok", false, 5000},          {u"foo.", "foo.", false, 111},
    {u"foo", "foo", false, 222},         {u"bar ", "bar ", false, 333},
    {u"bar", "bar", false, 444},
};

TEST_F(Win32FileSystemTest, EveryEntryIsListedByItsTrueNameAndOpenedAsItself) {
    std::vector<std::u16string> lines;
    for (const auto& s : Siblings) {
        std::string size = std::to_string(s.size);
        // Digits are ASCII, so widening them one char at a time gives the right UTF-16.
        lines.push_back(std::u16string(u"UNI\\") + s.name + u"\\f.dat " + std::u16string(size.begin(), size.end()));
    }
    MakeTrueTree(root, lines);
    FsNode* uni = OpenRoot(u"UNI");
    ASSERT_NE(uni, nullptr);
    uint32_t end = 0;
    auto entries = ListAll(uni, &end);
    // 18 is ERROR_NO_MORE_FILES: the listing ran to its end instead of stopping at a failure.
    EXPECT_EQ(end, 18u);
    EXPECT_EQ(entries.size(), sizeof Siblings / sizeof Siblings[0]);
    for (const auto& s : Siblings) {
        auto it = entries.find(s.name);
        ASSERT_NE(it, entries.end()) << Utf8(s.name);
        EXPECT_EQ(it->second.text, s.text) << Utf8(s.name);
        EXPECT_EQ(it->second.lossy, s.lossy) << Utf8(s.name);
        EXPECT_TRUE(it->second.attributes & FILE_ATTRIBUTE_DIRECTORY) << Utf8(s.name);
        // Ordinary Win32 path handling strips a trailing dot or blank, so opening "foo." that way
        // would land in "foo" and give 222 instead of 111.
        EXPECT_EQ(SizeOfItsFile(uni, s.name), s.size) << Utf8(s.name);
    }
    Fs->Close(uni);
}

TEST_F(Win32FileSystemTest, APathPastMaxPathWithALossyNameIsOpenedByPathAndStepByStep) {
    std::u16string deep = u"deep\\";
    // Each level adds 12 characters, 10 for "directory_", a letter and a backslash, so 24 of them
    // make 288 and pass MAX_PATH (260) whatever the length of root.
    for (int i = 0; i < 24; ++i) deep += u"directory_" + std::u16string(1, static_cast<char16_t>(u'a' + i)) + u"\\";
    deep += u"한글😀\\";
    MakeTrueTree(root, {deep + u"f.dat 77"});
    ASSERT_GT((root + deep).size(), static_cast<size_t>(MAX_PATH));

    FsNode* byPath = OpenRoot(deep);
    ASSERT_NE(byPath, nullptr);
    uint32_t end = 0;
    auto entries = ListAll(byPath, &end);
    ASSERT_EQ(entries.count(u"f.dat"), 1u);
    EXPECT_EQ(entries[u"f.dat"].size, 77u);

    // Down from the temporary directory one name at a time, each relative to the last.
    FsNode* node = OpenRoot();
    ASSERT_NE(node, nullptr);
    // Cuts deep at each backslash: "deep" is units 0 to 3, the next name starts at 5. Because deep
    // ends in a backslash, the last name is opened too and no empty piece is left over.
    for (size_t start = 0, slash; (slash = deep.find(u'\\', start)) != std::u16string::npos; start = slash + 1) {
        FsNode* child = nullptr;
        ASSERT_EQ(Fs->Open(node, deep.substr(start, slash - start).c_str(), FsList, &child), 0u)
            << Utf8(deep.substr(0, slash));
        // The parent is closed only after the child has been opened relative to it; the next round
        // then works from a child whose parent is already closed.
        Fs->Close(node);
        node = child;
    }
    FsInfo a = {}, b = {};
    EXPECT_EQ(Fs->Query(byPath, &a), 0u);
    EXPECT_EQ(Fs->Query(node, &b), 0u);
    // A file index is unique only within its volume, so both values must agree before the two
    // nodes count as the same directory. Both are still open here, which keeps the index
    // meaningful.
    EXPECT_EQ(a.volumeSerial, b.volumeSerial);
    EXPECT_EQ(a.fileIndex, b.fileIndex);

    FsNode* file = nullptr;
    ASSERT_EQ(Fs->Open(node, u"f.dat", FsRead, &file), 0u);
    char buffer[100];
    // Reads until an error or a read of zero bytes and adds up the pieces, so the total holds even
    // if the 77 bytes arrive in several reads.
    uint32_t got = 0, total = 0;
    while (Fs->Read(file, buffer, sizeof buffer, &got) == 0 && got > 0) total += got;
    EXPECT_EQ(total, 77u);
    FsInfo info = {};
    EXPECT_EQ(Fs->Query(file, &info), 0u);
    EXPECT_EQ(info.size, 77u);
    Fs->Close(file);
    Fs->Close(node);
    Fs->Close(byPath);
}

TEST_F(Win32FileSystemTest, ANameWithATrailingDotOrBlankHasItsOwnIdentity) {
    MakeTrueTree(root, {u"foo.\\", u"foo\\", u"bar \\", u"bar\\"});
    FsNode* top = OpenRoot();
    ASSERT_NE(top, nullptr);
    const struct { const char16_t* name; const char16_t* sibling; } pairs[] = {{u"foo.", u"foo"}, {u"bar ", u"bar"}};
    for (const auto& p : pairs) {
        // All three nodes stay open until their indexes have been compared: odd and byPath must be
        // one directory, plain another.
        FsNode *odd = nullptr, *plain = nullptr, *byPath = nullptr;
        ASSERT_EQ(Fs->Open(top, p.name, FsExamine, &odd), 0u);
        ASSERT_EQ(Fs->Open(top, p.sibling, FsExamine, &plain), 0u);
        ASSERT_EQ(Fs->Open(nullptr, (root + p.name).c_str(), FsExamine, &byPath), 0u);
        FsInfo a = {}, b = {}, c = {};
        Fs->Query(odd, &a);
        Fs->Query(plain, &b);
        Fs->Query(byPath, &c);
        EXPECT_NE(a.fileIndex, b.fileIndex) << Utf8(p.name);
        EXPECT_EQ(a.fileIndex, c.fileIndex) << Utf8(p.name);
        Fs->Close(odd);
        Fs->Close(plain);
        Fs->Close(byPath);
    }
    Fs->Close(top);
}

TEST_F(Win32FileSystemTest, RemovalThroughAHandleTakesThatEntryOnly) {
    MakeTrueTree(root, {u"foo.\\a.txt 1", u"foo\\a.txt 2", u"bar \\", u"bar\\", u"full\\x.txt 3"});
    FsNode* top = OpenRoot();
    ASSERT_NE(top, nullptr);
    FsNode *dir = nullptr, *file = nullptr;
    ASSERT_EQ(Fs->Open(top, u"foo.", FsList, &dir), 0u);
    // Both rights are asked for at opening because this one node has its attributes changed and is
    // then removed; the nodes below that are only removed ask for FsRemove alone.
    ASSERT_EQ(Fs->Open(dir, u"a.txt", FsRemove | FsWriteAttributes, &file), 0u);
    // A read-only file loses the attribute first, as a deletion does.
    EXPECT_EQ(Fs->SetAttributes(file, FILE_ATTRIBUTE_READONLY), 0u);
    FsInfo info = {};
    Fs->Query(file, &info);
    EXPECT_TRUE(info.attributes & FILE_ATTRIBUTE_READONLY);
    // Windows refuses to delete a file that is read-only, so the attribute has to be cleared
    // before Remove.
    EXPECT_EQ(Fs->SetAttributes(file, 0), 0u);
    EXPECT_EQ(Fs->Remove(file), 0u);
    // Windows can keep a deleted entry in its directory until the last handle to it is closed, so
    // the closing comes before the listings below.
    Fs->Close(file);
    Fs->Close(dir);
    FsNode* blank = nullptr;
    ASSERT_EQ(Fs->Open(top, u"bar ", FsRemove, &blank), 0u);
    EXPECT_EQ(Fs->Remove(blank), 0u);
    Fs->Close(blank);
    FsNode* full = nullptr;
    ASSERT_EQ(Fs->Open(top, u"full", FsRemove, &full), 0u);
    EXPECT_NE(Fs->Remove(full), 0u);   // not empty
    Fs->Close(full);

    uint32_t end = 0;
    auto entries = ListAll(top, &end);
    EXPECT_EQ(entries.count(u"bar "), 0u);
    EXPECT_EQ(entries.count(u"bar"), 1u);
    EXPECT_EQ(entries.count(u"full"), 1u);
    // Size 2 is the a.txt of "foo"; the one removed had size 1 and lay in "foo.".
    EXPECT_EQ(SizeOfItsFile(top, u"foo"), 2u);
    FsNode* emptied = nullptr;
    ASSERT_EQ(Fs->Open(top, u"foo.", FsList, &emptied), 0u);
    // The directory "foo." itself survives, only its file is gone. A failed listing would also
    // give an empty map, which is why end is checked as well.
    EXPECT_TRUE(ListAll(emptied, &end).empty());
    EXPECT_EQ(end, 18u);
    Fs->Close(emptied);
    Fs->Close(top);
}

TEST_F(Win32FileSystemTest, FailuresComeBackAsErrorCodes) {
    MakeTrueTree(root, {u"dir\\", u"file.txt 1"});
    // The error depends on where the path breaks: a missing last name is "file not found", a
    // missing name before it "path not found". Asking to list a file and asking to read a
    // directory fail in their own ways.
    const struct { const char16_t* sub; uint32_t access; uint32_t error; } cases[] = {
        {u"missing", FsList, ERROR_FILE_NOT_FOUND},
        {u"missing\\below", FsList, ERROR_PATH_NOT_FOUND},
        {u"file.txt", FsList, ERROR_DIRECTORY},
        {u"dir", FsRead, ERROR_ACCESS_DENIED},
    };
    for (const auto& c : cases) {
        FsNode* node = nullptr;
        EXPECT_EQ(Fs->Open(nullptr, (root + c.sub).c_str(), c.access, &node), c.error) << Utf8(c.sub);
        EXPECT_EQ(node, nullptr);
    }
}

TEST_F(Win32FileSystemTest, TextsShowAQuestionMarkForEachCharacterTheCodePageLacks) {
    // The expected bytes are those of code page 932. 表 is a double-byte character whose second
    // byte, 5C, equals a backslash, yet it is not lossy. An emoji is two UTF-16 units but gives
    // one question mark; 한글 is two characters and gives two.
    const struct { const char16_t* name; const char* text; bool lossy; } cases[] = {
        {u"plain.txt", "plain.txt", false},
        {u"表", "\x95\x5C", false},
        {u"ｶﾅ", "\xB6\xC5", false},
        {u"café", "caf?", true},
        {u"Müller", "M?ller", true},
        {u"x¥y", "x?y", true},      // ¥ would come back as a backslash
        {u"¦z", "?z", true},        // and ¦ as a bar
        {u"emoji😀", "emoji?", true},
        {u"한글", "??", true},
    };
    for (const auto& c : cases) {
        std::u16string name = c.name;
        char text[FsTextBytes];
        // Starts as the opposite of the expected value, so a call that never sets it fails the
        // check.
        bool lossy = !c.lossy;
        ASSERT_TRUE(Fs->ToText(name.data(), name.size(), text, sizeof text, &lossy)) << Utf8(name);
        EXPECT_STREQ(text, c.text) << Utf8(name);
        EXPECT_EQ(lossy, c.lossy) << Utf8(name);
        TrueText back;
        ASSERT_TRUE(Fs->ToTrue(text, &back));
        // Only a text that lost nothing leads back to the name: "caf?" becomes the true name
        // "caf?", which is not "café".
        EXPECT_EQ(back == name, !c.lossy) << Utf8(name);
    }
    char small[4];
    bool lossy = false;
    // Four characters need five bytes with the terminator; a buffer of four must be refused, not
    // filled with a shortened name.
    EXPECT_FALSE(Fs->ToText(u"abcd", 4, small, sizeof small, &lossy));
}

}  // namespace
