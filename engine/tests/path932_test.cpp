// Path texts in code page 932. 表 is 0x95 0x5C and ソ is 0x83 0x5C: their trail bytes
// are the backslash code and never a separator; 予 (0x97 0x5C) shares 表's trail byte.
#include "engine/path932.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>

namespace {

struct EditCase {
    const char* in;
    const char* out;
};

// Runs an in-place edit on a writable copy, since a literal must not be modified. An input with
// its NUL, and what the edit makes of it, must fit the 64 bytes.
std::string Apply(void (*edit)(char*), const char* in) {
    char buffer[64];
    std::strcpy(buffer, in);
    edit(buffer);
    return buffer;
}

void RunEdits(void (*edit)(char*), const char* what, std::initializer_list<EditCase> cases) {
    // Apply returns a std::string, so the comparison is by text and not by pointer.
    for (const EditCase& c : cases) EXPECT_EQ(Apply(edit, c.in), c.out) << what << " of " << c.in;
}

struct PathCase {
    const char* path;
    bool expected;
};

void RunPredicate(bool (*predicate)(const char*), const char* what, std::initializer_list<PathCase> cases) {
    for (const PathCase& c : cases) EXPECT_EQ(predicate(c.path), c.expected) << what << " of " << c.path;
}

TEST(Path932, CopyCutsOnlyBetweenCharacters) {
    // "read C:\表\a"
    const std::string error = "read C:\\\x95\x5C\\a";
    // size counts the whole buffer with its NUL; whole is the expected return value, true when
    // nothing was cut off.
    struct Case {
        std::string text;
        size_t size;
        std::string expected;
        bool whole;
    };
    // The text has 12 bytes: 8 up to the first backslash, two for 表, then a backslash and the a.
    // Size 10 leaves 9 for text, and the ninth is the lead byte 0x95, so the copy stops after 8.
    const Case cases[] = {
        {error, error.size() + 1, error, true},                // fits exactly
        {error, 64, error, true},
        {error, 10, "read C:\\", false},                       // 9 bytes would end on the lead byte
        {error, 11, "read C:\\\x95\x5C", false},
        {error, 12, "read C:\\\x95\x5C\\", false},                 // one byte short
        {"abcdef", 4, "abc", false},
        {"ab表", 4, "ab", false},
        {"ab表", 5, "ab表", true},
        {"表表", 4, "表", false},
        {"\x95\x5C", 2, "", false},
        {"abc", 1, "", false},
        {"", 1, "", true},
        {"", 4, "", true},
        {"a\x95", 3, "a\x95", true},   // a lead byte before the end is one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " of " << c.text);
        char out[80];
        // The filler shows an overrun: out[c.size] must still be x afterwards. The largest size is
        // 64, so that byte lies inside the 80.
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(CopyWholeChars932(out, c.size, c.text.c_str()), c.whole);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(out[c.size], 'x') << "nothing is written past the buffer";
    }
    // Without a buffer, or with no room even for the NUL, the copy reports failure and writes
    // nothing. Size 1 differs: it yields an empty text, and true if the source was empty too.
    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(CopyWholeChars932(nullptr, 16, "text"));
    EXPECT_FALSE(CopyWholeChars932(out, 0, "text"));
    EXPECT_EQ(out[0], 'x');
}

TEST(Path932, JoinFitsOrCutsBetweenCharacters) {
    // The three parts are put together as they are, with no separator added, so a directory has to
    // bring its own closing backslash.
    struct Case {
        const char* a;
        const char* b;
        const char* c;
        size_t size;
        const char* expected;
        bool fits;
    };
    const Case cases[] = {
        {"C:\\A\\", "表", "", 8, "C:\\A\\表", true},     // exact fit
        {"C:\\A\\", "表", "", 7, "C:\\A\\", false},      // one too long: 表 goes whole
        {"ab", "表", "c", 6, "ab表c", true},
        {"abcd", "表", "", 6, "abcd", false},
        {"C:\\", "ソ", "\\", 7, "C:\\ソ\\", true},
        {"C:\\", "ソ", "\\", 6, "C:\\ソ", false},
        {"C:\\", "DIR", "\\", 3, "C:", false},
        {"", "", "", 1, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " + " << c.b << " + " << c.c << " in " << c.size);
        char out[32];
        std::memset(out, 'x', sizeof out);
        EXPECT_EQ(JoinPath932(out, c.size, c.a, c.b, c.c), c.fits);
        EXPECT_STREQ(out, c.expected);
        EXPECT_EQ(out[c.size], 'x');
    }
    // The level path leaves a byte of its 1024 for the closing backslash: 1022 bytes join, 1023 do not.
    char out[1024];
    // dir has 3 + 1000 + 1 = 1004 bytes. With 18 more the text is 1022 bytes and its NUL fills the
    // 1023 offered; with 19 it would need 1024.
    const std::string dir = "C:\\" + std::string(1000, 'd') + "\\";
    EXPECT_TRUE(JoinPath932(out, sizeof out - 1, dir.c_str(), std::string(18, 'n').c_str()));
    EXPECT_EQ(std::strlen(out), 1022u);
    EXPECT_FALSE(JoinPath932(out, sizeof out - 1, dir.c_str(), std::string(19, 'n').c_str()));
}

TEST(Path932, LastComponent) {
    // A path that ends in a separator has an empty last component, and a text without a separator
    // is its own last component. In C:\表 the final 0x5C belongs to the name, so the result is 表
    // and not an empty text.
    const EditCase cases[] = {
        {"C:\\A\\BB", "BB"}, {"\\.", "."}, {"C:\\A\\表", "表"}, {"C:\\表", "表"}, {"C:\\ソ\\表x", "表x"},
        {"NAME", "NAME"},    {"表", "表"}, {"C:\\", ""},        {"", ""},
    };
    for (const EditCase& c : cases) EXPECT_STREQ(LastComponent932(c.in), c.out) << c.in;
    // A null path is answered like an empty one, with a text that can be read.
    EXPECT_STREQ(LastComponent932(static_cast<const char*>(nullptr)), "");
}

TEST(Path932, TrailingBackslash) {
    // The last byte alone does not decide: C:\表 also ends in 0x5C, but as the second half of a
    // character.
    RunPredicate(EndsWithBackslash932, "ends with a backslash",
                 {{"C:\\", true}, {"C:\\A\\", true}, {"\\", true}, {"C:\\表\\", true},
                  {"C:\\表", false}, {"C:\\ソ", false}, {"C:\\A", false}, {"", false}});

    RunEdits(TrimTrailingBackslash932, "trim",
             {{"D:\\DATA\\", "D:\\DATA"}, {"D:\\TEMP", "D:\\TEMP"}, {"D:\\", "D:\\"}, {"\\\\", "\\\\"},
              {"C:\\a\\", "C:\\a"}, {"C:\\表", "C:\\表"}, {"C:\\表\\", "C:\\表"}, {"C:\\ソ", "C:\\ソ"},
              {"\\\\S\\SHARE\\", "\\\\S\\SHARE"}, {"", ""}});

    // Appending to a path that already ends in a separator changes nothing and still succeeds, so
    // it may be repeated. C:\表 does get a backslash, because its last byte is a trail byte.
    const EditCase appends[] = {
        {"D:\\DATA", "D:\\DATA\\"}, {"D:\\", "D:\\"}, {"D:\\DATA\\", "D:\\DATA\\"}, {"C:\\表", "C:\\表\\"},
        {"C:\\ソ", "C:\\ソ\\"},     {"C:", "C:\\"},
    };
    for (const EditCase& c : appends) {
        char buffer[16];
        std::strcpy(buffer, c.in);
        EXPECT_TRUE(AppendBackslash932(buffer, sizeof buffer));
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
    // Seven characters, the added backslash and the NUL make 9 bytes. With 8 the call must fail
    // and leave the path unchanged, still terminated.
    char exact[9] = "C:\\ABCD";   // room for the backslash and no more
    EXPECT_TRUE(AppendBackslash932(exact, sizeof exact));
    EXPECT_STREQ(exact, "C:\\ABCD\\");
    char full[8] = "C:\\ABCD";    // one byte short
    EXPECT_FALSE(AppendBackslash932(full, sizeof full));
    EXPECT_STREQ(full, "C:\\ABCD");
}

TEST(Path932, ParentAndCut) {
    RunEdits(ParentDirectory932, "parent",
             {{"D:\\DATA\\A\\", "D:\\DATA\\"}, {"D:\\DATA\\", "D:\\"}, {"D:\\DATA", "D:\\"}, {"D:\\", "D:\\"},
              {"C:\\表\\", "C:\\"}, {"C:\\A\\表\\", "C:\\A\\"}, {"C:\\表\\B\\", "C:\\表\\"},
              {"C:\\ソ\\表", "C:\\ソ\\"}});
    // This cut drops what follows the last separator and keeps the separator. A bare name has none
    // and stays whole, so the result need not be a directory.
    RunEdits(CutAfterLastBackslash932, "cut",
             {{"D:\\DATA\\winchk.$$$", "D:\\DATA\\"}, {"D:\\winchk.$$$", "D:\\"}, {"C:\\A\\表", "C:\\A\\"},
              {"C:\\表\\x", "C:\\表\\"}, {"C:\\ソ", "C:\\"}, {"表", "表"}, {"NAME", "NAME"}});
}

TEST(Path932, DriveRoots) {
    RunPredicate(IsDriveLetterRoot932, "drive letter's root",
                 {{"C:", true}, {"c:\\", true}, {"C:\\A", false}, {"\\", false}, {"", false},
                  {"\\.\\", false}, {"\\\\?\\C:\\", false}, {"\\\\S\\SHARE\\", false}, {"CC:\\", false}});
    // The wider test also takes a share as a root, with or without its closing backslash; one more
    // component makes it an ordinary directory. In \\S\表 the trail byte must not pass for that
    // closing backslash.
    RunPredicate(IsDriveRoot932, "drive root",
                 {{"C:", true}, {"c:\\", true}, {"\\", true}, {"", true}, {"\\\\?\\C:\\", true},
                  {"\\\\?\\C:", true}, {"\\\\S\\SHARE", true}, {"\\\\S\\SHARE\\", true},
{"C:\\WORK", false}, {"C:\\WORK\\", false},
                  {"\\\\?\\C:\\WORK", false}, {"\\\\S\\SHARE\\DIR", false}, {"C:\\表", false},
                  {"\\\\S\\表", true}, {"\\\\S\\表\\X", false}, {"\\\\S\\ソ\\", true}, {"\\WORK", false}});
}

TEST(Path932, FoldedComparison) {
    // @ and [ are the neighbours of A and Z in ASCII and catch a range that is one too wide. The
    // last check wants 0x83 as a positive value, even where char is signed.
    EXPECT_EQ(FoldAscii932('A'), 'a');
    EXPECT_EQ(FoldAscii932('Z'), 'z');
    EXPECT_EQ(FoldAscii932('z'), 'z');
    EXPECT_EQ(FoldAscii932('@'), '@');
    EXPECT_EQ(FoldAscii932('['), '[');
    EXPECT_EQ(FoldAscii932('\x83'), 0x83);

    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Folding goes by character: 0x83 0x41 and 0x83 0x61 would become equal if their trail bytes
    // were folded like letters.
    const Case cases[] = {
        {"C:\\Work", "c:\\WORK", true},
        {"C:\\表", "c:\\表", true},
        {"C:\\表", "C:\\予", false},
        // ア is 0x83 0x41: its trail byte is 'A', which folds only as a letter of its own.
        {"\x83\x41", "\x83\x61", false},
        {"C:\\A", "C:\\A\\", false},
        {"C:\\AB", "C:\\A", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        // Both orders are tried because a text that is the beginning of the other must differ from
        // it, whichever comes first.
        EXPECT_EQ(SameFolded932(c.a, c.b), c.same) << c.a << " / " << c.b;
        EXPECT_EQ(SameFolded932(c.b, c.a), c.same) << c.b << " / " << c.a;
    }
}

TEST(Path932, LiesBelow) {
    struct Case {
        const char* path;
        const char* directory;
        bool below;
    };
    const Case cases[] = {
        {"D:\\WORK\\SRC\\a.lzh", "D:\\WORK\\SRC", true},
        {"d:\\work\\src\\sub\\a.lzh", "D:\\WORK\\SRC\\", true},
        {"D:\\WORK\\SRC.lzh", "D:\\WORK\\SRC", false},
        {"D:\\WORK\\SRCX\\a.lzh", "D:\\WORK\\SRC", false},
        {"D:\\a.lzh", "D:\\", true},
        {"E:\\a.lzh", "D:\\", false},
        {"D:\\表\\a.lzh", "D:\\表", true},
        {"D:\\表\\a.lzh", "D:\\表\\", true},
        {"D:\\予\\a.lzh", "D:\\表", false},
        {"D:\\ソ\\x", "d:\\ソ", true},
        {"D:\\表x", "D:\\表", false},
        {"D:\\WORK\\SRC", "D:\\WORK\\SRC", false},
        {"D:\\WORK\\SRC\\", "D:\\WORK\\SRC", false},   // the directory itself
        {"\\\\S\\SHARE\\A", "\\\\s\\share\\", true},
        // A trail byte 'A' or 'a' is not a letter: \x83\x41 (ア) and \x83\x61 are different characters.
        {"D:\\\x83\x61\\x", "D:\\\x83\x41", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LiesBelow932(c.path, c.directory), c.below) << c.path << " in " << c.directory;
}

// Three dots, or dots at either end of a longer name, are allowed; just . and .. are refused as
// whole names. A lone lead byte counts as a character.
TEST(Path932, NamesNoEntryCanHave) {
    RunPredicate(IsOwnName932, "own name",
                 {{"a.txt", true}, {"表", true}, {"ソ", true}, {"..a", true}, {"a..", true}, {"...", true},
                  {".hidden", true}, {"能力.表", true}, {"\xA6", true},   // half-width katakana ｦ
                  {".", false}, {"..", false}, {"x\\..\\..\\docs", false}, {"\\", false}, {"a/b", false},
                  {"C:", false}, {"a*", false}, {"a?", false}, {"\"a\"", false}, {"<a", false},
                  {"a>", false}, {"a|b", false}, {"表\\", false}, {"\x95", true}});
}

TEST(Path932, PlainPaths) {
    RunPredicate(IsPlainPath932, "plain path",
                 {{"C:\\WORK\\DOCS", true}, {"C:\\表\\ソ", true}, {"C:\\v1..2\\..txt", true},
                  {"C:\\.hidden\\a.", true}, {"\\\\S\\SHARE\\DIR", true}, {"\\\\?\\C:\\WORK", true},
                  {"C:\\", true}, {"", true},
                  {"C:\\WORK\\..\\OUTSIDE", false}, {"C:\\WORK\\X\\..\\..\\OUTSIDE", false},
                  {"C:/WORK/../OUTSIDE", false}, {"C:\\WORK\\.\\..\\OUTSIDE", false}, {"C:\\WORK\\..", false},
                  {"C:\\OUTSIDE\\.", false}, {".", false}, {"..\\WORK", false}, {"\\\\?\\C:\\WORK\\..", false},
                  {"C:\\WORK\\*", false}, {"C:\\WORK\\a?", false}, {"C:\\\"a\"", false}, {"C:\\<a>", false},
                  {"C:\\a|b", false}, {"C:\\WORK\\x:y", false}, {"C:\\WORK:\\x", false},
                  {"\\\\?\\C:\\A:B", false},
                  // 表 and ソ end in 0x5C: "表." is one part, not "." after a separator.
                  {"C:\\表.", true}, {"C:\\ソ..", true}, {"C:\\表\\..", false}});
}

}  // namespace
