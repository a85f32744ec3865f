// kestrel.exe as the user starts it: a separate process on a fixture tree, driven through
// its window from here.
#include "shell/tests/win32/shell_fixture.h"
#include <gtest/gtest.h>
#include <cstdio>

namespace {

std::string ProgramBeside(const char* name) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string path = self;
    return path.substr(0, path.find_last_of('\\') + 1) + name;
}

struct RunningProgram {
    PROCESS_INFORMATION process = {};
    HWND window = nullptr;
    HWND list = nullptr;
    HWND status = nullptr;
};

struct FindInfo {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindMain(HWND window, LPARAM param) {
    FindInfo* info = reinterpret_cast<FindInfo*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if (owner == info->processId && std::strcmp(className, "KestrelClass") == 0) {
        info->found = window;
        return FALSE;
    }
    return TRUE;
}

std::string TextOf(HWND window) {
    char text[1024] = "";
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000, nullptr);
    return text;
}

LRESULT Ask(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_BLOCK, 5000, &result);
    return static_cast<LRESULT>(result);
}

// Waits, at most 30 seconds, until the program has listed its scan.
bool WaitForScan(const RunningProgram& program, const std::string& root) {
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 30000) {
        if (WaitForSingleObject(program.process.hProcess, 0) == WAIT_OBJECT_0) return false;
        if (TextOf(program.window) == root && Ask(program.list, LB_GETCOUNT) > 0) return true;
        Sleep(100);
    }
    return false;
}

void Stop(RunningProgram* program) {
    if (WaitForSingleObject(program->process.hProcess, 0) != WAIT_OBJECT_0) TerminateProcess(program->process.hProcess, 9);
    CloseHandle(program->process.hProcess);
    CloseHandle(program->process.hThread);
}

bool Start(const std::string& arguments, RunningProgram* program) {
    std::string exe = ProgramBeside("kestrel.exe");
    std::string line = "\"" + exe + "\" " + arguments;
    STARTUPINFOA start = {};
    start.cb = sizeof start;
    if (!CreateProcessA(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start,
                        &program->process))
        return false;
    // The main window is listed as soon as it exists, before its children are made:
    // waits, at most 20 seconds, for the window with its list and status bar.
    DWORD begun = GetTickCount();
    while (GetTickCount() - begun < 20000) {
        FindInfo info = {program->process.dwProcessId, nullptr};
        EnumWindows(FindMain, reinterpret_cast<LPARAM>(&info));
        program->window = info.found;
        if (program->window) {
            program->list = GetDlgItem(program->window, IDC_MAINLIST);
            program->status = GetDlgItem(program->window, IDC_STATUSBAR);
            if (program->list && program->status) return true;
        }
        if (WaitForSingleObject(program->process.hProcess, 0) == WAIT_OBJECT_0) return false;
        Sleep(20);
    }
    return false;
}

std::vector<LRESULT> RowNumbers(const RunningProgram& program) {
    std::vector<LRESULT> rows;
    LRESULT count = Ask(program.list, LB_GETCOUNT);
    for (LRESULT i = 0; i < count; ++i) rows.push_back(Ask(program.list, LB_GETITEMDATA, i));
    return rows;
}

// The window as it is on the screen, as a 24-bit BMP.
void SaveScreenshot(HWND window, const char* file) {
    RECT r;
    GetWindowRect(window, &r);
    int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = w;
    info.biHeight = h;
    info.biPlanes = 1;
    info.biBitCount = 24;
    int stride = (w * 3 + 3) & ~3;
    std::vector<char> pixels(stride * h);
    GetDIBits(memory, bitmap, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* out = std::fopen(file, "wb");
    if (out) {
        std::fwrite(&header, sizeof header, 1, out);
        std::fwrite(&info, sizeof info, 1, out);
        std::fwrite(pixels.data(), 1, pixels.size(), out);
        std::fclose(out);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

DWORD RegistryNumber(const char* subkey, const char* name) {
    std::string path = std::string("Software\\Quillon\\Kestrel\\") + subkey;
    HKEY key;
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
    ASSERT_TRUE(listed) << TextOf(program.window) << " / " << TextOf(program.status);
    EXPECT_NE(TextOf(program.status).find("ﾄﾞﾗｲﾌﾞ：C"), std::string::npos) << TextOf(program.status);
    EXPECT_EQ(Ask(program.list, LB_GETCOUNT), 5);   // 写真 文書 Tools, "\." and the total

    // Size ascending: the root's own 100 bytes first, the total last.
    std::vector<LRESULT> bySize = RowNumbers(program);
    ASSERT_EQ(bySize.size(), 5u);
    Ask(program.window, WM_COMMAND, CMD_KEYNAME);
    std::vector<LRESULT> byName = RowNumbers(program);
    ASSERT_EQ(byName.size(), 5u);
    EXPECT_NE(byName, bySize);
    EXPECT_EQ(byName.back(), bySize.back());   // the total stays last

    Ask(program.window, WM_COMMAND, CMD_EXTMODE);
    EXPECT_EQ(Ask(program.list, LB_GETCOUNT), 5);   // JPG TXT EXE DLL and "***"
    Ask(program.window, WM_COMMAND, CMD_DIRMODE);
    EXPECT_EQ(Ask(program.list, LB_GETCOUNT), 5);
    Sleep(500);
    SaveScreenshot(program.window, "kestrel_window.bmp");

    PostMessageA(program.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program.process.hProcess, 20000), WAIT_OBJECT_0);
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
    PostThreadMessageA(program.process.dwThreadId, WM_QUIT, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program.process.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(program.process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    Stop(&program);
    EXPECT_NE(RegistryNumber("Position", "Width"), 0xFFFFFFFFu);   // saved on the way out
}

}  // namespace
