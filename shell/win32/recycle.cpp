#include "shell/win32/recycle.h"
#include "shell/win32/app.h"
#include "shell/win32/deletion.h"
#include "drive/drive_line.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "engine/walk_crew.h"
#include <cstring>
#include <cwchar>

int(WINAPI* ShellFileOperation)(SHFILEOPSTRUCTW* operation) = SHFileOperationW;

namespace {

bool Ask(const std::string& text, UINT icon) {
    return MessageBoxA(MainWindow, text.c_str(), DeletionCaption, icon | MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// While the shell works, a question of its own is answered no. With the flags used it asks
// only whether to delete for ever what its Recycle Bin will not take, and that is asked
// here, with the program's own deletion behind it.
HHOOK answering = nullptr;
bool shellAsked = false;

LRESULT CALLBACK AnswerNo(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char kind[16] = "";
        GetClassNameA(box, kind, sizeof kind);
        if (std::strcmp(kind, "#32770") == 0) {
            shellAsked = true;
            PostMessageA(box, WM_COMMAND, IDNO, 0);
            PostMessageA(box, WM_CLOSE, 0, 0);
        }
    }
    return CallNextHookEx(answering, code, wParam, lParam);
}

struct ShellMove {
    int result;
    bool aborted;
    bool asked;   // the shell's own question came (and was answered no)
};

ShellMove MoveToRecycleBin(const TrueText& path) {
    std::wstring from(path.begin(), path.end());
    from.push_back(L'\0');   // the list of names ends with an empty one
    SHFILEOPSTRUCTW operation;
    std::memset(&operation, 0, sizeof operation);
    operation.hwnd = MainWindow;
    operation.wFunc = FO_DELETE;
    operation.pFrom = from.c_str();
    // Without the warning the shell deletes for ever, unasked, what its bin will not take.
    operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI | FOF_WANTNUKEWARNING;
    shellAsked = false;
    answering = SetWindowsHookExA(WH_CBT, AnswerNo, nullptr, GetCurrentThreadId());
    const int result = ShellFileOperation(&operation);
    UnhookWindowsHookEx(answering);
    answering = nullptr;
    return {result, operation.fAnyOperationsAborted != FALSE, shellAsked};
}

bool SameOrBelow(const std::wstring& path, const TrueText& directory) {
    const size_t n = directory.size();
    if (path.size() < n || _wcsnicmp(path.c_str(), reinterpret_cast<const wchar_t*>(directory.c_str()), n) != 0)
        return false;
    return path.size() == n || path[n] == L'\\';
}

// No directory that holds a process's current directory can be moved on Windows: this
// program's own steps out to the chosen directory's parent first.
void StepOutOf(const TrueText& directory) {
    wchar_t here[MAX_PATH * 4];
    const DWORD n = GetCurrentDirectoryW(sizeof here / sizeof here[0], here);
    if (n == 0 || n >= sizeof here / sizeof here[0] || !SameOrBelow(here, directory)) return;
    TrueText parent = directory;
    CutTrueToParent(&parent);
    SetCurrentDirectoryW(reinterpret_cast<const wchar_t*>(parent.c_str()));
}

// What the rescanned tables count in the directory, or `otherwise` when they hold no row of it.
DirFigures FiguresNow(const TrueText& directory, const DirFigures& otherwise) {
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const DirRecord& row = DirTab.rows[i];
        TrueText path;
        if (row.name && TruePathOfRow(&DirTab, &row, &path) && path == directory)
            return DirFigures{row.sizeTree, row.filesTree, row.subdirsTree};
    }
    return otherwise;
}

}  // namespace

bool RecycleChosenDirectory(const char* path, const TrueText& truePath, const DirFigures& figures) {
    if (!Ask(RecycleQuestion(path, figures), MB_ICONQUESTION)) {
        ShowDriveStatus(CurrentPath);
        return false;
    }
    RecycleRefusal why = ShellCannotName;
    uint32_t error = 0;
    DirFigures now = figures;
    if (ShellNamesExactly(truePath)) {
        DeletionBusy(true);
        // A worker of a scan stopped before may still hold a directory of the tree open.
        AwaitStoppedWalks();
        StepOutOf(truePath);
        const ShellMove move = MoveToRecycleBin(truePath);
        uint32_t attributes = 0;
        const bool stands = TrueAttributes(truePath, &attributes);
        // The shell asks before it moves anything: then all stands as the scan counted it.
        // Otherwise the tree may have gone, whole or in part: the rescan shows what is left.
        if (!stands || !move.asked) {
            RescanAfterDeletion(ScanRoot);
            now = stands ? FiguresNow(truePath, figures) : DirFigures{0, 0, 0};
        }
        DeletionBusy(false);
        AbortFlag = false;
        ShowDriveStatus(CurrentPath);
        if (!stands) return false;
        why = move.asked || (move.result == 0 && move.aborted) ? BinRefused : MoveFailed;
        error = static_cast<uint32_t>(move.result);
    }
    return Ask(RecycleRefusedQuestion(path, why, error, figures, now), MB_ICONEXCLAMATION);
}
