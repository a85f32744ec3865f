// The true-name helpers every walk, the deletion, the archiver and the console share.
#include "engine/true_name.h"
#include <gtest/gtest.h>

namespace {

// Makes a name printable in a failure message. Each UTF-16 unit from 0x80 up becomes one question
// mark, so a character made of two units shows as two.
std::string Shown(const std::u16string& text) {
    std::string shown;
    for (char16_t c : text) shown += c < 0x80 ? static_cast<char>(c) : '?';
    return shown;
}

// A name is refused when it is empty, ".", ".." or holds a character that Windows gives a meaning
// in paths or patterns. Closing dots and blanks, three dots and 0x7F are accepted, because such a
// name can stand for an entry of its own.
TEST(TrueNames, OnlyNamesThatReachTheirOwnEntryAreFollowed) {
    const struct { const char16_t* name; bool own; } cases[] = {
        {u"plain", true},   {u"café", true},     {u"foo.", true},   {u"bar ", true},
        {u"...", true},     {u".profile", true}, {u"x¥y", true},    {u"😀", true},
        {u".", false},      {u"..", false},      {u"", false},      {u"a\\b", false},
        {u"a/b", false},    {u"a:b", false},     {u"a*b", false},   {u"a?b", false},
        {u"a\"b", false},   {u"a<b", false},     {u"a>b", false},   {u"a|b", false},
        {u"tab\tname", false}, {u"del\x7F", true},
    };
    for (const auto& c : cases) {
        std::u16string name = c.name;
        EXPECT_EQ(IsOwnTrueName(name.data(), name.size()), c.own) << std::string(name.begin(), name.end());
    }
}

TEST(TrueNames, EveryControlCharacterAnywhereInANameIsRefused) {
    for (char16_t c = 0; c < 0x20; ++c) {
        // Puts the character first, in the middle and last. The length is passed along, so a zero
        // character counts as part of the name and does not end it.
        for (std::u16string name : {std::u16string(1, c) + u"ab", u"a" + std::u16string(1, c) + u"b",
                                    u"ab" + std::u16string(1, c)}) {
            EXPECT_FALSE(IsOwnTrueName(name.data(), name.size())) << "control character " << static_cast<int>(c);
        }
    }
}

// Trimming takes off one closing backslash but leaves a drive root whole, since "C:" means
// something else than "C:\". The parent keeps its closing backslash, and a root is its own parent.
TEST(TrueNames, PathsAreCutByWholeNames) {
    const struct { const char16_t* path; const char16_t* trimmed; const char16_t* parent; } cases[] = {
        {u"C:\\A\\café\\", u"C:\\A\\café", u"C:\\A\\"},
        {u"C:\\A\\foo.", u"C:\\A\\foo.", u"C:\\A\\"},
        {u"C:\\A\\", u"C:\\A", u"C:\\"},
        {u"C:\\", u"C:\\", u"C:\\"},
    };
    for (const auto& c : cases) {
        // Both helpers edit in place, so each gets its own copy. Cutting must cope with the
        // closing backslash itself: "C:\A\" gives "C:\", not "C:\A\" again.
        TrueText trimmed = c.path, parent = c.path;
        TrimTrueBackslash(&trimmed);
        CutTrueToParent(&parent);
        EXPECT_EQ(trimmed, c.trimmed);
        EXPECT_EQ(parent, c.parent);
    }
}

// Only the exact names "." and ".." are dot names. The replacement character U+FFFD, wherever it
// stands in a name, marks one the host could not give.
TEST(TrueNames, DotNamesAndNamesTheHostLacks) {
    const struct { const char16_t* name; bool dot, lacks; } cases[] = {
        {u".", true, false},   {u"..", true, false},  {u"...", false, false}, {u".a", false, false},
        {u"a.", false, false}, {u"", false, false},   {u"\uFFFD", false, true}, {u"a\uFFFDb", false, true},
        {u"caf\u00e9", false, false},
    };
    for (const auto& c : cases) {
        std::u16string name = c.name;
        EXPECT_EQ(IsDotName(name.data(), name.size()), c.dot) << Shown(name);
        EXPECT_EQ(HostLacksName(name.data(), name.size()), c.lacks) << Shown(name);
    }
    // Only the units given count: the start of ".." is ".".
    EXPECT_TRUE(IsDotName(u"..", 1));
}

TEST(TrueNames, AsciiLettersFoldAndNothingElse) {
    // The characters just outside both letter ranges catch a limit that is off by one. Letters
    // beyond ASCII, such as the full-width A, stay as they are.
    const struct { char16_t c, folded; } cases[] = {
        {u'A', u'a'}, {u'Z', u'z'}, {u'a', u'a'}, {u'z', u'z'}, {u'@', u'@'}, {u'[', u'['},
        {u'`', u'`'}, {u'{', u'{'}, {u'0', u'0'}, {u'\u00C0', u'\u00C0'}, {u'\uFF21', u'\uFF21'},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldAsciiUnit(c.c), c.folded) << static_cast<int>(c.c);
}

TEST(TrueNames, PathsAreJoinedAndSplitAtTheirSeparator) {
    // The separator is added unless the directory already ends in that same one. A backslash is an
    // ordinary character when the separator is '/', so "/tmp\" still gets its slash; an empty
    // directory gets one too.
    const struct { const char16_t* dir; const char16_t* name; char16_t separator; const char16_t* joined; } joins[] = {
        {u"C:\\A", u"b", u'\\', u"C:\\A\\b"},   {u"C:\\A\\", u"b", u'\\', u"C:\\A\\b"},
        {u"C:\\", u"caf\u00e9", u'\\', u"C:\\caf\u00e9"}, {u"", u"b", u'\\', u"\\b"},
        {u"/tmp", u"b", u'/', u"/tmp/b"},          {u"/", u"b", u'/', u"/b"},
        {u"/tmp\\", u"b", u'/', u"/tmp\\/b"},
    };
    for (const auto& c : joins) EXPECT_EQ(JoinTrue(c.dir, c.name, c.separator), c.joined) << Shown(c.joined);
    // The last name is what follows the last separator: empty if the path ends in one, the whole
    // path if it has none.
    const struct { const char16_t* path; char16_t separator; const char16_t* last; } lasts[] = {
        {u"C:\\A\\b.txt", u'\\', u"b.txt"}, {u"C:\\A\\", u'\\', u""}, {u"C:\\", u'\\', u""},
        {u"name", u'\\', u"name"},           {u"/tmp/a", u'/', u"a"},   {u"C:\\A\\b", u'/', u"C:\\A\\b"},
    };
    for (const auto& c : lasts) EXPECT_EQ(LastTrueName(c.path, c.separator), c.last) << Shown(c.path);
    // Closing a path that is already closed changes nothing, so it can be repeated; an empty path
    // becomes a lone backslash.
    const struct { const char16_t* path; const char16_t* closed; } closes[] = {
        {u"C:\\A", u"C:\\A\\"}, {u"C:\\A\\", u"C:\\A\\"}, {u"C:\\", u"C:\\"}, {u"", u"\\"},
    };
    for (const auto& c : closes) {
        TrueText path = c.path;
        AppendTrueBackslash(&path);
        EXPECT_EQ(path, c.closed) << Shown(c.path);
    }
}

// The root length includes its closing backslash: 3 for "C:\", 7 with the "\\?\" prefix, and 2 + 6
// + 1 + 5 + 1 = 15 for "\\SERVER\SHARE\". It is 0 when that backslash, the server or the share is
// absent, or when the drive is not an ASCII letter.
TEST(TrueNames, TheRootAFullPathBeginsWith) {
    const struct { const char16_t* path; size_t root; bool driveRoot; } cases[] = {
        {u"C:\\", 3, true},                       {u"c:\\WORK", 3, false},
        {u"a:\\x", 3, false},                     {u"Z:\\x", 3, false},
        {u"z:\\x", 3, false},                     {u"\\\\?\\C:\\x", 7, false},
        {u"\\\\SERVER\\SHARE\\x", 15, false},   {u"\\\\SERVER\\SHARE\\", 15, false},
        {u"\\\\?\\UNC\\SERVER\\SHARE\\x", 21, false},
        {u"\\\\SERVER\\SHARE", 0, false},       {u"\\\\SERVER\\\\x", 0, false},
        {u"\\\\\\SHARE\\x", 0, false},        {u"C:WORK", 0, false},
        {u"C:", 0, false},                        {u"1:\\x", 0, false},
        {u"@:\\x", 0, false},                     {u"[:\\x", 0, false},
        {u"\\WORK", 0, false},                    {u"WORK\\x", 0, false},
        {u"", 0, false},                          {u"\\\\?\\UNC\\SERVER", 0, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TrueRootLength(c.path), c.root) << Shown(c.path);
        // A drive root is the three-unit form with nothing after it; shares and prefixed paths do
        // not count as one, even when they end at their root.
        EXPECT_EQ(IsTrueDriveRoot(c.path), c.driveRoot) << Shown(c.path);
    }
}

}  // namespace
