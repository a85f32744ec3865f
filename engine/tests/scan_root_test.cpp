// The scan root: its text is upper-cased for the rows, while the platform is asked by
// the spelling the caller gave, and on a file system that tells case apart each
// directory is then reached by the name its parent lists.
#include "engine/scan.h"
#include "engine/true_paths.h"
#include "scan_fixture.h"
#include <cstring>

namespace {

class ScanRootTest : public ScanFixture {};

// The rows, the status text and the error list keep the upper-cased spelling while
// every listing and size query reaches the directories as spelt on disk.
TEST_F(ScanRootTest, AScanOfAnotherCaseListsTheTreeAsSpeltOnDisk) {
    AddFakeTree("C:\\", {"Work\\a.txt 10", "Work\\Sub\\b.txt 20", "Work\\Locked\\c.txt 5", "Work\\packed.dat 9000"});
    Fake().unreadable["C:\\Work\\Locked\\"] = 5;
    for (FakeEntry& e : Fake().dirs["C:\\Work\\"])
        if (e.name == "packed.dat") {
            e.attributes |= AttrCompressed;
            e.compressedSize = 300;
        }
    options.walk.compressedSizes = true;
    char path[PathBufferSize] = "c:\\work";
    Scan(path);
    EXPECT_STREQ(path, "C:\\WORK\\");
    const DirRecord* sub = Row("C:\\WORK\\Sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->filesOwn, 1u);
    const DirRecord* total = Row("\\TOTAL");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->filesTree, 3u);
    EXPECT_EQ(total->sizeTree, 10u + 20u + 300u);
    EXPECT_EQ(total->subdirsTree, 2u);
    ASSERT_EQ(Fake().log.size(), 1u);
    EXPECT_EQ(Fake().log[0].text, "C:\\WORK\\Locked\\*.*");
    EXPECT_EQ(Fake().status.at(1), "C:\\WORK\\");
}

// Where CaseRoot and CASEROOT stand side by side, the one the user named is scanned
// (and acted on) whichever way the rows show it.
TEST_F(ScanRootTest, TheDirectoryTheUserNamedIsScannedBesideOneThatDiffersInCase) {
    AddFakeTree("C:\\", {"CaseRoot\\mine.txt 7", "CaseRoot\\Sub\\x.txt 1", "CASEROOT\\other.txt 9000",
                         "CASEROOT\\Sub\\y.txt 2"});
    const struct { const char* given; uint64_t size; const char16_t* sub; } cases[] = {
        {"C:\\CaseRoot", 8, u"C:\\CaseRoot\\Sub"},
        {"C:\\CASEROOT\\", 9002, u"C:\\CASEROOT\\Sub"},
    };
    for (const auto& c : cases) {
        char path[PathBufferSize];
        std::strcpy(path, c.given);
        Scan(path);
        EXPECT_STREQ(path, "C:\\CASEROOT\\") << c.given;
        const DirRecord* total = Row("\\TOTAL");
        ASSERT_NE(total, nullptr) << c.given;
        EXPECT_EQ(total->sizeTree, c.size) << c.given;
        const DirRecord* sub = Row("C:\\CASEROOT\\Sub");
        ASSERT_NE(sub, nullptr) << c.given;
        TrueText reached;
        ASSERT_TRUE(TruePathOfRow(&DirTab, sub, &reached)) << c.given;
        EXPECT_TRUE(reached == c.sub) << c.given;
    }
}

}  // namespace
