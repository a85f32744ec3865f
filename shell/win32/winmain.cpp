// The entry point of kestrel.exe.
#include "shell/win32/app.h"
#include "shell/win32/ctl3d.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/main_window.h"
#include "shell/win32/startup.h"
#include "engine/win32/command_line.h"
#include "engine/win32/win32_host.h"
#include "res/resource.h"
#include "settings/win32/registry.h"
#include <commctrl.h>

namespace {

// Nothing can be shown without a window; under Wine (and from a console) standard error
// reaches the terminal that started the program.
int FailStart(const char* step) {
    char line[160];
    // The error code is read here, before GetStdHandle and WriteFile can replace it.
    wsprintfA(line, "kestrel: %s failed (error %lu)\n", step, GetLastError());
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    DWORD written;
    // A windowed program started without a console may have no standard error; the message is then
    // dropped.
    if (err && err != INVALID_HANDLE_VALUE) WriteFile(err, line, lstrlenA(line), &written, nullptr);
    return 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    AppInstance = instance;
    PreviousInstance = previous != nullptr;
    if (!PreviousInstance && !RegisterMainClass(instance)) return FailStart("registering the main window class");
    InitCommonControls();
    LoadCtl3d(instance);
    char programPath[MAX_PATH];
    GetModuleFileNameA(nullptr, programPath, sizeof programPath);
    DeriveHelpPath(programPath);
    InstallShellHost();
    LoadSettings();
    RepairLoadedSettings();
    if (!CreateMainWindow(show)) {
        int code = FailStart("creating the main window");
        ReleaseCtl3d(instance);
        return code;
    }
    StartFromCommandLine(CommandLineArguments());
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCEL));
    int code = RunMessageLoop(accelerators);
    ReleaseCtl3d(instance);
    // A scan stopped by the close may have left a worker in a platform call. The settings
    // were saved as the window went; a kept scan is written at the scan's end.
    return ExitPastStoppedWalks(code);
}
