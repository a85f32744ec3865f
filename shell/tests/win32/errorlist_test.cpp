// The error list: real system errors become lines; the window follows the main window.
#include "shell/win32/errorlist.h"
#include "shell/tests/win32/shell_fixture.h"
#include "shell/win32/app.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "res/resource.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Lines() { return ErrorListLines(); }

// The class stays registered after the first test, so RegisterClassA fails on later calls; its
// result is ignored because CreateWindowExA finds the class either way. The window is created
// without WS_VISIBLE, and DefWindowProcA gives it no behaviour of the program's own.
HWND MakeMainStandIn() {
    WNDCLASSA c = {};
    c.lpfnWndProc = DefWindowProcA;
    c.hInstance = GetModuleHandleA(nullptr);
    c.lpszClassName = "ErrorListTestMain";
    RegisterClassA(&c);
    return CreateWindowExA(0, "ErrorListTestMain", "main", WS_OVERLAPPEDWINDOW, 100, 80, 500, 300, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr);
}

class ErrorList : public ::testing::Test {
protected:
    void SetUp() override {
        // The main window of the other window tests may have registered the class already.
        WNDCLASSA known;
        // Being static, this runs once per process. The class is looked up first because
        // registering the same name twice in a module fails.
        static bool registered = GetClassInfoA(GetModuleHandleA(nullptr), ErrorWindowClass, &known) ||
                                 RegisterErrorWindowClass(GetModuleHandleA(nullptr));
        ASSERT_TRUE(registered);
        ApplyDefaults(&Settings);
        Settings.Xpos = 100;
        Settings.Ypos = 80;
        Settings.Width = 500;
        Settings.Height = 300;
        MainWindow = MakeMainStandIn();
        // The 16 is the row height: WindowAndListBox expects a window of 5 * 16 = 80 pixels.
        ASSERT_NE(nullptr, CreateErrorWindow(GetModuleHandleA(nullptr), 16));
        ASSERT_NE(nullptr, ErrorListBox);
    }
    void TearDown() override {
        DestroyWindow(ErrorWindow);
        // Cleared so that no handle to a destroyed window passes from one test to the next.
        ErrorWindow = nullptr;
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
    }
};

// Real failures of the platform, each logged with its path.
struct RealFailure {
    const char* what;
    DWORD expected;
    const char* path;
    // Returns true when the call failed as intended, leaving its error in GetLastError for the
    // caller.
    bool (*fail)(const char* path);
    const char* line;
};

