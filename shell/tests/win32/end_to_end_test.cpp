// kestrel.exe as the user starts it: a separate process on a fixture tree, driven through
// its window from here.
#include "shell/tests/win32/shell_fixture.h"
#include "testing/win32/pictures.h"
#include "testing/win32/program_window.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Two tests launch a real kestrel.exe, read and command its window by messages, and check how it
// exits and what it leaves in the registry. Start creates the process and fills one RunningProgram
// with its process and window handles, WaitForScan polls until the tree is listed, and Stop
// releases the handles at the end. A failed ASSERT leaves the test at once, so Stop runs before
// the assertion that reports a failed scan. The saved settings are read last, because the program
// writes them on its way out.
std::string ProgramBeside(const char* name) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    return path.substr(0, path.find_last_of('\\') + 1) + name;
}

struct RunningProgram : ProgramWindow {
    PROCESS_INFORMATION process = {};
};

// Waits, at most 30 seconds, until the program has listed its scan.
bool WaitForScan(const RunningProgram& program, const std::string& root) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 30000) {
        // The exit check comes first in each round, so a program that has died ends the wait at
        // once and not after 30 seconds.
        if (WaitForSingleObject(program.process.hProcess, 0) == WAIT_OBJECT_0) return false;
        // The title must equal root byte for byte, closing backslash included, even when the
        // program was given the path without it.
        if (WindowTextOf(program.window) == root && AskWindow(program.list, LB_GETCOUNT) > 0) return true;
        Sleep(100);
    }
    return false;
}

void Stop(RunningProgram* program) {
    // Kills the process only if it still runs. After a normal exit just the two handles are
    // closed, and they must stay open until this check is done.
    if (WaitForSingleObject(program->process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(program->process.hProcess, 9);
    CloseHandle(program->process.hProcess);
    CloseHandle(program->process.hThread);
}

bool Start(const std::string& arguments, RunningProgram* program) {
    std::string exe = ProgramBeside("kestrel.exe");
    // The program path is quoted so that a space in its folder does not split it. Arguments go in
    // unchanged, so callers quote their own paths.
    std::string line = "\"" + exe + "\" " + arguments;
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                        &program->process))
        return false;
    // Waits, at most 20 seconds, for the window with its list and status bar.
    DWORD begun = GetTickCount();
    while (GetTickCount() - begun < 20000) {
        if (FindProgramWindow(program->process.dwProcessId, program)) return true;
        if (WaitForSingleObject(program->process.hProcess, 0) == WAIT_OBJECT_0) return false;
        Sleep(20);
    }
    return false;
}

std::vector<LRESULT> RowNumbers(const RunningProgram& program) {
    std::vector<LRESULT> rows;
    LRESULT count = AskWindow(program.list, LB_GETCOUNT);
    // The item number comes back as the message result, so no buffer has to be shared with the
    // other process.
    for (LRESULT i = 0; i < count; ++i) rows.push_back(AskWindow(program.list, LB_GETITEMDATA, i));
    return rows;
}

DWORD RegistryNumber(const char* subkey, const char* name) {
    std::string path = std::string("Software\\Quillon\\Kestrel\\") + subkey;
    HKEY key;
    // 0xFFFFFFFF is the answer for a missing key or value, so callers can tell "not saved" from a
    // saved 0.
    DWORD value = 0xFFFFFFFF, size = sizeof value;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != 0) return value;
    RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return value;
}

TEST(EndToEnd, TheProgramScansItsStartDirectoryAndSavesItsSettingsAtExit) {
    std::string root = FixtureRoot("EndToEnd");
    MakeTree(root, {"写真\\a.jpg 300000", "写真\\旅行\\b.jpg 200000", "文書\\c.txt 5000", "Tools\\d.exe 70000",
                    "Tools\\e.dll 9000", "readme.txt 100"});
    std::string argument = root.substr(0, root.size() - 1);   // given without its backslash
    RunningProgram program;
    ASSERT_TRUE(Start("/A \"" + argument + "\"", &program)) << ProgramBeside("kestrel.exe");
    bool listed = WaitForScan(program, root);
    if (!listed) Stop(&program);
    ASSERT_TRUE(listed) << WindowTextOf(program.window) << " / " << WindowTextOf(program.status);
    EXPECT_NE(WindowTextOf(program.status).find("ﾄﾞﾗｲﾌﾞ：C"), std::string::npos) << WindowTextOf(program.status);
    EXPECT_EQ(AskWindow(program.list, LB_GETCOUNT), 5);   // 写真 文書 Tools, "\." and the total

    // Size ascending: the root's own 100 bytes first, the total last.
    std::vector<LRESULT> bySize = RowNumbers(program);
    ASSERT_EQ(bySize.size(), 5u);
    AskWindow(program.window, WM_COMMAND, CMD_KEYNAME);
    std::vector<LRESULT> byName = RowNumbers(program);
    ASSERT_EQ(byName.size(), 5u);
    // By size 文書 (5,000) comes before Tools (79,000) and 写真 (500,000); the name key must give
    // another order of the same rows.
    EXPECT_NE(byName, bySize);
    EXPECT_EQ(byName.back(), bySize.back());   // the total stays last

    AskWindow(program.window, WM_COMMAND, CMD_EXTMODE);
    // c.txt and readme.txt share the TXT row, so six files give four extensions and the total.
    EXPECT_EQ(AskWindow(program.list, LB_GETCOUNT), 5);   // JPG TXT EXE DLL and "***"
    AskWindow(program.window, WM_COMMAND, CMD_DIRMODE);
    EXPECT_EQ(AskWindow(program.list, LB_GETCOUNT), 5);
    Sleep(500);
    SaveWindowPicture(program.window, "kestrel_window.bmp");

    PostMessageA(program.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program.process.hProcess, 20000), WAIT_OBJECT_0);
    // Starts at 1 so that a failed query cannot pass for exit code 0.
    DWORD code = 1;
    GetExitCodeProcess(program.process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    Stop(&program);
    EXPECT_EQ(RegistryNumber("Display", "Sort"), 0u);       // the name key chosen above
    EXPECT_EQ(RegistryNumber("Option", "DRVFlag"), 0u);     // "/A"
    EXPECT_EQ(RegistryNumber("Display", "DspExt"), 1u);
}

TEST(EndToEnd, AQuitMessageEndsTheProgramNormally) {
    std::string root = FixtureRoot("EndToEndQuit");
    MakeTree(root, {"A\\x.txt 10"});
    RunningProgram program;
    ASSERT_TRUE(Start("\"" + root + "\"", &program));
    bool listed = WaitForScan(program, root);
    if (!listed) Stop(&program);
    ASSERT_TRUE(listed);
    // WM_QUIT goes to the primary thread and not to a window, so the program leaves its message
    // loop without a close request first.
    PostThreadMessageA(program.process.dwThreadId, WM_QUIT, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program.process.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(program.process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    Stop(&program);
    EXPECT_NE(RegistryNumber("Position", "Width"), 0xFFFFFFFFu);   // saved on the way out
}

}  // namespace
