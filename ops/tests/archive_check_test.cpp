// The walk before the archiver is called: every entry the archive cannot hold is found
// and named in walk order, links to directories are left out as the archiver leaves
// them, and the archive's directory is compared with the walk's directories by identity.
#include <gtest/gtest.h>

#include "engine/host.h"
#include "ops/archive_check.h"
#include "testing/fake_host.h"

namespace {

class ArchiveCheck : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        AddFakeTree(u"C:\\T\\", {u"SRC\\a.txt 10", u"SRC\\sub\\ok.txt 1", u"OTHER\\"});
    }
    ArchiveSourceCheck Check(const TrueText& archiveDir = u"C:\\T\\OTHER") {
        return CheckArchiveSource(FakeFileSystem(), "C:\\T\\SRC", u"C:\\T\\SRC", archiveDir);
    }
};

std::vector<std::pair<uint32_t, std::string>> Lines(const ArchiveSourceCheck& c) {
    std::vector<std::pair<uint32_t, std::string>> lines;
    for (const ArchiveProblem& p : c.problems) lines.push_back({p.error, p.path});
    return lines;
}

TEST_F(ArchiveCheck, APlainTreeHasNothingToSay) {
    ArchiveSourceCheck c = Check();
    EXPECT_TRUE(c.problems.empty());
    EXPECT_FALSE(c.archiveInside);
}

TEST_F(ArchiveCheck, EveryEntryTheArchiveCannotHoldIsNamedInWalkOrder) {
    AddFakeTree(u"C:\\T\\", {u"SRC\\caf\u00e9\\x.txt 3", u"SRC\\sub\\\ud55c.txt 4", u"SRC\\big.bin 4294967296",
                             u"SRC\\fits.bin 4294967295", u"SRC\\caf\u00e9\\\U0001F600 1"});
    Fake().dirs["C:\\T\\SRC\\sub\\"].push_back(FakeEntry("a\\b", 0x20, 1));   // a host lists "a\b"
    Fake().unreadable["C:\\T\\SRC\\locked\\"] = 5;
    Fake().dirs["C:\\T\\SRC\\"].push_back(FakeEntry("locked", AttrDirectory));
    std::vector<std::pair<uint32_t, std::string>> want = {
        {1113, "C:\\T\\SRC\\sub\\?.txt"}, {123, "C:\\T\\SRC\\sub\\a\\b"},   {1113, "C:\\T\\SRC\\caf?"},
        {1113, "C:\\T\\SRC\\caf?\\?"},    {223, "C:\\T\\SRC\\big.bin"},      {5, "C:\\T\\SRC\\locked"},
    };
    EXPECT_EQ(want, Lines(Check()));
}

TEST_F(ArchiveCheck, ALinkedDirectoryIsLeftOutAsTheArchiverLeavesIt) {
    Fake().dirs["C:\\T\\SRC\\"].push_back(FakeEntry("linked", AttrDirectory | AttrReparsePoint));
    AddFakeTree(std::string("C:\\T\\SRC\\linked\\"), {"big.bin 5000000000"});
    EXPECT_TRUE(Check().problems.empty());
    // The archive may go where the link leads: the archiver does not follow it.
    EXPECT_FALSE(Check(u"C:\\T\\SRC\\linked").archiveInside);
}

// A directory met again below itself, and one another file system is mounted on, are
// left out as the archiver leaves them: named, without refusing the run.
TEST_F(ArchiveCheck, DirectoriesTheArchiverLeavesOutAreNamedWithoutRefusingTheRun) {
    AddFakeTree(u"C:\\T\\", {u"SRC\\sub\\loop\\", u"SRC\\mnt\\huge.bin 5000000000"});
    Fake().aliases["C:\\T\\SRC\\sub\\loop\\"] = "C:\\T\\SRC\\";
    Fake().mountPoints.insert("C:\\T\\SRC\\mnt\\");
    ArchiveSourceCheck c = Check();
    EXPECT_TRUE(c.problems.empty()) << c.problems[0].path;
    std::vector<std::pair<uint32_t, std::string>> leftOut;
    for (const ArchiveProblem& p : c.leftOut) leftOut.push_back({p.error, p.path});
    EXPECT_EQ(leftOut, (std::vector<std::pair<uint32_t, std::string>>{{1921, "C:\\T\\SRC\\sub\\loop"},
                                                                      {17, "C:\\T\\SRC\\mnt"}}));
    EXPECT_FALSE(c.archiveInside);
}

TEST_F(ArchiveCheck, TheSourcesOwnPathMustConvert) {
    AddFakeTree(u"C:\\T\\", {u"\u00e9t\u00e9\\SRC\\a.txt 1"});
    ArchiveSourceCheck c = CheckArchiveSource(FakeFileSystem(), "C:\\T\\?t?\\SRC", u"C:\\T\\\u00e9t\u00e9\\SRC", u"C:\\T\\OTHER");
    EXPECT_EQ((std::vector<std::pair<uint32_t, std::string>>{{1113, "C:\\T\\?t?\\SRC"}}), Lines(c));
}

struct InsideCase {
    const char* what;
    TrueText archiveDir;
    bool inside;
};

TEST_F(ArchiveCheck, TheArchivesDirectoryIsComparedByIdentity) {
    const InsideCase cases[] = {
        {"the packed directory", u"C:\\T\\SRC", true},
        {"the packed directory in other letters", u"c:\\t\\src", true},
        {"a directory below it", u"C:\\T\\SRC\\sub", true},
        {"the directory above it", u"C:\\T", false},
        {"a directory beside it", u"C:\\T\\OTHER", false},
        {"a directory that cannot be reached", u"C:\\NOWHERE", true},
    };
    for (const InsideCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.inside, Check(c.archiveDir).archiveInside);
    }
}

}  // namespace
