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
        {u"tab\tname", false}, {u"del\x7F", true},
    };
    for (const auto& c : cases) {
        std::u16string name = c.name;
        EXPECT_EQ(IsOwnTrueName(name.data(), name.size()), c.own) << std::string(name.begin(), name.end());
    }
}

TEST(TrueNames, EveryControlCharacterAnywhereInANameIsRefused) {
    for (char16_t c = 0; c < 0x20; ++c) {
        for (std::u16string name : {std::u16string(1, c) + u"ab", u"a" + std::u16string(1, c) + u"b",
                                    u"ab" + std::u16string(1, c)}) {
            EXPECT_FALSE(IsOwnTrueName(name.data(), name.size())) << "control character " << static_cast<int>(c);
        }
    }
}

TEST(TrueNames, PathsAreCutByWholeNames) {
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
}

}  // namespace
