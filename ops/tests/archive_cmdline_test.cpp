#include <gtest/gtest.h>

#include <string>

#include "ops/archive_cmdline.h"

namespace {

struct NameCase {
    const char* path;
    const char* proposed;
};

TEST(ArchiveName, ProposedFromTheLastComponentCutAtItsFirstDot) {
    const NameCase cases[] = {
        {"D:\\", "D.lzh"},
        {"c:\\", "c.lzh"},
        {"D:\\WORK\\SRC", "SRC.lzh"},
        {"D:\\WORK\\SRC\\", "SRC.lzh"},
        {"D:\\WORK\\SRC.OLD", "SRC.lzh"},
        {"D:\\WORK\\a.b.c", "a.lzh"},
        {"D:\\WORK\\.hidden", ".lzh"},
        {"D:\\SRC", "SRC.lzh"},
        // 表 ends in the byte 0x5C, which is no separator.
        {"D:\\WORK\\表", "表.lzh"},
        {"D:\\表\\ソース", "ソース.lzh"},
        {"D:\\WORK\\表\\", "表.lzh"},
        {"D:\\能力.表.txt", "能力.lzh"},
    };
    for (const NameCase& c : cases) {
        char name[1024];
        EXPECT_EQ(0, ProposeArchiveName(c.path, name, sizeof name)) << c.path;
        EXPECT_STREQ(c.proposed, name) << c.path;
    }
}

TEST(ArchiveName, TooSmallABufferGivesNoName) {
    char name[8] = "xxxxxxx";
    EXPECT_EQ(-1, ProposeArchiveName("D:\\WORK\\LONGNAME", name, sizeof name));
    EXPECT_STREQ("", name);
    EXPECT_EQ(0, ProposeArchiveName("D:\\WORK\\ABC", name, sizeof name));
    EXPECT_STREQ("ABC.lzh", name);
}

struct LineCase {
    const char* work;
    const char* archive;
    const char* directory;
    const char* line;
};

// The work directory stands in quotation marks like the other two, so that a blank in
// it ends nothing and no setting adds a switch or a file.
TEST(ArchiveCommandLine, TextByteForByte) {
    const LineCase cases[] = {
        {"E:\\TEMP\\", "D:\\SRC.lzh", "D:\\WORK\\SRC", " a -r2xw\"E:\\TEMP\\\" \"D:\\SRC.lzh\" \"D:\\WORK\\SRC\""},
        {"E:\\TEMP\\", "D:\\SRC.lzh", "D:\\WORK\\SRC\\", " a -r2xw\"E:\\TEMP\\\" \"D:\\SRC.lzh\" \"D:\\WORK\\SRC\""},
        {"C:\\TEMP\\", "C:\\D.lzh", "D:\\", " a -r2xw\"C:\\TEMP\\\" \"C:\\D.lzh\" \"D:\\\""},
        {"C:\\My Temp\\", "C:\\x.lzh", "C:\\SRC.OLD", " a -r2xw\"C:\\My Temp\\\" \"C:\\x.lzh\" \"C:\\SRC.OLD\""},
        {"C:\\TEMP -d x\\", "C:\\x.lzh", "C:\\SRC", " a -r2xw\"C:\\TEMP -d x\\\" \"C:\\x.lzh\" \"C:\\SRC\""},
        {"C:\\TEMP\\", "C:\\表.lzh", "C:\\表", " a -r2xw\"C:\\TEMP\\\" \"C:\\表.lzh\" \"C:\\表\""},
        {"", "a", "C:\\A", " a -r2xw\"\" \"a\" \"C:\\A\""},
    };
    for (const LineCase& c : cases) {
        char line[1024];
        EXPECT_EQ(0, BuildArchiveCommandLine(c.work, c.archive, c.directory, line, sizeof line)) << c.line;
        EXPECT_STREQ(c.line, line);
    }
}

// A quotation mark would close the quoted text early and let the rest be read as
// switches and files (the archive was once written over an unrelated file).
TEST(ArchiveCommandLine, NoPartMayHoldAQuotationMark) {
    const LineCase cases[] = {
        {"C:\\TEMP\\\" \"C:\\victim.txt", "C:\\SRC.lzh", "C:\\SRC", nullptr},
        {"C:\\TEMP\"", "C:\\SRC.lzh", "C:\\SRC", nullptr},
        {"C:\\TEMP\\", "C:\\SRC.lzh\" -d \"", "C:\\SRC", nullptr},
        {"C:\\TEMP\\", "C:\\SRC.lzh", "C:\\SRC\" \"C:\\other", nullptr},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.work) + " | " + c.archive + " | " + c.directory);
        char line[1024] = "old";
        EXPECT_EQ(-1, BuildArchiveCommandLine(c.work, c.archive, c.directory, line, sizeof line));
        EXPECT_STREQ("", line);
    }
    EXPECT_FALSE(QuotablePath("C:\\a\"b"));
    EXPECT_TRUE(QuotablePath("C:\\表\\能"));
}

TEST(ArchiveCommandLine, ALineThatWouldNotFitIsNotCutShort) {
    // 35 bytes of line around the directory's letters: 988 letters make 1023 bytes, the most that fits.
    std::string fits = "C:\\" + std::string(988, 'd'), over = fits + "d";
    char line[1024] = "old";
    EXPECT_EQ(-1, BuildArchiveCommandLine("C:\\TEMP\\", "C:\\a.lzh", over.c_str(), line, sizeof line));
    EXPECT_STREQ("", line);
    ASSERT_EQ(0, BuildArchiveCommandLine("C:\\TEMP\\", "C:\\a.lzh", fits.c_str(), line, sizeof line));
    EXPECT_EQ(1023u, std::string(line).size());
}

}  // namespace