TEST_F(ErrorList, RealErrorsWithTheirTexts) {
    // Two cases need this directory to exist: deleting it as a file must give 5, and a file
    // missing inside it must give 2, where a missing parent would give 3.
    CreateDirectoryA("C:\\kestrel-dir", nullptr);
    const RealFailure cases[] = {
        {"enumerating a missing directory", ERROR_PATH_NOT_FOUND, "C:\\kestrel-missing\\*.*",
         [](const char* p) {
             WIN32_FIND_DATAA d;
             return FindFirstFileA(p, &d) == INVALID_HANDLE_VALUE;
         },
         "ErrorCode=3 : The system cannot find the path specified."},
        {"deleting a directory as a file", ERROR_ACCESS_DENIED, "C:\\kestrel-dir",
         [](const char* p) { return !DeleteFileA(p); },
         "ErrorCode=5 : Access is denied."},
        {"opening a missing file", ERROR_FILE_NOT_FOUND, "C:\\kestrel-dir\\none.txt",
         [](const char* p) {
             HANDLE h = CreateFileA(p, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             return h == INVALID_HANDLE_VALUE;
         },
         "ErrorCode=2 : The system cannot find the file specified."},
    };
    for (const RealFailure& c : cases) {
        SCOPED_TRACE(c.what);
        ClearErrorList();
        ASSERT_TRUE(c.fail(c.path));
        // Pins the code before logging, so that a different failure on this machine isn't mistaken
        // for a wrong line.
        ASSERT_EQ(c.expected, GetLastError());
        LogLastError(c.path);
        EXPECT_EQ(c.expected, GetLastError()) << "the caller still sees its error";
        std::vector<std::string> want = {c.line, std::string("   \"") + c.path + "\""};
        EXPECT_EQ(want, Lines());
    }
    RemoveDirectoryA("C:\\kestrel-dir");
}

TEST_F(ErrorList, LinesForEachCode) {
    struct Case {
        DWORD code;
        const char* path;
        std::vector<std::string> lines;
    };
    // Code 0 and ERROR_NO_MORE_FILES add nothing, not even the path. A null path leaves out the
    // second line. The number is printed as signed 32-bit: 0xE0000001 is 3758096385 unsigned, less
    // 4294967296 gives -536870911.
    const Case cases[] = {
        {0, "C:\\a\\*.*", {}},
        {ERROR_NO_MORE_FILES, "C:\\a\\*.*", {}},
        // A code outside the table takes the system's text (below); one the system lacks
        // too keeps its number alone.
        {0x20000001u, "C:\\a", {"ErrorCode=536870913", "   \"C:\\a\""}},
        {0x20000001u, nullptr, {"ErrorCode=536870913"}},
        {0xE0000001u, nullptr, {"ErrorCode=-536870911"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ClearErrorList();
        SetLastError(c.code);
        LogLastError(c.path);
        EXPECT_EQ(c.lines, Lines());
    }
}

TEST_F(ErrorList, ACodeOutsideTheTableTakesTheSystemsText) {
    for (DWORD code : {ERROR_DIRECTORY, ERROR_FILENAME_EXCED_RANGE, ERROR_SHARING_VIOLATION}) {
        char text[512] = "";
        // The expected text comes from the system itself, so the test holds in any display
        // language. On failure the length is 0 and the assertion below stops the test.
        DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                 sizeof text, nullptr);
        std::string system(text, n);
        while (!system.empty() && (system.back() == '\n' || system.back() == '\r')) system.pop_back();
        ASSERT_FALSE(system.empty()) << code;
        ClearErrorList();
        SetLastError(code);
        LogLastError("C:\\a");
        EXPECT_EQ(Lines(), (std::vector<std::string>{"ErrorCode=" + std::to_string(code) + " : " + system,
                                                     "   \"C:\\a\""}));
    }
}

TEST_F(ErrorList, LongPathLinesAreCutWholeCharacters) {
    struct Case {
        std::string path;
        size_t length;
    };
    // A path line holds at most 1023 bytes. With two-byte characters, the prefix of 4 plus 509
    // characters makes 1022; a 510th would end at 1024, so it is dropped whole.
    const Case cases[] = {
        {std::string(2000, 'p'), 1023},
        {std::string(1018, 'p'), 1023},       // prefix 4, path, quote: exactly 1023
        {std::string(1019, 'p'), 1023},       // the closing quote no longer fits
        {[] { std::string s; for (int i = 0; i < 600; ++i) s += "表"; return s; }(), 1022},
    };
    for (const Case& c : cases) {
        ClearErrorList();
        SetLastError(ERROR_ACCESS_DENIED);
        LogLastError(c.path.c_str());
        std::vector<std::string> lines = Lines();
        ASSERT_EQ(2u, lines.size());
        EXPECT_EQ(c.length, lines[1].size());
        EXPECT_EQ(0u, lines[1].find("   \""));
        std::string body = lines[1].substr(4);
        // Only a line that kept its closing quote is one byte longer than the path here (1018 +
        // 1); a cut line has no quote to remove.
        if (body.size() == c.path.size() + 1 && body.back() == '"') body.pop_back();
        EXPECT_EQ(c.path.substr(0, body.size()), body) << "the path is cut, not altered";
    }
}

TEST_F(ErrorList, ClearEmptiesAndLinesKeepTheirOrder) {
    for (DWORD code : {ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ERROR_ACCESS_DENIED}) {
        SetLastError(code);
        LogLastError(nullptr);
    }
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(3u, lines.size());
    // The space after the number keeps codes such as 20 from matching.
    EXPECT_EQ(0u, lines[0].find("ErrorCode=2 "));
    EXPECT_EQ(0u, lines[1].find("ErrorCode=3 "));
    EXPECT_EQ(0u, lines[2].find("ErrorCode=5 "));
    ClearErrorList();
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ErrorList, WindowAndListBox) {
    char text[64] = "";
    GetWindowTextA(ErrorWindow, text, sizeof text);
    EXPECT_STREQ("エラー一覧", text);
    GetClassNameA(ErrorWindow, text, sizeof text);
    EXPECT_STREQ("KestrelErrClass", text);
    LONG style = GetWindowLongA(ErrorWindow, GWL_STYLE);
    EXPECT_TRUE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_SYSMENU) << "the user cannot close it";
    EXPECT_EQ(nullptr, GetParent(ErrorWindow));
    // GetParent reports an owner only for popup windows, so ownership is asked for separately.
    EXPECT_EQ(nullptr, GetWindow(ErrorWindow, GW_OWNER));
    EXPECT_EQ(IDC_ERRORLIST, GetDlgCtrlID(ErrorListBox));
    EXPECT_EQ(ErrorWindow, GetParent(ErrorListBox));
    LONG listStyle = GetWindowLongA(ErrorListBox, GWL_STYLE);
    // Sorting would separate each code line from its path line.
    EXPECT_FALSE(listStyle & LBS_SORT);
    // Without this style a list box shrinks to whole rows and would miss the client height checked
    // below.
    EXPECT_TRUE(listStyle & LBS_NOINTEGRALHEIGHT);

    // Placed under the main window, five rows high; the list fills the client area.
    RECT r;
    GetWindowRect(ErrorWindow, &r);
    EXPECT_EQ(100, r.left);
    EXPECT_EQ(80 + 300 + 1, r.top);
    EXPECT_EQ(500, r.right - r.left);
    EXPECT_EQ(5 * 16, r.bottom - r.top);
    // MoveWindow sends its size and move messages before it returns, so the list and
    // ErrorWindowRect can be checked without pumping.
    MoveWindow(ErrorWindow, 10, 10, 400, 200, TRUE);
    RECT client, list;
    GetClientRect(ErrorWindow, &client);
    GetWindowRect(ErrorListBox, &list);
    EXPECT_EQ(client.right, list.right - list.left);
    EXPECT_EQ(client.bottom, list.bottom - list.top);
    EXPECT_EQ(10, ErrorWindowRect.left);
    EXPECT_EQ(200, ErrorWindowRect.height);
}

TEST_F(ErrorList, ShownByErrOutHiddenWhileMainIsMinimised) {
    EXPECT_FALSE(IsWindowVisible(ErrorWindow)) << "ErrOut 0: hidden";
    Settings.ErrOut = 1;
    UpdateErrorWindowShown();
    EXPECT_TRUE(IsWindowVisible(ErrorWindow));
    EXPECT_NE(ErrorWindow, GetActiveWindow()) << "shown without activation";

    ShowWindow(MainWindow, SW_SHOWMINNOACTIVE);
    ASSERT_TRUE(IsIconic(MainWindow));
    UpdateErrorWindowShown();
    EXPECT_FALSE(IsWindowVisible(ErrorWindow));
    ShowWindow(MainWindow, SW_RESTORE);
    UpdateErrorWindowShown();
    EXPECT_TRUE(IsWindowVisible(ErrorWindow));

    Settings.ErrOut = 0;
    UpdateErrorWindowShown();
    EXPECT_FALSE(IsWindowVisible(ErrorWindow));
    // Errors are collected while hidden.
    SetLastError(ERROR_ACCESS_DENIED);
    LogLastError("C:\\x");
    EXPECT_EQ(2u, Lines().size());
}

// Handles this thread's messages for about ms milliseconds.
void PumpFor(DWORD ms) {
    DWORD start = GetTickCount();
    MSG message;
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (GetTickCount() - start < ms) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        // Waits at most 10 ms, so the time limit is still checked when no message arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Handles this thread's messages until done() holds, at most ms milliseconds: a loaded
// machine may deliver a timer late.
bool PumpUntil(bool (*done)(), DWORD ms) {
    DWORD start = GetTickCount();
    while (!done()) {
        // Checked between slices of 100 ms, so the wait can overrun ms by about one slice; done()
        // is still asked once more after the last slice.
        if (GetTickCount() - start >= ms) return false;
        PumpFor(100);
    }
    return true;
}

// The window's own pixels, not the screen's: the screen may not have been brought up to date.
int MarkedPixels(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    HDC dc = GetDC(window);
    int marked = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; x += 2)
            if ((GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF) ++marked;
    ReleaseDC(window, dc);
    return marked;
}

// Lines come in bursts without a repaint each; the last burst is painted all the same.
TEST_F(ErrorList, LinesAddedToTheShownListArePaintedSoonAfter) {
    Settings.ErrOut = 1;
    UpdateErrorWindowShown();
    PumpFor(300);
    ASSERT_EQ(MarkedPixels(ErrorListBox), 0);
    for (int i = 0; i < 3; ++i) {
        SetLastError(ERROR_ACCESS_DENIED);
        LogLastError("C:\\unreadable");
    }
    // The lines are in the list at once, two per error; only their painting waits for messages.
    EXPECT_EQ(Lines().size(), 6u);
    EXPECT_TRUE(PumpUntil([] { return MarkedPixels(ErrorListBox) > 0; }, 10000));
    ClearErrorList();
    PumpFor(300);
    EXPECT_EQ(MarkedPixels(ErrorListBox), 0);
}

TEST_F(ErrorList, CreatedShownWhenErrOutIsSet) {
    // SetUp made this window while ErrOut was 0. It is destroyed first because TearDown destroys
    // only the one ErrorWindow then names.
    DestroyWindow(ErrorWindow);
    Settings.ErrOut = 1;
    ASSERT_NE(nullptr, CreateErrorWindow(GetModuleHandleA(nullptr), 16));
    EXPECT_TRUE(IsWindowVisible(ErrorWindow));
}

// The user's height stays; left edge and width follow the main window.
TEST_F(ErrorList, FollowsTheMainWindowKeepingItsHeight) {
    MoveWindow(ErrorWindow, 300, 600, 200, 150, TRUE);
    Settings.Xpos = 40;
    Settings.Ypos = 30;
    Settings.Width = 640;
    Settings.Height = 400;
    FollowMainWindow();
    RECT r;
    GetWindowRect(ErrorWindow, &r);
    EXPECT_EQ(40, r.left);
    EXPECT_EQ(30 + 400 + 1, r.top);
    EXPECT_EQ(640, r.right - r.left);
    EXPECT_EQ(150, r.bottom - r.top);
}

}  // namespace
