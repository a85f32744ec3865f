// The real main window in this process, fixture trees on drive C:, and a catcher for
// message boxes, for the tests of the running shell.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

#include "res/resource.h"
#include "shell/win32/app.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/levels.h"
#include "shell/win32/main_window.h"
#include "shell/win32/startup.h"
#include "engine/file_system.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "testing/win32/pictures.h"
#include "testing/win32/test_files.h"
#include <commctrl.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

// Creates lines "DIR\\" (directory) or "DIR\\file size" under root (ending in a backslash).
inline void MakeTree(const std::string& root, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::string path = line, size;
        size_t blank = line.find(' ');
        if (blank != std::string::npos) {
            path = line.substr(0, blank);
            size = line.substr(blank + 1);
        }
        std::string full = root + path;
        for (size_t i = root.size(); i < full.size(); ++i)
            if (full[i] == '\\') CreateDirectoryA(full.substr(0, i).c_str(), nullptr);
        if (size.empty()) continue;
        HANDLE file = CreateFileA(full.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        std::vector<char> bytes(std::strtoul(size.c_str(), nullptr, 10), 'x');
        DWORD written = 0;
        if (!bytes.empty()) WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
}

// A fresh directory under the temporary directory, upper-cased, ending in a backslash.
inline std::string FixtureRoot(const char* name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string root = std::string(temp) + "kshell_" + name + "\\";
    CharUpperA(&root[0]);
    CreateDirectoryA(root.c_str(), nullptr);
    return root;
}

inline void DropQuitMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    QuitPending = false;
}

// An application-data folder of the test's own while it lives, so that the scans the window
// keeps go there: %APPDATA% names it, and it is removed at the end.
class PrivateApplicationData {
public:
    explicit PrivateApplicationData(const std::string& name) : folder_(MakeTempDirectory(name)) {
        SetEnvironmentVariableA("APPDATA", folder_.substr(0, folder_.size() - 1).c_str());
    }
    ~PrivateApplicationData() {
        SetEnvironmentVariableA("APPDATA", nullptr);
        RemoveTestTree(folder_);
    }
    PrivateApplicationData(const PrivateApplicationData&) = delete;
    PrivateApplicationData& operator=(const PrivateApplicationData&) = delete;

    // Ending in a backslash.
    const std::string& Folder() const { return folder_; }
    std::string Scans() const { return folder_ + "Kestrel\\scans\\"; }
    // The kept scans' names, oldest first ("<hash>-<time>.csv").
    std::vector<std::string> Kept() const {
        std::vector<std::string> names;
        for (const std::string& n : TestFileNames(Scans()))
            if (n.size() > 4 && n.compare(n.size() - 4, 4, ".csv") == 0) names.push_back(n);
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return a.substr(9) < b.substr(9); });
        return names;
    }

private:
    std::string folder_;
};

// Creates the main window with default settings and the shell's platform tables.
inline void OpenMainWindow() {
    static bool registered = false;
    AppInstance = GetModuleHandleA(nullptr);
    if (!registered) {
        InitCommonControls();
        registered = RegisterMainClass(AppInstance);
    }
    InstallShellHost();
    ApplyDefaults(&Settings);
    Settings.Xpos = 10;
    Settings.Ypos = 10;
    SetCurrentPath("", CurrentTruePath);
    SetScanRoot("", ScanRootTruePath);
    SetCurrentLevel(1);
    AbortFlag = false;
    ScanRunning = false;
    CreateMainWindow(SW_SHOWNORMAL);
}

// Destroys the window if it is still there and takes its quit message off the queue.
inline void CloseMainWindow() {
    if (MainWindow) DestroyWindow(MainWindow);
    if (ErrorWindow) DestroyWindow(ErrorWindow);
    ErrorWindow = nullptr;
    DropQuitMessages();
}

inline int ScanPath(const std::string& path) {
    SetCurrentPath(path.c_str());
    return StartScan();
}

// Start-up's command line from code page 932 arguments (after the program's name), as
// the wide command line gives them.
inline void StartFromArguments(const std::vector<const char*>& args) {
    std::vector<TrueText> wide;
    for (const char* arg : args) {
        TrueText one;
        Fs->ToTrue(arg, &one);
        wide.push_back(one);
    }
    StartFromCommandLine(wide);
}

inline std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    LRESULT count = SendMessageA(MainList, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        LRESULT row = SendMessageA(MainList, LB_GETITEMDATA, i, 0) + 1;
        if (Settings.DspExt == ExtensionMode) names.push_back(ExtTab.rows[row].text);
        else names.push_back(LastComponent932(DirTab.rows[row].name));
    }
    return names;
}

inline bool SelectListedRow(const std::string& name) {
    std::vector<std::string> names = ListedNames();
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != name) continue;
        SendMessageA(MainList, LB_SETCURSEL, i, 0);
        SendMessageA(MainList, LB_SETCARETINDEX, i, FALSE);
        return true;
    }
    return false;
}

// Selects the listed row whose last component is name and double-clicks it.
inline bool OpenListedRow(const std::string& name) {
    if (!SelectListedRow(name)) return false;
    SendMessageA(MainWindow, WM_COMMAND, MAKEWPARAM(IDC_MAINLIST, LBN_DBLCLK), reinterpret_cast<LPARAM>(MainList));
    return true;
}

