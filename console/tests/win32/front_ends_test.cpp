// The two front ends side by side: for the same tree and settings, each report that
// kestrel-report writes is byte for byte what the window's copy commands put on the
// clipboard after a real scan.
#include "console/tests/win32/report_process.h"
#include "reports/kept_scans.h"
#include "settings/win32/registry.h"
#include "shell/tests/win32/shell_fixture.h"
#include "testing/win32/clipboard_text.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

namespace {

void MakeFile(const std::string& path, DWORD size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << path;
    // Set, not written: a large file stays sparse on the Linux side.
    SetFilePointer(file, static_cast<LONG>(size), nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
}

// The work tree of the report tests, with what the reports must get right beside it:
// 表 ends in the byte 0x5C, DOCS-2 sorts between DOCS and DOCS\OLD, LIB runs three
// levels deep, BIG holds megabytes, café and 한글 have no code page 932 text.
void MakeFrontTree() {
    for (const char* dir : {"C:\\FRONT", "C:\\FRONT\\DOCS", "C:\\FRONT\\DOCS\\OLD", "C:\\FRONT\\DOCS-2",
                            "C:\\FRONT\\SRC", "C:\\FRONT\\SRC\\LIB", "C:\\FRONT\\SRC\\LIB\\X",
                            "C:\\FRONT\\SRC\\LIB\\X\\Y", "C:\\FRONT\\表", "C:\\FRONT\\BIG"})
        CreateDirectoryA(dir, nullptr);
    MakeFile("C:\\FRONT\\README.EXE", 100);
    MakeFile("C:\\FRONT\\DOCS\\A.TXT", 1000);
    MakeFile("C:\\FRONT\\DOCS\\B.TXT", 2000);
    MakeFile("C:\\FRONT\\DOCS\\OLD\\C.TXT", 500);
    MakeFile("C:\\FRONT\\DOCS-2\\D.DAT", 1536);
    MakeFile("C:\\FRONT\\SRC\\M.EXE", 4000);
    MakeFile("C:\\FRONT\\SRC\\LIB\\X\\Y\\Z.O", 77);
    MakeFile("C:\\FRONT\\表\\データ.TXT", 2560);
    MakeFile("C:\\FRONT\\BIG\\DISK.IMG", 5000000);
    // Names code page 932 lacks are shown with a ? for each missing character.
    CreateDirectoryW(L"C:\\FRONT\\caf\u00E9", nullptr);
    CreateDirectoryW(L"C:\\FRONT\\\uD55C\uAE00", nullptr);
    HANDLE file = CreateFileW(L"C:\\FRONT\\\uD55C\uAE00\\E.TXT", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, "12345", 5, &written, nullptr);
    CloseHandle(file);
}

void StoreSetting(const char* subkey, const char* name, int32_t value) {
    HKEY root = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root,
                              nullptr),
              ERROR_SUCCESS);
    WriteDwordValue(root, subkey, name, value);
    RegCloseKey(root);
}

// What both front ends read in the registry: unit, order and the options the reports follow.
void StoreReportSettings(int32_t unit, int32_t sort, int32_t driveRatio, int32_t ownFigures, int32_t relativePaths) {
    StoreSetting("Display", "DspByte", unit);
    StoreSetting("Display", "Sort", sort);
    StoreSetting("Option", "DRVFlag", driveRatio);
    StoreSetting("Option", "CurClipCopy", ownFigures);
    StoreSetting("Option", "CutPathCopy", relativePaths);
}

class FrontEndsTest : public ::testing::Test {
protected:
    void SetUp() override {
        MakeFrontTree();
        OpenMainWindow();
        ASSERT_NE(MainWindow, nullptr);
    }
    void TearDown() override { CloseMainWindow(); }

    std::string KeptPath(const std::string& name) const { return appData.Scans() + name; }
    // The window keeps its scans in a folder of the test's own.
    PrivateApplicationData appData{"front-appdata"};

    // What the command puts on the clipboard, without the terminator.
    std::string Copied(int command) {
        if (OpenClipboard(MainWindow)) {
            EmptyClipboard();
            CloseClipboard();
        }
        Command(command);
        ClipboardText clipboard = ReadClipboard(MainWindow);
        if (!clipboard.present) return "<nothing copied>";
        std::string bytes = clipboard.bytes;
        if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
        return bytes;
    }
};

