#include "shell/win32/toolbar.h"
#include "shell/win32/app.h"
#include "res/resource.h"
#include <commctrl.h>

namespace {

// image, command, style; separators have no image and no command.
const struct {
    int image;
    int command;
    BYTE style;
} Entries[] = {
    {0, 0, TBSTYLE_SEP},
    {0, CMD_SPECIFYDIR, TBSTYLE_BUTTON},
    {1, CMD_DIRUP, TBSTYLE_BUTTON},
    {2, CMD_DELETEDIR, TBSTYLE_BUTTON},
    {3, CMD_COMPRESSDIR, TBSTYLE_BUTTON},
    {4, CMD_LAUNCHFILER, TBSTYLE_BUTTON},
    {5, CMD_DRIVEINFO, TBSTYLE_BUTTON},
    {6, CMD_ABORT, TBSTYLE_BUTTON},
    {0, 0, TBSTYLE_SEP},
    {9, CMD_DIRMODE, TBSTYLE_CHECKGROUP},
    {10, CMD_EXTMODE, TBSTYLE_CHECKGROUP},
    {0, 0, TBSTYLE_SEP},
    {7, CMD_ASCENDING, TBSTYLE_CHECKGROUP},
    {8, CMD_DESCENDING, TBSTYLE_CHECKGROUP},
    {0, 0, TBSTYLE_SEP},
    {11, CMD_KEYNAME, TBSTYLE_CHECKGROUP},
    {12, CMD_KEYSIZE, TBSTYLE_CHECKGROUP},
    {13, CMD_KEYGAP, TBSTYLE_CHECKGROUP},
    {0, 0, TBSTYLE_SEP},
    {14, CMD_SHOWCHANGE, TBSTYLE_CHECK},
};
const int EntryCount = sizeof Entries / sizeof Entries[0];

}  // namespace

HWND CreateMainToolbar(HWND owner) {
    TBBUTTON buttons[EntryCount] = {};
    for (int i = 0; i < EntryCount; ++i) {
        buttons[i].iBitmap = Entries[i].image;
        buttons[i].idCommand = Entries[i].command;
        buttons[i].fsState = TBSTATE_ENABLED;
        buttons[i].fsStyle = Entries[i].style;
    }
    return CreateToolbarEx(owner, WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_TOOLTIPS, IDC_TOOLBAR,
                           EntryCount, AppInstance, IDB_BUTTONS, buttons, EntryCount, 0, 0, 16, 16,
                           sizeof(TBBUTTON));
}
