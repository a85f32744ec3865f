#include "engine/file_system.h"
#include <gtest/gtest.h>

namespace {

TEST(TrueNames, OnlyNamesThatReachTheirOwnEntryAreFollowed) {
    const struct { const char16_t* name; bool own; } cases[] = {
        {u"plain", true},   {u"café", true},     {u"foo.", true},   {u"bar ", true},
        {u"...", true},     {u".profile", true}, {u"x¥y", true},    {u"😀", true},
        {u".", false},      {u"..", false},      {u"", false},      {u"a\\b", false},
        {u"a/b", false},    {u"a:b", false},     {u"a*b", false},   {u"a?b", false},
        {u"a\"b", false},   {u"a<b", false},     {u"a>b", false},   {u"a|b", false},
        {u"tab\tname", false},
    };
    for (const auto& c : cases) {
        std::u16string name = c.name;
        EXPECT_EQ(IsOwnTrueName(name.data(), name.size()), c.own) << std::string(name.begin(), name.end());
    }
}

TEST(TrueNames, PathsAreCutAndComparedByWholeNames) {
    const struct { const char16_t* path; const char16_t* trimmed; const char16_t* parent; } cases[] = {
        {u"C:\\A\\café\\", u"C:\\A\\café", u"C:\\A\\"},
        {u"C:\\A\\foo.", u"C:\\A\\foo.", u"C:\\A\\"},
        {u"C:\\A\\", u"C:\\A", u"C:\\"},
        {u"C:\\", u"C:\\", u"C:\\"},
    };
    for (const auto& c : cases) {
        TrueText trimmed = c.path, parent = c.path;
        TrimTrueBackslash(&trimmed);
        CutTrueToParent(&parent);
        EXPECT_EQ(trimmed, c.trimmed);
        EXPECT_EQ(parent, c.parent);
    }
    // (Names in variables: the assertions spell their arguments in the code page.)
    const TrueText below = u"C:\\Work\\café\\x", otherCase = u"C:\\Work\\cafÉ\\x";
    const TrueText folded = u"c:\\WORK\\café\\", exact = u"C:\\Work\\café\\";
    EXPECT_TRUE(StartsWithTrue(below, folded));
    EXPECT_FALSE(StartsWithTrue(otherCase, exact));   // only ASCII letters fold
    EXPECT_FALSE(StartsWithTrue(u"C:\\Wo", u"C:\\Work"));
}

}  // namespace