inline std::string StatusText() {
    char text[1024] = "";
    SendMessageA(StatusBar, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return text;
}

inline std::string WindowTitle() {
    char text[1024] = "";
    GetWindowTextA(MainWindow, text, sizeof text);
    return text;
}

// The caption of the header item of index item.
inline std::string HeaderItemCaption(int item) {
    char text[64] = "";
    HDITEMA header = {};
    header.mask = HDI_TEXT;
    header.pszText = text;
    header.cchTextMax = sizeof text;
    SendMessageA(HeaderBar, HDM_GETITEMA, item, reinterpret_cast<LPARAM>(&header));
    return text;
}

// The lines of the error list, in order.
inline std::vector<std::string> ErrorListLines() {
    std::vector<std::string> out;
    int n = static_cast<int>(SendMessageA(ErrorListBox, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[2048] = "";
        SendMessageA(ErrorListBox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        out.push_back(text);
    }
    return out;
}

inline bool MenuGrayed(int id) { return (GetMenuState(GetMenu(MainWindow), id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
inline bool ButtonEnabled(int id) { return SendMessageA(ToolBar, TB_ISBUTTONENABLED, id, 0) != 0; }
inline bool ButtonChecked(int id) { return SendMessageA(ToolBar, TB_ISBUTTONCHECKED, id, 0) != 0; }
inline void Command(int id) { SendMessageA(MainWindow, WM_COMMAND, id, 0); }

// The message pump and the window's steps in force, with the entries Self changes in pump
// and window, while it lives; Self's hooks find it as Current().
template <typename Self>
struct HostHook {
    static Self*& Current() {
        static Self* current = nullptr;
        return current;
    }
    MessagePump pump;
    WindowSteps window;
    const MessagePump* realPump;
    const WindowSteps* realWindow;
    HostHook() : pump(*Pump), window(*Window), realPump(Pump), realWindow(Window) {
        Current() = static_cast<Self*>(this);
        Pump = &pump;
        Window = &window;
    }
    ~HostHook() {
        Pump = realPump;
        Window = realWindow;
        Current() = nullptr;
    }
};

// While it lives, every dialog box this thread opens is read (its static texts and where
// its OK and Cancel buttons stand) and closed.
struct MessageBoxCatcher {
    enum { PressEnter = -1 };   // answers with the box's default button, as an Enter does
    std::vector<std::string> texts;   // one entry per box: its window texts joined by "|"
    std::vector<RECT> buttons;        // the screen places of OK and Cancel, of boxes that have them
    int press = IDOK;                 // the button pressed in each box; PressEnter: the Enter key
    std::vector<int> presses;         // when given, the buttons of the first boxes in turn
    const char* picture = nullptr;    // when given, box pictureOf (from 0) is pictured before it is answered
    size_t pictureOf = 0;
    HHOOK hook;
    HWND pictured = nullptr;
    int pictureButton = 0;
    static void Answer(HWND box, int button) {
        if (button == PressEnter) PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0);
        else PostMessageA(box, WM_COMMAND, button, 0);
    }
    // Once the box has painted itself.
    static void CALLBACK Picture(HWND, UINT, UINT_PTR timer, DWORD) {
        KillTimer(nullptr, timer);
        MessageBoxCatcher* me = Current();
        if (!me || !me->pictured) return;
        SaveWindowPicture(me->pictured, me->picture);
        Answer(me->pictured, me->pictureButton);
        me->pictured = nullptr;
    }
    static MessageBoxCatcher*& Current() {
        static MessageBoxCatcher* current = nullptr;
        return current;
    }
    static BOOL CALLBACK Collect(HWND child, LPARAM into) {
        char text[2048] = "";
        GetWindowTextA(child, text, sizeof text);
        if (text[0]) *reinterpret_cast<std::string*>(into) += std::string(text) + "|";
        return TRUE;
    }
    static LRESULT CALLBACK Watch(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE) {
            HWND box = reinterpret_cast<HWND>(wParam);
            char className[64] = "";
            GetClassNameA(box, className, sizeof className);
            if (std::strcmp(className, "#32770") == 0 && Current()) {
                std::string all;
                EnumChildWindows(box, Collect, reinterpret_cast<LPARAM>(&all));
                Current()->texts.push_back(all);
                for (int id : {IDOK, IDCANCEL}) {
                    RECT r;
                    if (GetDlgItem(box, id) && GetWindowRect(GetDlgItem(box, id), &r)) Current()->buttons.push_back(r);
                }
                const size_t n = Current()->texts.size() - 1;
                const std::vector<int>& turn = Current()->presses;
                const int button = n < turn.size() ? turn[n] : Current()->press;
                if (n == Current()->pictureOf && Current()->picture) {
                    Current()->pictured = box;
                    Current()->pictureButton = button;
                    SetTimer(nullptr, 0, 100, Picture);
                } else {
                    Answer(box, button);
                }
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    MessageBoxCatcher() {
        Current() = this;
        hook = SetWindowsHookExA(WH_CBT, Watch, nullptr, GetCurrentThreadId());
    }
    ~MessageBoxCatcher() {
        UnhookWindowsHookEx(hook);
        Current() = nullptr;
    }
};
