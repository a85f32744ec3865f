// Drives the real modal dialogs from a thread timer: each tick runs the next
// step of a script inside the dialog's own message loop.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>
#include "testing/win32/dialog_windows.h"
#include "testing/win32/pictures.h"
#include <functional>
#include <string>
#include <vector>

// A step returns true when done; false to be tried again at the next tick
// (waiting for a window to appear).
using DialogStep = std::function<bool()>;

struct DialogRun {
    INT_PTR result = -2;
    bool finished = false;   // every step ran before the dialog ended
};

namespace dialog_driver {

struct Script {
    std::vector<DialogStep> steps;
    size_t next = 0;
    DWORD stepBegun = 0;   // when the current step was first tried
    bool running = false;
};

inline Script*& Current() {
    static Script* s = nullptr;
    return s;
}

// Ends whatever dialogs are still open, so a broken script cannot hang the test.
inline void CloseEverything() {
    for (int i = 0; i < 5; ++i) {
        HWND window = FindDialog(nullptr);
        if (!window) return;
        EndDialog(window, -99);
        ShowWindow(window, SW_HIDE);
    }
}

inline void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    Script* s = Current();
    if (!s || s->running) return;
    s->running = true;
    if (s->next < s->steps.size() && s->steps[s->next]()) {
        ++s->next;
        s->stepBegun = GetTickCount();
    } else if (GetTickCount() - s->stepBegun > 30000) {   // generous: windows come late under load
        ADD_FAILURE() << "dialog step " << s->next << " never completed";
        s->next = s->steps.size() + 1;
        CloseEverything();
    }
    s->running = false;
}

}  // namespace dialog_driver

// Runs open (which shows a modal dialog) while the steps act on it.
inline DialogRun RunDialog(const std::function<INT_PTR()>& open, std::vector<DialogStep> steps) {
    dialog_driver::Script script;
    script.steps = std::move(steps);
    script.stepBegun = GetTickCount();
    dialog_driver::Current() = &script;
    UINT_PTR timer = SetTimer(nullptr, 0, 30, dialog_driver::Tick);
    DialogRun run;
    run.result = open();
    KillTimer(nullptr, timer);
    dialog_driver::Current() = nullptr;
    run.finished = script.next == script.steps.size();
    return run;
}
