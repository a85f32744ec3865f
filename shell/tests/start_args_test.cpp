#include "shell/start_args.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct ArgsCase {
    std::vector<std::u16string> args;   // after the program name
    bool a, e, f, i;
    const char* directory;              // its text; null: no start directory taken
    std::u16string trueDirectory;       // empty: the text's own form
};

StartArguments Parse(const std::vector<std::u16string>& args) {
    InstallFakeHost();
    StartArguments out;
    ParseStartArguments(args, &out);
    return out;
}

}  // namespace

TEST(StartArgs, OptionsAndTheStartDirectory) {
    const ArgsCase cases[] = {
        {{}, false, false, false, false, nullptr, u""},
        {{u"/i", u"/F", u"d:\\temp\\"}, false, false, true, true, "d:\\temp", u""},
        {{u"/a"}, true, false, false, false, nullptr, u""},
        {{u"/Axyz"}, true, false, false, false, nullptr, u""},       // only the second character counts
        {{u"/"}, false, false, false, false, nullptr, u""},          // an option, never a directory
        {{u"/Q", u"/e"}, false, true, false, false, nullptr, u""},
        {{u""}, false, false, false, false, nullptr, u""},
        {{u"D:"}, false, false, false, false, nullptr, u""},          // no third character
        {{u"D:\\"}, false, false, false, false, "D:\\", u""},         // a root keeps its backslash
        {{u"temp\\sub"}, false, false, false, false, nullptr, u""},   // relative
        {{u"\\\\host\\share"}, false, false, false, false, nullptr, u""},  // network path
        {{u"C:\\A", u"C:\\B"}, false, false, false, false, "C:\\A", u""},   // only the first
        {{u"temp", u"C:\\B"}, false, false, false, false, nullptr, u""},    // the first non-option decides
        {{u"C:\\DATA\" "}, false, false, false, false, "C:\\DATA", u""},   // quote and blank dropped
        {{u" \"C:\\DATA\\\""}, false, false, false, false, "C:\\DATA", u""},
        {{u"/E", u"C:\\X\\", u"/I"}, false, true, false, true, "C:\\X", u""},
        {{u"C:\\表\\"}, false, false, false, false, "C:\\表", u""},   // 表 ends in the byte of a backslash
        // Names the code page lacks: shown with "?", kept as given.
        {{u"C:\\UNI\\café"}, false, false, false, false, "C:\\UNI\\caf?", u"C:\\UNI\\café"},
        {{u"/e", u"\"C:\\UNI\\한글\\\" "}, false, true, false, false, "C:\\UNI\\??", u"C:\\UNI\\한글"},
        {{u"C:\\emoji😀\\sub\\"}, false, false, false, false, "C:\\emoji?\\sub", u"C:\\emoji😀\\sub"},
        {{u"C😀\\UNI"}, false, false, false, false, nullptr, u""},   // no colon in the second place
    };
    for (const ArgsCase& c : cases) {
        std::string label = c.directory ? c.directory : "(none)";
        StartArguments out = Parse(c.args);
        EXPECT_EQ(out.driveRatio, c.a) << label;
        EXPECT_EQ(out.extensionMode, c.e) << label;
        EXPECT_EQ(out.flash, c.f) << label;
        EXPECT_EQ(out.iconise, c.i) << label;
        EXPECT_EQ(out.hasDirectory, c.directory != nullptr) << label;
        if (c.directory) {
            EXPECT_STREQ(out.text, c.directory) << label;
            std::u16string expected = c.trueDirectory;
            if (expected.empty()) { ASSERT_TRUE(FakeToTrue(c.directory, &expected)); }
            EXPECT_TRUE(out.directory == expected) << label;
        }
    }
}

TEST(StartArgs, APathWhoseTextDoesNotFitIsIgnored) {
    const struct {
        std::u16string path;
        bool taken;
    } cases[] = {
        {u"C:\\" + std::u16string(1100, u'x'), false},
        {u"C:\\" + std::u16string(1019, u'x'), true},   // 1022 bytes
        {u"C:\\" + std::u16string(1020, u'x'), true},   // 1023 bytes: the caller finds no room for the backslash
        {u"C:\\" + std::u16string(1021, u'x'), false},
        // Each 表 is two bytes of text in one unit, each é one "?".
        {u"C:\\" + std::u16string(510, u'表'), true},
        {u"C:\\" + std::u16string(511, u'表'), false},
        {u"C:\\" + std::u16string(1020, u'é'), true},
        {u"C:\\" + std::u16string(1021, u'é'), false},
    };
    for (const auto& c : cases) {
        StartArguments out = Parse({c.path});
        EXPECT_EQ(out.hasDirectory, c.taken) << c.path.size();
        if (c.taken) { EXPECT_TRUE(out.directory == c.path) << c.path.size(); }
    }
}
