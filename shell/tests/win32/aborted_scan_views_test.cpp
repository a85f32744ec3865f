// The views and scans after an aborted scan: nothing half-walked is listed.
#include "shell/tests/win32/shell_fixture.h"
#include "shell/win32/commands.h"
#include "engine/file_system.h"
#include <gtest/gtest.h>

namespace {

// The file system table with a listing that sets the abort flag after some entries, as a
// user pressing the abort button in the middle of a scan would.
FsOps AbortingFs;
const FsOps* RealFs = nullptr;
int EntriesBeforeAbort = 0;

uint32_t NextThenAbort(FsNode* directory, FsEntry* entry) {
    if (--EntriesBeforeAbort == 0) AbortFlag = true;
    return RealFs->Next(directory, entry);
}

const std::vector<std::string> SmallTree = {
    "TOP\\Alpha\\a.txt 5000", "TOP\\Alpha\\Sub\\b.dat 400", "TOP\\Beta\\c.c 77", "TOP\\root.txt 10",
};

class AbortedScanViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        base = FixtureRoot(::testing::UnitTest::GetInstance()->current_test_info()->name());
        MakeTree(base, SmallTree);
        top = base + "TOP\\";
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
    }
    void TearDown() override { CloseMainWindow(); }

    // Scans top completely, then scans big and aborts that in the middle of its walk.
    void ScanThenAbort() {
        ASSERT_EQ(ScanPath(top), 0);
        std::string big = FixtureRoot("AbortedViewsBig");
        std::vector<std::string> lines;
        for (int d = 0; d < 200; ++d) lines.push_back("D" + std::to_string(d) + "\\E\\f.txt 10");
        MakeTree(big, lines);
        RealFs = ShellRun.fs;
        AbortingFs = *ShellRun.fs;
        AbortingFs.Next = NextThenAbort;
        EntriesBeforeAbort = 150;
        ShellRun.fs = &AbortingFs;
        int result = ScanPath(big);
        ShellRun.fs = RealFs;
        ASSERT_EQ(result, 0);
        ASSERT_LE(EntriesBeforeAbort, 0) << "the walk ended before the abort";
        ASSERT_EQ(StatusText(), "中断");
    }
    std::string base, top;
};

// An aborted scan has no rows that belong to any directory shown: a view command must not
// list the half-walked tables under the title of the last complete scan.
TEST_F(AbortedScanViewsTest, ViewCommandsAfterAnAbortedScanListNothing) {
    const int commands[] = {CMD_KEYNAME, CMD_KEYSIZE, CMD_KEYGAP,  CMD_ASCENDING,
                            CMD_DESCENDING, CMD_DIRMODE, CMD_EXTMODE};
    for (int command : commands) {
        SCOPED_TRACE(command);
        ScanThenAbort();
        Command(command);
        EXPECT_EQ(SendMessageA(MainList, LB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(Settings.DspExt, DirectoryMode);
        Settings.DspExt = DirectoryMode;
    }
}

TEST_F(AbortedScanViewsTest, AScanAfterAnAbortedOneListsAgain) {
    ScanThenAbort();
    ASSERT_EQ(ScanPath(top), 0);
    std::vector<std::string> names = ListedNames();
    EXPECT_EQ(names.size(), 4u);   // Beta, ".", Alpha, TOTAL
    Command(CMD_EXTMODE);
    EXPECT_EQ(Settings.DspExt, ExtensionMode);
    EXPECT_GT(SendMessageA(MainList, LB_GETCOUNT, 0, 0), 0);
}

}  // namespace
