// A run of kestrel-report with memory running out at each of its allocations in turn:
// every one ends with message 11 and exit code 3 and leaves no file, none ends the
// program. The run is made in this process, whose operator new fails on demand.
#include "console/win32/report_run.h"
#include "engine/tables.h"
#include "engine/state.h"
#include "shell/tests/win32/shell_fixture.h"
#include "testing/failing_memory.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TrueText True(const std::string& text) {
    std::wstring wide(text.begin(), text.end());
    return TrueText(wide.begin(), wide.end());
}

TEST(ReportMemory, EachAllocationThatFailsEndsTheRunWithMessageElevenAndExitCodeThree) {
    const std::string root = MakeTempDirectory("report-memory"), tree = root + "tree\\", out = root + "out\\";
    ASSERT_TRUE(CreateDirectoryA(tree.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(out.c_str(), nullptr));
    MakeTree(tree, {"README.TXT 100", "DOCS\\A.TXT 1000", "DOCS\\OLD\\B.TXT 500"});
    const TrueText directory = True(tree.substr(0, tree.size() - 1));
    // The run's messages go to a file of their own, not among the test's.
    const HANDLE console = GetStdHandle(STD_ERROR_HANDLE);
    const std::string said = root + "said.txt";
    HANDLE err = CreateFileA(said.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(err, INVALID_HANDLE_VALUE);
    SetStdHandle(STD_ERROR_HANDLE, err);
    ASSERT_EQ(RunKestrelReport({u"/CSV", True("/O:" + out + "earlier.csv"), directory}), 0);
    DestroyTables(&DirTab, &ExtTab);

    const std::vector<TrueText> growth = {u"/CSV", True("/D:" + out + "earlier.csv"), True("/O:" + out + "growth.csv"),
                                          directory};
    long failures = 0;
    int code = -1;
    for (long n = 0; n < 100000; ++n) {
        FailAllocationsAfter(n);
        code = RunKestrelReport(growth);
        FailAllocationsAfter(-1);
        DestroyTables(&DirTab, &ExtTab);
        AbortFlag = false;
        if (code == 0) break;
        ++failures;
        ASSERT_EQ(code, 3) << "allocation " << n;
        ASSERT_EQ(TestFileNames(out), std::vector<std::string>{"earlier.csv"}) << "allocation " << n;
    }
    SetStdHandle(STD_ERROR_HANDLE, console);
    CloseHandle(err);
    EXPECT_EQ(code, 0);
    EXPECT_GT(failures, 100);
    // One line of message 11 for each run that ran out.
    const std::string text = ReadTestFile(said);
    long lines = 0;
    for (size_t at = 0; (at = text.find("メモリ確保エラーです\r\n", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, failures);
    RemoveTestTree(root);
}

}  // namespace
