/*
 * Checks the command-line parser from both sides: lines whose work directory, archive and sources
 * must come out as expected, and lines that must be turned down with an error text. Each test
 * walks a table, gives every line a new job and error string, and uses SCOPED_TRACE so that a
 * failure shows the line it came from.
 */
#include <gtest/gtest.h>

#include "unlha32/command_line.h"

namespace {

struct LineCase {
    const char* line;
    const char* workDir;
    const char* archive;
    std::vector<std::string> sources;
};

TEST(CommandLine, ReadsWhatTheArchiveCommandSends) {
    const LineCase cases[] = {
        {" a -r2xwE:\\TEMP\\ \"D:\\SRC.lzh\" \"D:\\WORK\\SRC\"", "E:\\TEMP\\", "D:\\SRC.lzh", {"D:\\WORK\\SRC"}},
        {" a -r2xwC:\\My Temp\\ \"C:\\a b.lzh\" \"C:\\x y\"", "C:\\My Temp\\", "C:\\a b.lzh", {"C:\\x y"}},
        {" a -r2xwC:\\TEMP\\ \"D:\\D.lzh\" \"D:\\\"", "C:\\TEMP\\", "D:\\D.lzh", {"D:\\"}},
        {" a -r2xwC:\\表示\\ \"C:\\表示.lzh\" \"C:\\表示\"", "C:\\表示\\", "C:\\表示.lzh", {"C:\\表示"}},
        {"a -r2x -w/tmp/ a.lzh dir1 dir2", "/tmp/", "a.lzh", {"dir1", "dir2"}},
        {"A \"a.lzh\" \"dir\"", "", "a.lzh", {"dir"}},
        // The program's own line quotes the work directory.
        {" a -r2xw\"C:\\My Temp\\\" \"C:\\a b.lzh\" \"C:\\x y\"", "C:\\My Temp\\", "C:\\a b.lzh", {"C:\\x y"}},
        {" a -r2xw\"E:\\TEMP\\\" \"D:\\SRC.lzh\" \"D:\\\"", "E:\\TEMP\\", "D:\\SRC.lzh", {"D:\\"}},
        // An empty work directory, quoted or bare, is the archive's own directory.
        {" a -r2xw\"\" \"D:\\SRC.lzh\" \"D:\\WORK\\SRC\"", "", "D:\\SRC.lzh", {"D:\\WORK\\SRC"}},
        {" a -r2xw \"D:\\SRC.lzh\" \"D:\\WORK\\SRC\"", "", "D:\\SRC.lzh", {"D:\\WORK\\SRC"}},
        {"a -w \"a.lzh\" \"dir\"", "", "a.lzh", {"dir"}},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        ArchiveJob job;
        std::string error;
        ASSERT_TRUE(ParseCommandLine(c.line, &job, &error)) << error;
        EXPECT_EQ(c.workDir, job.workDir);
        EXPECT_EQ(c.archive, job.archive);
        EXPECT_EQ(c.sources, job.sources);
    }
}

TEST(CommandLine, RefusesWhatItCannotCarryOut) {
    // Nothing or only blanks, commands other than a, a missing archive or source, and an unknown
    // switch.
    const char* cases[] = {
        "", "   ", "x a.lzh dir", "l a.lzh", "a", "a \"a.lzh\"", "a -q a.lzh dir",
    };
    for (const char* line : cases) {
        SCOPED_TRACE(line);
        ArchiveJob job;
        std::string error;
        EXPECT_FALSE(ParseCommandLine(line, &job, &error));
        EXPECT_FALSE(error.empty());
    }
    ArchiveJob job;
    std::string error;
    // A null line must be refused like an empty one, not read.
    EXPECT_FALSE(ParseCommandLine(nullptr, &job, &error));
}

}  // namespace
