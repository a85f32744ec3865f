#include "shell/start_args.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct ArgsCase {
    std::vector<const char*> args;   // after the program name
    bool a, e, f, i;
    const char* directory;           // null: no start directory taken
};

StartArguments Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "KESTREL.EXE");
    StartArguments out;
    ParseStartArguments(static_cast<int>(args.size()), args.data(), &out);
    return out;
}

}  // namespace

TEST(StartArgs, OptionsAndTheStartDirectory) {
    const ArgsCase cases[] = {
        {{}, false, false, false, false, nullptr},
        {{"/i", "/F", "d:\\temp\\"}, false, false, true, true, "d:\\temp"},
        {{"/a"}, true, false, false, false, nullptr},
        {{"/Axyz"}, true, false, false, false, nullptr},       // only the second character counts
        {{"/"}, false, false, false, false, nullptr},          // an option, never a directory
        {{"/Q", "/e"}, false, true, false, false, nullptr},
        {{"D:"}, false, false, false, false, nullptr},          // no third character
        {{"D:\\"}, false, false, false, false, "D:\\"},         // a root keeps its backslash
        {{"temp\\sub"}, false, false, false, false, nullptr},   // relative
        {{"\\\\host\\share"}, false, false, false, false, nullptr},  // network path
        {{"C:\\A", "C:\\B"}, false, false, false, false, "C:\\A"},   // only the first
        {{"temp", "C:\\B"}, false, false, false, false, nullptr},    // the first non-option decides
        {{"C:\\DATA\" "}, false, false, false, false, "C:\\DATA"},   // quote and blank dropped
        {{" \"C:\\DATA\\\""}, false, false, false, false, "C:\\DATA"},
        {{"/E", "C:\\X\\", "/I"}, false, true, false, true, "C:\\X"},
    };
    for (const ArgsCase& c : cases) {
        std::string label = c.args.empty() ? "(none)" : c.args[0];
        StartArguments out = Parse(c.args);
        EXPECT_EQ(out.driveRatio, c.a) << label;
        EXPECT_EQ(out.extensionMode, c.e) << label;
        EXPECT_EQ(out.flash, c.f) << label;
        EXPECT_EQ(out.iconise, c.i) << label;
        EXPECT_EQ(out.hasDirectory, c.directory != nullptr) << label;
        if (c.directory) {
            EXPECT_STREQ(out.directory, c.directory) << label;
        }
    }
}

TEST(StartArgs, APathThatDoesNotFitIsIgnored) {
    std::string longPath = "C:\\" + std::string(1100, 'x');
    StartArguments out = Parse({longPath.c_str()});
    EXPECT_FALSE(out.hasDirectory);
    std::string fits = "C:\\" + std::string(1019, 'x');   // 1022 characters
    out = Parse({fits.c_str()});
    EXPECT_TRUE(out.hasDirectory);
    EXPECT_EQ(std::string(out.directory), fits);
}
