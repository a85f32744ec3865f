// An entry the archive cannot hold as itself is never packed under another name: the
// whole run is refused, naming the entry, and nothing is made. A name with a separator
// would name another file (and "..\" in a name climbs out on extraction); a name code
// page 932 lacks would come back as another name; a file of 4 GiB has no 32-bit size.
#include <gtest/gtest.h>

#include <unistd.h>

#include "unlha32/lzh_writer.h"
#include "unlha32/posix_fs.h"
#include "unlha32/tests/lha_fixture.h"

namespace {

struct EntryCase {
    const char* what;
    std::string name;        // below SRC/sub, UTF-8 bytes on disk
    int result;
    uint32_t systemError;
};

TEST(LzhWriterNames, AnEntryTheArchiveCannotHoldRefusesTheRunAndIsNamed) {
    const uint64_t fourGiB = 1ull << 32;
    const EntryCase cases[] = {
        // On Linux a backslash is an ordinary byte of a name; to the archive it is a separator.
        {"a name climbing out", "x\\..\\..\\victim", ArchiveNameNotHeld, 123},
        {"a backslash", "a\\b.txt", ArchiveNameNotHeld, 123},
        {"a colon", "c:d.txt", ArchiveNameNotHeld, 123},
        {"a wildcard", "w*.txt", ArchiveNameNotHeld, 123},
        {"an accented letter", u8"café", ArchiveNameNotHeld, 1113},
        {"Hangul", u8"한글.txt", ArchiveNameNotHeld, 1113},
        {"an emoji", u8"emoji😀", ArchiveNameNotHeld, 1113},
        {"the yen sign, which code page 932 turns into a backslash", u8"x¥y", ArchiveNameNotHeld, 1113},
        {"a byte that is no UTF-8", "bad\xff", ArchiveNameNotHeld, 1113},
        {"a file of 4 GiB", "huge.bin", ArchiveTooLarge, 223},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        WriteTree(tmp.path, {{"SRC/ok.txt", RepetitiveText(100)},
                             {"SRC/sub/" + c.name, "odd"},
                             {"SRC/z.txt", "packed after sub"},
                             {"work/", ""},
                             {"SRC.lzh", "the old archive"}});
        // Sparse: no disk space is taken, and the size alone refuses it before any reading.
        if (c.result == ArchiveTooLarge) {
            ASSERT_EQ(0, truncate((tmp.path + "/SRC/sub/" + c.name).c_str(), fourGiB));
        }
        ArchiveJob job{tmp.path + "/SRC.lzh", tmp.path + "/work", {tmp.path + "/SRC"}};
        std::string error;
        uint32_t code = 0;
        EXPECT_EQ(c.result, WriteArchive(PosixArcFs(), job, &error, &code));
        EXPECT_EQ(c.systemError, code);
        EXPECT_NE(std::string::npos, error.find(tmp.path + "/SRC/sub/")) << error;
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
