// A listed name that no real name can be is never packed: it would name another
// file, and an archive holding "..\" in a name climbs out on extraction.
#include <gtest/gtest.h>

#include "unlha32/lzh_writer.h"
#include "unlha32/posix_fs.h"
#include "unlha32/tests/lha_fixture.h"

namespace {

TEST(LzhWriterNames, NamesHoldingASeparatorOrDotPartAreRefused) {
    // On Linux a backslash is an ordinary byte of a name; to the archive it is a separator.
    const char* names[] = {"x\\..\\..\\victim", "a\\b.txt", "c:d.txt", "w*.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        TempDir tmp;
        WriteTree(tmp.path, {{"SRC/ok.txt", RepetitiveText(100)},
                             {std::string("SRC/") + name, "odd"},
                             {"work/", ""},
                             {"SRC.lzh", "the old archive"}});
        ArchiveJob job{tmp.path + "/SRC.lzh", tmp.path + "/work", {tmp.path + "/SRC"}};
        std::string error;
        EXPECT_EQ(ArchiveReadError, WriteArchive(PosixArcFs(), job, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ("the old archive", ReadWhole(tmp.path + "/SRC.lzh"));
        EXPECT_TRUE(ReadTree(tmp.path + "/work").empty());
    }
}

TEST(LzhWriterNames, DotsInsideNamesArePacked) {
    TempDir tmp;
    WriteTree(tmp.path, {{"SRC/v1..2/..txt", "dots"}, {"work/", ""}});
    ArchiveJob job{tmp.path + "/SRC.lzh", tmp.path + "/work", {tmp.path + "/SRC"}};
    std::string error;
    EXPECT_EQ(ArchiveOk, WriteArchive(PosixArcFs(), job, &error)) << error;
    std::string listing;
    ASSERT_EQ(0, RunCommand("lha l " + Quote(tmp.path + "/SRC.lzh"), &listing));
    EXPECT_NE(std::string::npos, listing.find("..txt")) << listing;
}

}  // namespace