TEST_F(FrontEndsTest, EveryReportEqualsTheClipboardsForTheSameSettings) {
    struct Case {
        const char* label;
        // Stored in the registry before both front ends start.
        int32_t unit, sort, driveRatio, ownFigures, relativePaths;
        // Switches of kestrel-report, and what the window is set to for them.
        const wchar_t* switches;
        int switchedUnit, switchedSort;
        bool switchedDriveRatio;
        const wchar_t* directory;
    };
    const Case cases[] = {
        {"stored defaults", UnitByte, 2, 1, 1, 1, L"", 0, -1, false, L"C:\\FRONT"},
        {"stored kilobytes, size descending, own figures, relative paths", UnitKiloByte, 3, 1, 0, 0, L"", 0, -1,
         false, L"c:\\front\\"},
        {"stored megabytes, names, drive ratio", UnitMegaByte, 0, 0, 1, 1, L"", 0, -1, false, L"C:\\FRONT"},
        {"switches over the stored values", UnitMegaByte, 0, 1, 1, 1, L"/U:K /S:5 /A", UnitKiloByte, 5, true,
         L"C:\\FRONT"},
        {"names descending by switch", UnitByte, 2, 1, 0, 1, L"/S:1 /U:B", UnitByte, 1, false, L"C:\\FRONT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreReportSettings(c.unit, c.sort, c.driveRatio, c.ownFigures, c.relativePaths);
        LoadSettings();
        if (c.switchedUnit) Settings.DspByte = c.switchedUnit;
        if (c.switchedSort >= 0) Settings.Sort = c.switchedSort;
        if (c.switchedDriveRatio) Settings.DRVFlag = 0;
        Settings.DspExt = DirectoryMode;
        SetCurrentPath("C:\\FRONT\\");
        ASSERT_EQ(StartScan(), 0);
        const std::string paths = Copied(CMD_COPYFULLPATH);
        const std::string tree = Copied(CMD_COPYTREE);
        const std::string level = Copied(CMD_COPYCURRENT);
        Command(CMD_EXTMODE);
        const std::string extensions = Copied(CMD_COPYFULLPATH);
        Command(CMD_DIRMODE);
        ASSERT_NE(paths.find("DOCS-2"), std::string::npos) << paths;
        ASSERT_NE(paths.find("caf?"), std::string::npos) << paths;

        const struct {
            const wchar_t* kind;
            const std::string& expected;
        } reports[] = {{L"/P", paths}, {L"/T", tree}, {L"/L", level}, {L"/X", extensions}};
        for (const auto& report : reports) {
            ReportRun run = RunReport(std::wstring(report.kind) + L" " + c.switches + L" " + c.directory);
            EXPECT_EQ(run.exitCode, 0u) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, report.expected) << std::string(report.kind, report.kind + 2);
        }
    }
}

// Each scan the window keeps is the CSV kestrel-report writes of the same tree and settings,
// but for the time it was made.
TEST_F(FrontEndsTest, AKeptScanIsTheCsvOfKestrelReport) {
    for (int32_t sort : {2, 5, 0}) {
        SCOPED_TRACE(sort);
        StoreSetting("Display", "Sort", sort);
        LoadSettings();
        Settings.DspExt = DirectoryMode;
        SetCurrentPath("C:\\FRONT\\");
        ASSERT_EQ(StartScan(), 0);
        std::string kept = ReadTestFile(KeptPath(appData.Kept().back()));
        ReportRun run = RunReport(L"/CSV C:\\FRONT");
        ASSERT_EQ(run.exitCode, 0u) << run.err;
        // "\xEF\xBB\xBFScanned," and the time: the rest byte for byte.
        const size_t time = 3 + 8, length = 19;
        ASSERT_GT(kept.size(), time + length);
        ASSERT_GT(run.out.size(), time + length);
        EXPECT_EQ(kept.substr(0, time), run.out.substr(0, time));
        EXPECT_EQ(kept.substr(time + length), run.out.substr(time + length));
    }
}

// With the 増減 column on, the full-path report is what kestrel-report /P /D gives for the
// same tree, settings and earlier scan.
TEST_F(FrontEndsTest, TheFullPathReportWithTheChangeIsThatOfKestrelReportWithAnEarlierScan) {
    struct Case {
        const char* label;
        int32_t unit, sort, driveRatio, ownFigures, relativePaths;
    };
    const Case cases[] = {
        {"stored defaults", UnitByte, 2, 1, 1, 1},
        {"kilobytes, own figures, relative paths", UnitKiloByte, 3, 1, 0, 0},
        {"megabytes, names, drive ratio", UnitMegaByte, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StoreReportSettings(c.unit, c.sort, c.driveRatio, c.ownFigures, c.relativePaths);
        LoadSettings();
        Settings.DspExt = DirectoryMode;
        Settings.DspChange = 0;
        SetCurrentPath("C:\\FRONT\\");
        ASSERT_EQ(StartScan(), 0);
        const std::string earlier = KeptPath(appData.Kept().back());
        // A directory grown, one shrunk, one added, one removed; SRC also through a file far
        // below it, so that its own files and its subtree grew each by another amount.
        MakeFile("C:\\FRONT\\SRC\\GROWN.EXE", 3000);
        MakeFile("C:\\FRONT\\SRC\\LIB\\X\\Y\\DEEP.O", 500);
        MakeFile("C:\\FRONT\\DOCS\\B.TXT", 20);
        CreateDirectoryA("C:\\FRONT\\ADDED", nullptr);
        MakeFile("C:\\FRONT\\ADDED\\N.TXT", 700);
        DeleteFileA("C:\\FRONT\\DOCS-2\\D.DAT");
        RemoveDirectoryA("C:\\FRONT\\DOCS-2");
        Settings.DspChange = 1;
        ASSERT_EQ(StartScan(), 0);
        const std::string paths = Copied(CMD_COPYFULLPATH);
        ASSERT_NE(paths.find("removed"), std::string::npos) << paths;
        ASSERT_NE(paths.find("new"), std::string::npos) << paths;
        ReportRun run = RunReport(L"/P \"/D:" + WideOf(earlier) + L"\" C:\\FRONT");
        EXPECT_EQ(run.exitCode, 0u) << run.err;
        EXPECT_EQ(run.out, paths);
        // The other reports stay as they are.
        EXPECT_EQ(Copied(CMD_COPYTREE), RunReport(L"/T C:\\FRONT").out);
        // The tree back as it was for the next case.
        DeleteFileA("C:\\FRONT\\SRC\\GROWN.EXE");
        DeleteFileA("C:\\FRONT\\SRC\\LIB\\X\\Y\\DEEP.O");
        MakeFile("C:\\FRONT\\DOCS\\B.TXT", 2000);
        DeleteFileA("C:\\FRONT\\ADDED\\N.TXT");
        RemoveDirectoryA("C:\\FRONT\\ADDED");
        CreateDirectoryA("C:\\FRONT\\DOCS-2", nullptr);
        MakeFile("C:\\FRONT\\DOCS-2\\D.DAT", 1536);
    }
}

}  // namespace
