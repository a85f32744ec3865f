/*
 * Finds the program's main window among all top-level windows and reads its state through
 * messages. Callers poll: FindProgramWindow until it returns true, then ShowsFinishedScan on the
 * handles it filled in. Every message sent here has a time limit, so a hung program yields an
 * empty text or a 0.
 */
#include "testing/win32/program_window.h"
#include "res/resource.h"
#include <cstring>

namespace {

struct Search {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK MatchMain(HWND window, LPARAM param) {
    Search* search = reinterpret_cast<Search*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char className[64] = "";
    GetClassNameA(window, className, sizeof className);
    if ((search->processId == 0 || owner == search->processId) && std::strcmp(className, "KestrelClass") == 0) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

bool StartsWith(const std::string& text, const char* head) { return text.compare(0, std::strlen(head), head) == 0; }

}  // namespace

bool FindProgramWindow(DWORD processId, ProgramWindow* found) {
    Search search = {processId, nullptr};
    EnumWindows(MatchMain, reinterpret_cast<LPARAM>(&search));
    // The main window is listed as soon as it exists, before its children are made.
    if (!search.found) return false;
    found->window = search.found;
    found->list = GetDlgItem(search.found, IDC_MAINLIST);
    found->status = GetDlgItem(search.found, IDC_STATUSBAR);
    // False while a child is still missing, although window is already set by then; the caller has
    // to ask again.
    return found->list && found->status;
}

std::string WindowTextOf(HWND window) {
    char text[1024] = "";
    SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK, 2000, nullptr);
    return text;
}

LRESULT AskWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This 0 is what a timeout returns, so it cannot be told from a real answer of 0.
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_BLOCK, 5000, &result);
    return static_cast<LRESULT>(result);
}

bool ShowsFinishedScan(const ProgramWindow& program) {
    std::string status = WindowTextOf(program.status);
    if (status == "中断") return true;
    // The drive line alone is not enough: the list must have rows as well, and a count of 0, which
    // may also be a timeout, reads as not finished.
    return StartsWith(status, "ﾄﾞﾗｲﾌﾞ：") && AskWindow(program.list, LB_GETCOUNT) > 0;
}
