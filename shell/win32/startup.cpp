#include "shell/win32/startup.h"
#include "shell/win32/app.h"
#include "shell/win32/command_state.h"
#include "shell/win32/levels.h"
#include "shell/win32/main_window.h"
#include "shell/win32/screen_place.h"
#include "shell/listing.h"
#include "shell/start_args.h"
#include "engine/cp932.h"
#include "engine/path932.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include "res/resource.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include <commctrl.h>
#include <cstring>

namespace {

int32_t DefaultOf(const char* name) {
    const DwordSetting* setting = FindDwordSetting(name);
    return setting ? setting->byDefault : 0;
}

// A list font no font dialog offers (rows thousands of pixels high, turned text, a weight
// beyond the scale) leaves the list unreadable; such a font gives way to the default one.
bool UsableListFont(const LogFont& font) {
    const int32_t largest = 200;
    return font.lfHeight >= -largest && font.lfHeight <= largest && font.lfWidth >= 0 &&
           font.lfWidth <= largest && font.lfEscapement == 0 && font.lfOrientation == 0 &&
           font.lfWeight >= 0 && font.lfWeight <= 1000;
}


}  // namespace

const char GuideFileName[] = "kestrel.html";

void DeriveHelpPath(const char* programPath) {
    lstrcpynA(HelpPath, programPath, sizeof HelpPath - 4);
    // Only a dot of the file name counts; one in a directory name is not an extension.
    char* dot = FindLastChar932(LastComponent932(HelpPath), '.');
    if (dot) *dot = '\0';
    lstrcatA(HelpPath, ".hlp");

    char folder[sizeof GuidePath];
    lstrcpynA(folder, programPath, sizeof folder);
    *LastComponent932(folder) = '\0';
    // A folder too long for the name leaves no guide: the help command then says so.
    if (!JoinPath932(GuidePath, sizeof GuidePath, folder, GuideFileName)) GuidePath[0] = '\0';
}

void RepairLoadedSettings() {
    if (!IsUserSortCode(Settings.Sort)) Settings.Sort = DefaultOf("Sort");
    if (Settings.DspExt != DirectoryMode && Settings.DspExt != ExtensionMode) Settings.DspExt = DefaultOf("DspExt");
    // Any other unit is a state of its own (the size cells stay empty), kept as stored.
    if (!UsableListFont(Settings.Font)) Settings.Font = DefaultFont;
    int maxWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN), maxHeight = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    if (Settings.Width < 100 || Settings.Height < 60 || Settings.Width > 4 * maxWidth ||
        Settings.Height > 4 * maxHeight) {
        Settings.Width = DefaultOf("Width");
        Settings.Height = DefaultOf("Height");
    }
    // A window with a mere corner on a screen cannot be dragged back by its title bar.
    if (!TitleBarReachable(Settings.Xpos, Settings.Ypos, Settings.Width)) {
        Settings.Xpos = DefaultOf("Xpos");
        Settings.Ypos = DefaultOf("Ypos");
    }
}

HWND CreateMainWindow(int show) {
    int x = PreviousInstance ? CW_USEDEFAULT : Settings.Xpos;
    int y = PreviousInstance ? CW_USEDEFAULT : Settings.Ypos;
    HWND window = CreateWindowExA(0, MainClassName, "Kestrel", WS_OVERLAPPEDWINDOW, x, y, Settings.Width,
                                  Settings.Height, nullptr, nullptr, AppInstance, nullptr);
    if (!window) return nullptr;
    ShowWindow(window, show);
    UpdateWindow(window);
    return window;
}

void StartFromCommandLine(const std::vector<TrueText>& args) {
    StartArguments parsed;
    ParseStartArguments(args, &parsed);
    if (parsed.driveRatio) Settings.DRVFlag = 0;
    if (parsed.flash) Settings.Flash = 0;
    if (parsed.iconise) Settings.Icon = 0;
    if (!parsed.hasDirectory) return;
    uint32_t attributes = 0;
    if (!TrueAttributes(parsed.directory, &attributes)) {
        // Starting empty without a word would leave the user guessing why nothing was scanned.
        ShowStringMessage(MSG_NOFILE, parsed.text);
        return;
    }
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) return;   // a file: ignored, it does exist
    Settings.DspExt = parsed.extensionMode ? ExtensionMode : DirectoryMode;
    UpdateToolbarChecks();
    char path[PathBufferSize];
    lstrcpyA(path, parsed.text);
    if (!AppendBackslash932(path, sizeof path)) return;   // no room for the backslash: not a usable path
    TrueText truePath = parsed.directory;
    AppendTrueBackslash(&truePath);
    // The start-up path becomes the current directory only once it is scanned; the
    // scan asks the platform by the spelling given and shows it upper-cased.
    if (StartScanOf(path, truePath) != 0) return;
    if (!ListedAtDriveRoot()) AllowUp(true);
}

int RunMessageLoop(HACCEL accelerators) {
    MSG message;
    for (;;) {
        if (QuitPending) {
            QuitPending = false;
            PostQuitMessage(0);
        }
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) break;
        if (MainWindow && TranslateAcceleratorA(MainWindow, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    // A quit posted from outside leaves the window standing: destroy it, so the settings are saved.
    if (MainWindow && IsWindow(MainWindow)) DestroyWindow(MainWindow);
    return static_cast<int>(message.wParam);
}
