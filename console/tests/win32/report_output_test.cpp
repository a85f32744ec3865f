// kestrel-report's temporary file goes through the handle that holds it: a link put in its
// place meanwhile (under Wine a removal by name of a link removes its target) never makes
// a failed or stopped report reach another file.
#include "console/win32/report_output.h"
#include "engine/win32/win32_host.h"
#include "engine/win32/wine_linux.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/test_files.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <string>

namespace {

class ReportOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RunningUnderWine()) GTEST_SKIP() << "Linux links need Wine";
        InstallWin32Host();
        dir = MakeSharedTempDirectory("report-output", &unixDir);
        ASSERT_FALSE(dir.empty());
        WriteTestFile(dir + "outside.txt", "outside");
    }
    void TearDown() override {
        if (!dir.empty()) RemoveHostTree(dir);
    }

    // Opens the output for dir\report.txt, writes to it and puts a link to outside.txt
    // where its temporary file was (the file itself moved aside).
    void OpenAndSwap(ReportOutput* out) {
        std::string target = dir + "report.txt";
        ASSERT_TRUE(OpenReportOutput(TrueText(target.begin(), target.end()), 932, out));
        ASSERT_TRUE(out->sink.Put(out->sink.context, "report", 6));
        ASSERT_EQ(RunOnLinux(dir, unixDir,
                             "cd '" + unixDir + "' && t=$(echo kestrel-report-*.tmp) && [ -f \"$t\" ] && "
                             "mv \"$t\" moved && ln -s '" + unixDir + "outside.txt' \"$t\""),
                  0);
    }

    std::string dir, unixDir;
};

TEST_F(ReportOutputTest, ADiscardedReportNeverRemovesWhatALinkInItsPlaceLeadsTo) {
    ReportOutput out;
    OpenAndSwap(&out);
    DiscardReportOutput(&out);
    EXPECT_EQ(ReadTestFile(dir + "outside.txt"), "outside");
}

// A report that cannot take its file's name (a read-only file there) is removed the same way.
TEST_F(ReportOutputTest, AReportThatCannotBeCommittedNeverRemovesWhatALinkInItsPlaceLeadsTo) {
    WriteTestFile(dir + "report.txt", "earlier");
    ASSERT_TRUE(SetFileAttributesA((dir + "report.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ReportOutput out;
    OpenAndSwap(&out);
    EXPECT_FALSE(CommitReportOutput(&out));
    EXPECT_EQ(out.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadTestFile(dir + "outside.txt"), "outside");
    EXPECT_EQ(ReadTestFile(dir + "report.txt"), "earlier");
}

}  // namespace
