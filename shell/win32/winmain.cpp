// The entry point of kestrel.exe.
#include "shell/win32/app.h"
#include "shell/win32/ctl3d.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/main_window.h"
#include "shell/win32/startup.h"
#include "res/resource.h"
#include "settings/win32/registry.h"
#include <commctrl.h>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
    AppInstance = instance;
    PreviousInstance = previous != nullptr;
    if (!PreviousInstance && !RegisterMainClass(instance)) return 0;
    InitCommonControls();
    LoadCtl3d(instance);
    char programPath[MAX_PATH];
    GetModuleFileNameA(nullptr, programPath, sizeof programPath);
    DeriveHelpPath(programPath);
    InstallShellHost();
    LoadSettings();
    RepairLoadedSettings();
    if (!CreateMainWindow(show)) {
        ReleaseCtl3d(instance);
        return 0;
    }
    StartFromCommandLine(__argc, __argv);
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCEL));
    int code = RunMessageLoop(accelerators);
    ReleaseCtl3d(instance);
    return code;
}
