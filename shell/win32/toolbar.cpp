/*
 * Builds the toolbar from the command table: entries without a button are skipped, the rest become
 * TBBUTTON records in table order, and the common controls library makes the window from the
 * finished array.
 */
#include "shell/win32/toolbar.h"
#include "shell/win32/app.h"
#include "res/resource.h"
#include <commctrl.h>
#include <vector>

namespace {

BYTE StyleOf(ButtonKind kind) {
    switch (kind) {
    case ToggleButton: return TBSTYLE_CHECK;
    case GroupedToggleButton: return TBSTYLE_CHECKGROUP;
    default: return TBSTYLE_BUTTON;
    }
}

void Add(std::vector<TBBUTTON>* buttons, int image, int command, BYTE style) {
    TBBUTTON button = {};
    button.iBitmap = image;
    button.idCommand = command;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = style;
    buttons->push_back(button);
}

}  // namespace

HWND CreateMainToolbar(HWND owner, const CommandEntry* commands, size_t count) {
    std::vector<TBBUTTON> buttons;
    for (size_t i = 0; i < count; ++i) {
        const ToolbarButton& b = commands[i].button;
        if (b.kind == NoButton) continue;
        // A separator is an element of its own, so the array can be longer than the count of
        // commands with buttons; n is taken from the array for that reason.
        if (b.groupStart) Add(&buttons, 0, 0, TBSTYLE_SEP);
        Add(&buttons, b.image, commands[i].id, StyleOf(b.kind));
    }
    const int n = static_cast<int>(buttons.size());
    return CreateToolbarEx(owner, WS_CHILD | WS_VISIBLE | WS_BORDER | TBSTYLE_TOOLTIPS, IDC_TOOLBAR, n,
                           AppInstance, IDB_BUTTONS, buttons.data(), n, 0, 0, 16, 16, sizeof(TBBUTTON));
}
