// kestrel-report where the machine sets the limits: a disk that fills while the report
// is written, and a directory its user may not read. Each needs a run of its own
// (tools/private-mounts.sh, tools/file-modes.sh); in the plain run they skip.
#include "console/tests/win32/report_process.h"
#include "engine/win32/wine_linux.h"
#include "shell/tests/win32/shell_fixture.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/private_mounts.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A tree whose CSV takes some 30 KB.
void MakeWideTree(const std::string& tree) {
    std::vector<std::string> lines;
    for (int d = 0; d < 200; ++d) lines.push_back("D" + std::string(60, 'x') + std::to_string(d) + "\\f.txt 1");
    MakeTree(tree, lines);
}

std::wstring Quoted(const std::string& path) { return L"\"" + WideOf(path) + L"\""; }

class ReportCliPrivateMounts : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        // A disk of 16 KB, which the report fills.
        if (!tmpfs.Mount("report-disk", "16k", &why)) GTEST_SKIP() << why;
        parent = tmpfs.Parent();
    }
    PrivateTmpfs tmpfs;
    std::string parent;
};

TEST_F(ReportCliPrivateMounts, ADiskThatFillsWhileTheReportIsWrittenSaysTheSystemsError) {
    const std::string tree = parent + "tree", disk = parent + "disk\\";
    ASSERT_TRUE(CreateDirectoryA(tree.c_str(), nullptr));
    MakeWideTree(tree + "\\");
    WriteTestFile(disk + "kept.csv", "the earlier report");
    ReportRun run = RunReport(L"/CSV " + Quoted("/O:" + disk + "kept.csv") + L" " + Quoted(tree));
    EXPECT_EQ(run.exitCode, 4u) << run.err;
    EXPECT_NE(run.err.find("出力を書き込めません  " + disk + "kept.csv\r\nErrorCode=112 : "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadTestFile(disk + "kept.csv"), "the earlier report");
    EXPECT_EQ(TestFileNames(disk), std::vector<std::string>{"kept.csv"});
}

bool FileModesHold(std::string* why) {
    char flag[8] = "";
    GetEnvironmentVariableA("KESTREL_FILE_MODES_HOLD", flag, sizeof flag);
    if (std::string(flag) != "1") *why = "file modes bind root only without its capabilities (tools/file-modes.sh)";
    else if (!RunningUnderWine()) *why = "Linux file modes need Wine";
    else return true;
    return false;
}

class ReportCliFileModes : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!FileModesHold(&why)) GTEST_SKIP() << why;
        root = MakeSharedTempDirectory("report-modes", &unixRoot);
        ASSERT_FALSE(root.empty());
        tree = root + "tree\\";
        ASSERT_TRUE(CreateDirectoryA(tree.c_str(), nullptr));
        MakeTree(tree, {"A.TXT 10", "LOCKED\\secret.txt 100"});
        locked = tree + "LOCKED";
        ASSERT_TRUE(RunHostTool("/bin/chmod", L"000 " + WideOf(unixRoot) + L"tree/LOCKED", [&] {
            WIN32_FIND_DATAA found;
            HANDLE h = FindFirstFileA((locked + "\\*.*").c_str(), &found);
            if (h != INVALID_HANDLE_VALUE) FindClose(h);
            return h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED;
        }));
    }
    void TearDown() override {
        if (root.empty()) return;
        RunHostTool("/bin/chmod", L"755 " + WideOf(unixRoot) + L"tree/LOCKED", [&] {
            return GetFileAttributesA((locked + "\\secret.txt").c_str()) != INVALID_FILE_ATTRIBUTES;
        });
        RemoveHostTree(root);
    }
    std::string root, unixRoot, tree, locked;
};

// A report of zeros would pass for an empty tree, and as an earlier CSV make every
// directory new the next time: a directory that cannot be read is not scanned.
TEST_F(ReportCliFileModes, AnUnreadableDirectoryIsNotScannedAndOneBelowIsAnErrorLine) {
    WriteTestFile(root + "kept.txt", "the earlier report");
    ReportRun run = RunReport(Quoted("/O:" + root + "kept.txt") + L" " + Quoted(locked));
    EXPECT_EQ(run.exitCode, 3u) << run.err;
    EXPECT_NE(run.err.find("ディレクトリを調査できません  " + locked + "\r\nErrorCode=5 : Access is denied."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadTestFile(root + "kept.txt"), "the earlier report");

    run = RunReport(L"/P " + Quoted(tree.substr(0, tree.size() - 1)));
    EXPECT_EQ(run.exitCode, 1u) << run.err;
    EXPECT_NE(run.err.find("ErrorCode=5 : Access is denied.\r\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("\\LOCKED\\*.*\""), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("  TOTAL\r\n"), std::string::npos) << run.out;
}

}  // namespace
