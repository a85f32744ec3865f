// The download as a Windows user gets it: the zip of the build unpacked into an empty
// folder, and the program started from there, a separate process driven through its
// windows. Its archiver must be the one beside it: the program's current directory is
// elsewhere, and no other copy lies on its search path.
#include "shell/tests/win32/shell_fixture.h"
#include "testing/win32/dialog_windows.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/program_window.h"
#include "testing/win32/test_files.h"
#include "version.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>

namespace {

std::string FolderOfThisProgram() {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    return path.substr(0, path.find_last_of('\\') + 1);
}

std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

std::string ReadAll(const std::string& path) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    if (h == INVALID_HANDLE_VALUE) return "";
    std::string bytes(GetFileSize(h, nullptr), '\0');
    DWORD n = 0;
    if (!bytes.empty()) ReadFile(h, &bytes[0], static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
    bytes.resize(n);
    return bytes;
}

bool WaitUntil(DWORD ms, const std::function<bool()>& done) {
    DWORD begun = GetTickCount();
    while (!done()) {
        if (GetTickCount() - begun >= ms) return false;
        Sleep(50);
    }
    return true;
}

struct DialogSearch {
    DWORD processId;
    const char* caption;   // null: any, and every one is listed in seen
    HWND found;
    std::string seen;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM param) {
    DialogSearch* s = reinterpret_cast<DialogSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = "", title[256] = "";
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    if (owner != s->processId || std::strcmp(className, "#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    if (!s->caption) {
        s->seen += std::string("[") + title + "] " + MessageBoxText(window) + "\n";
        return TRUE;
    }
    if (std::strcmp(title, s->caption) != 0) return TRUE;
    s->found = window;
    return FALSE;
}

// The visible dialog captioned caption of process processId.
HWND DialogOf(DWORD processId, const char* caption) {
    DialogSearch search = {processId, caption, nullptr, ""};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The captions and texts of the process's open dialogs, for a failure's message.
std::string OpenDialogs(DWORD processId) {
    DialogSearch search = {processId, nullptr, nullptr, ""};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.seen;
}

// Its first start: no settings of an earlier run in the registry.
void ForgetSettings() {
    for (const char* key : {"Software\\Quillon\\Kestrel\\Position", "Software\\Quillon\\Kestrel\\Display",
                            "Software\\Quillon\\Kestrel\\Option", "Software\\Quillon\\Kestrel"})
        RegDeleteKeyA(HKEY_CURRENT_USER, key);
}

struct Unpacked {
    std::string folder, tree, out;
    PROCESS_INFORMATION process = {};
    ~Unpacked() {
        if (process.hProcess) {
            if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 9);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        }
    }
};

TEST(Download, TheZipRunsFromAnEmptyFolderWithItsArchiverBesideIt) {
    const std::string zip = FolderOfThisProgram() + "kestrel-" KESTREL_VERSION "-win32.zip";
    ASSERT_NE(GetFileAttributesA(zip.c_str()), INVALID_FILE_ATTRIBUTES) << zip;
    Unpacked run;
    run.folder = FixtureRoot("Download");
    run.tree = FixtureRoot("DownloadTree");
    run.out = FixtureRoot("DownloadOut");
    std::string work = FixtureRoot("DownloadWork");
    ASSERT_TRUE(TestFileNames(run.folder).empty()) << run.folder;
    MakeTree(run.tree, {"SRC\\a.txt 5000", "SRC\\b.txt 300", "top.txt 10"});

    // Unpacked by the Linux side, as any unzip tool would.
    std::string script = "/usr/bin/python3 -m zipfile -e '" + Narrow(UnixName(zip)) + "' '" +
                         Narrow(UnixName(run.folder)) + "'";
    ASSERT_EQ(0, RunOnLinux(work, Narrow(UnixName(work)), script));
    std::vector<std::string> shipped = {"kestrel.exe", "kestrel-report.exe", "unlha32.dll", GuideFileName};
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(TestFileNames(run.folder), shipped);

    ForgetSettings();
    std::string exe = run.folder + "kestrel.exe";
    std::string line = "\"" + exe + "\" \"" + run.tree.substr(0, run.tree.size() - 1) + "\"";
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    ASSERT_TRUE(CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, run.tree.c_str(), &start,
                               &run.process));
    ProgramWindow program;
    ASSERT_TRUE(WaitUntil(30000, [&] { return FindProgramWindow(run.process.dwProcessId, &program); }));
    ASSERT_TRUE(WaitUntil(30000, [&] { return ShowsFinishedScan(program); })) << WindowTextOf(program.status);
    EXPECT_EQ(WindowTextOf(program.window), run.tree);
    ASSERT_EQ(AskWindow(program.list, LB_GETCOUNT), 3);   // "\.", SRC and the total

    // The about box shows the version the download is named after.
    PostMessageA(program.window, WM_COMMAND, CMD_ABOUT, 0);
    HWND about = nullptr;
    ASSERT_TRUE(WaitUntil(30000, [&] { return (about = DialogOf(run.process.dwProcessId, "バージョン情報")) != nullptr; }));
    char version[64] = "";
    GetDlgItemTextA(about, 1037, version, sizeof version);
    EXPECT_STREQ(version, "Version " KESTREL_VERSION);
    Press(about, IDOK);
    ASSERT_TRUE(WaitUntil(30000, [&] { return !IsWindow(about); }));

    // Compress SRC (the middle row of the size order) into the other folder.
    AskWindow(program.list, LB_SETCURSEL, 1);
    PostMessageA(program.window, WM_COMMAND, CMD_COMPRESSDIR, 0);
    HWND save = nullptr;
    ASSERT_TRUE(WaitUntil(30000, [&] { return (save = DialogOf(run.process.dwProcessId, "ディレクトリ圧縮")) != nullptr; }));
    std::string archive = run.out + "SRC.lzh";
    HWND name = GetDlgItem(save, 1148);   // the file name box of the save dialog
    if (!name) name = GetDlgItem(save, 1152);
    ASSERT_NE(name, nullptr);
    SendMessageA(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(archive.c_str()));
    Press(save, IDOK);
    // The archiver runs on the program's own thread: once it answers again, the run is over.
    ASSERT_TRUE(WaitUntil(60000, [&] {
        return !IsWindow(save) && GetFileAttributesA(archive.c_str()) != INVALID_FILE_ATTRIBUTES &&
               SendMessageTimeoutA(program.window, WM_NULL, 0, 0, SMTO_BLOCK, 1000, nullptr);
    })) << archive << "\n" << OpenDialogs(run.process.dwProcessId);
    // Then the program says where the archive is (a box of the same title as the save dialog).
    HWND told = nullptr;
    ASSERT_TRUE(WaitUntil(30000, [&] {
        told = DialogOf(run.process.dwProcessId, "ディレクトリ圧縮");
        return told != nullptr && told != save;
    })) << OpenDialogs(run.process.dwProcessId);
    EXPECT_NE(MessageBoxText(told).find("圧縮ファイル: " + archive), std::string::npos) << MessageBoxText(told);
    Press(told, IDOK);
    ASSERT_TRUE(WaitUntil(30000, [&] { return !IsWindow(told); }));
    std::string bytes = ReadAll(archive);
    EXPECT_EQ(bytes.substr(2, 3), "-lh");
    EXPECT_NE(bytes.find("a.txt"), std::string::npos);

    PostMessageA(program.window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(run.process.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(run.process.hProcess, &code);
    EXPECT_EQ(code, 0u);

    // The command-line program runs from the same folder, its messages with it.
    const std::string report = run.folder + "kestrel-report.exe";
    const std::string reportOut = run.out + "report.txt";
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(reportOut.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    STARTUPINFOA reportStart = {};
    reportStart.cb = sizeof reportStart;
    reportStart.dwFlags = STARTF_USESTDHANDLES;
    reportStart.hStdOutput = reportStart.hStdError = out;
    PROCESS_INFORMATION reportProcess = {};
    for (const char* arguments : {" /T ", " /U:X "}) {
        std::string reportLine = "\"" + report + "\"" + arguments + "\"" + run.tree.substr(0, run.tree.size() - 1) + "\"";
        ASSERT_TRUE(CreateProcessA(report.c_str(), &reportLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                   run.tree.c_str(), &reportStart, &reportProcess));
        ASSERT_EQ(WaitForSingleObject(reportProcess.hProcess, 30000), WAIT_OBJECT_0);
        GetExitCodeProcess(reportProcess.hProcess, &code);
        CloseHandle(reportProcess.hThread);
        CloseHandle(reportProcess.hProcess);
        EXPECT_EQ(code, arguments[2] == 'T' ? 0u : 2u) << arguments;
    }
    CloseHandle(out);
    const std::string printed = ReadAll(reportOut);
    EXPECT_NE(printed.find("└SRC "), std::string::npos) << printed;
    EXPECT_NE(printed.find("/U には B, K, M のいずれかを指定して下さい"), std::string::npos) << printed;
    for (const std::string& folder : {run.folder, run.tree, run.out, work}) RemoveTestTree(folder);
}

}  // namespace
