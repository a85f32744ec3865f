#include "engine/nt_path.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// Narrows each UTF-16 unit to a char, which is enough for failure messages; units beyond ASCII
// come out garbled.
std::string Shown(const TrueText& text) { return std::string(text.begin(), text.end()); }

TEST(NtPaths, APathOfPlainNamesIsTakenAsItStands) {
    const struct { const char16_t* path; const char16_t* nt; } cases[] = {
        {u"C:\\", u"\\??\\C:\\"},                         // a drive's root keeps its backslash
        {u"C:\\WORK", u"\\??\\C:\\WORK"},
        {u"C:\\WORK\\", u"\\??\\C:\\WORK"},               // a directory's does not
        {u"c:\\work\\foo.\\bar ", u"\\??\\c:\\work\\foo.\\bar "},   // trailing dots and blanks stay
        {u"C:\\WORK\\caf\u00E9\\\uD55C", u"\\??\\C:\\WORK\\caf\u00E9\\\uD55C"},
        {u"\\\\SERVER\\SHARE\\X", u"\\??\\UNC\\SERVER\\SHARE\\X"},
        {u"\\\\SERVER\\SHARE\\", u"\\??\\UNC\\SERVER\\SHARE"},
        {u"\\\\?\\C:\\WORK\\..\\x.", u"\\??\\C:\\WORK\\..\\x."},   // \\?\ is never rewritten
        {u"\\\\?\\C:\\WORK\\", u"\\??\\C:\\WORK\\"},
        {u"\\\\?\\UNC\\SERVER\\SHARE\\X", u"\\??\\UNC\\SERVER\\SHARE\\X"},
    };
    for (const auto& c : cases) {
        TrueText nt;
        ASSERT_TRUE(NtPathOfPlain(c.path, &nt)) << Shown(c.path);
        EXPECT_EQ(nt, c.nt) << Shown(c.path);
    }
}

TEST(NtPaths, APathThatMayLeadElsewhereIsLeftToWin32ToResolve) {
    for (const char16_t* path : {u"C:\\WORK\\..\\X", u"C:\\WORK\\.\\X", u"C:\\WORK\\..", u"C:\\WORK/X",
                                 u"C:/WORK", u"C:\\WORK\\\\X", u"C:WORK", u"WORK\\X", u"\\WORK", u"",
                                 u"\\\\SERVER\\\\X", u"\\\\SERVER\\.\\X"}) {
        // Preset so that a refusal that had already written part of a result would show.
        TrueText nt = u"untouched";
        EXPECT_FALSE(NtPathOfPlain(path, &nt)) << Shown(path);
        EXPECT_EQ(nt, u"untouched") << Shown(path);
    }
}

TEST(NtPaths, AResolvedPathTakesTheFormOfItsRoot) {
    // Two leading backslashes select the UNC form, even for "\\.\PIPE\x"; a text with no root
    // gives an empty result.
    const struct { const char16_t* full; const char16_t* nt; } cases[] = {
        {u"C:\\", u"\\??\\C:\\"},
        {u"C:\\WORK\\X\\", u"\\??\\C:\\WORK\\X"},
        {u"\\\\SERVER\\SHARE\\X", u"\\??\\UNC\\SERVER\\SHARE\\X"},
        {u"\\\\.\\PIPE\\x", u"\\??\\UNC\\.\\PIPE\\x"},
        {u"WORK", u""},
        {u"", u""},
    };
    for (const auto& c : cases) EXPECT_EQ(NtPathOfResolved(c.full), c.nt) << Shown(c.full);
}

}  // namespace
