// The deletion's question as the main window asks it.
#include "shell/win32/deletion.h"
#include "testing/win32/dialog_windows.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <string>
#include <thread>

namespace {

// The real question box: a helper thread finds it by caption and presses the answer.
struct BoxPress {
    std::string caption;
    int button;
    std::atomic<bool> seen{false};
    std::atomic<bool> stop{false};
    std::string text;
};

void PressWhenShown(BoxPress* press) {
    HWND box = WaitUntilShown(press->caption.c_str(), press->stop);
    if (!box) return;
    press->text = MessageBoxText(box);
    press->seen = true;
    Press(box, press->button);
}

TEST(DeleteQuestion, TheBoxCountsOnlyYes) {
    struct Case { int button; bool yes; };
    for (Case c : {Case{IDYES, true}, Case{IDNO, false}}) {
        BoxPress press;
        press.caption = "ディレクトリ削除";
        press.button = c.button;
        std::thread helper(PressWhenShown, &press);
        std::string question = "'C:\\WORK' を削除しますか";
        bool answer = WindowDeletion().Confirm(question.c_str(), press.caption.c_str());
        press.stop = true;
        helper.join();
        EXPECT_TRUE(press.seen);
        EXPECT_EQ(answer, c.yes);
        EXPECT_EQ(press.text, question);
    }
}

}  // namespace
