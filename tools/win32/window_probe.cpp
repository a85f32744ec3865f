// Looks at Kestrel's main window from another process of the same Wine session, for
// tools/run.sh and the first-run test: waits for it, prints what it shows, saves its
// picture and closes it.
//
// usage: window_probe [/scan] [/wait:SECONDS] [/picture:FILE] [/close]
//   /scan        wait until the scan is listed as well, not only for the window
//   /wait:S      how long to wait for that (default 120)
//   /picture:F   save the window as a BMP named F in the artifacts folder (KESTREL_ARTIFACTS)
//   /close       close the window, as its close box does, and wait until it is gone; a
//                scan still running is stopped first, as the toolbar's abort does, since
//                the window refuses to close while it scans
// Prints "title: ...", "rows: N" and "status: ..." in UTF-8. Exit codes: 0 done; 2 no
// window, or with /scan no finished scan within the wait (the picture is still saved);
// 3 the picture could not be saved; 4 the window was still open 30 s after closing (then
// standard error says whether it still answers and when, within 2 minutes, it closed).
#include "testing/win32/pictures.h"
#include "testing/win32/program_window.h"
#include "res/resource.h"
#include <commctrl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Request {
    bool scan = false;
    DWORD waitMs = 120000;
    std::string picture;
    bool close = false;
};

bool ParseRequest(int argc, char** argv, Request* request) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "/scan") == 0) {
            request->scan = true;
        } else if (std::strncmp(a, "/wait:", 6) == 0) {
            request->waitMs = static_cast<DWORD>(std::strtoul(a + 6, nullptr, 10)) * 1000;
        } else if (std::strncmp(a, "/picture:", 9) == 0 && a[9]) {
            request->picture = a + 9;
        } else if (std::strcmp(a, "/close") == 0) {
            request->close = true;
        } else {
            return false;
        }
    }
    return true;
}

// The terminal that reads this is UTF-8; the window texts are code page 932.
std::string Utf8(const std::string& text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(n, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, &wide[0], n);
    int m = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(m, '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, &out[0], m, nullptr, nullptr);
    out.resize(m > 0 ? m - 1 : 0);
    return out;
}

enum Outcome { Ready, TimedOut, Gone };

// Waits until ready() holds, at most ms; a window that was found and is gone ends the wait.
Outcome WaitFor(DWORD ms, bool (*ready)(ProgramWindow*), ProgramWindow* program) {
    DWORD begun = GetTickCount();
    for (;;) {
        if (ready(program)) return Ready;
        if (program->window && !IsWindow(program->window)) return Gone;
        if (GetTickCount() - begun >= ms) return TimedOut;
        Sleep(100);
    }
}

bool WindowUp(ProgramWindow* program) { return FindProgramWindow(0, program); }
bool ScanListed(ProgramWindow* program) { return ShowsFinishedScan(*program); }
bool WindowGone(ProgramWindow* program) { return !IsWindow(program->window); }
// The toolbar's abort button is enabled only while a scan runs.
bool Scanning(ProgramWindow* program) {
    HWND toolbar = GetDlgItem(program->window, IDC_TOOLBAR);
    return toolbar && AskWindow(toolbar, TB_ISBUTTONENABLED, CMD_ABORT) != 0;
}
bool ScanOver(ProgramWindow* program) { return !IsWindow(program->window) || !Scanning(program); }

// A window still open after the close request: is it hung or did it refuse, and does it
// close later? That tells a stuck program from a close that never arrived.
void ReportSlowClose(HWND window, DWORD posted) {
    DWORD_PTR ignored = 0;
    bool answers = SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_BLOCK | SMTO_ABORTIFHUNG, 5000, &ignored) != 0;
    std::fprintf(stderr, "window_probe: still open 30 s after the close request (%s, %s)\n",
                 IsWindowVisible(window) ? "visible" : "hidden", answers ? "answering messages" : "not answering");
    while (IsWindow(window) && GetTickCount() - posted < 120000) Sleep(100);
    if (IsWindow(window)) std::fprintf(stderr, "window_probe: still open 2 minutes after the close request\n");
    else std::fprintf(stderr, "window_probe: closed %lu s after the close request\n",
                      static_cast<unsigned long>((GetTickCount() - posted) / 1000));
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    if (!ParseRequest(argc, argv, &request)) {
        std::fprintf(stderr, "usage: window_probe [/scan] [/wait:SECONDS] [/picture:FILE] [/close]\n");
        return 2;
    }
    ProgramWindow program;
    if (WaitFor(request.waitMs, WindowUp, &program) != Ready) {
        std::fprintf(stderr, "window_probe: no Kestrel window\n");
        return 2;
    }
    int code = 0;
    if (request.scan && WaitFor(request.waitMs, ScanListed, &program) != Ready) code = 2;
    if (!IsWindow(program.window)) return 2;
    // Let the list and the header finish painting what the scan left.
    Sleep(500);
    AskWindow(program.window, WM_NULL);
    std::printf("title: %s\n", Utf8(WindowTextOf(program.window)).c_str());
    std::printf("rows: %ld\n", static_cast<long>(AskWindow(program.list, LB_GETCOUNT)));
    std::printf("status: %s\n", Utf8(WindowTextOf(program.status)).c_str());
    std::fflush(stdout);
    if (!request.picture.empty() && !SaveWindowPicture(program.window, request.picture) && code == 0) code = 3;
    if (request.close) {
        if (Scanning(&program)) {
            PostMessageA(program.window, WM_COMMAND, CMD_ABORT, 0);
            WaitFor(10000, ScanOver, &program);
        }
        DWORD posted = GetTickCount();
        PostMessageA(program.window, WM_CLOSE, 0, 0);
        if (WaitFor(30000, WindowGone, &program) != Ready) {
            if (code == 0) code = 4;
            ReportSlowClose(program.window, posted);
        }
    }
    return code;
}
