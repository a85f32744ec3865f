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
    int defaultButton = 0;
};

void PressWhenShown(BoxPress* press) {
    HWND box = WaitUntilShown(press->caption.c_str(), press->stop);
    if (!box) return;
    press->text = MessageBoxText(box);
    press->defaultButton = DefaultButtonOf(box);
    press->seen = true;
    Press(box, press->button);
}

// The deletion's question shows what the scan counted below it and defaults to no; the
// read-only question stays as it was.
TEST(DeleteQuestion, TheBoxCountsOnlyYesAndDefaultsToNo) {
    struct Case {
        const char* caption;
        const char* question;
        int button;
        bool yes;
        std::string shown;
        int defaultButton;
    } cases[] = {
        {"ディレクトリ削除", "'C:\\WORK' を削除しますか", IDYES, true,
         "'C:\\WORK' を削除しますか\n\n1,234,567 バイト  ファイル 89  サブディレクトリ 3", IDNO},
        {"ディレクトリ削除", "'C:\\WORK' を削除しますか", IDNO, false,
         "'C:\\WORK' を削除しますか\n\n1,234,567 バイト  ファイル 89  サブディレクトリ 3", IDNO},
        {"READ ONLY", "'C:\\WORK\\a.txt' のファイルは読み出し専用ですが削除しますか", IDYES, true,
         "'C:\\WORK\\a.txt' のファイルは読み出し専用ですが削除しますか", IDYES},
    };
    for (const Case& c : cases) {
        BoxPress press;
        press.caption = c.caption;
        press.button = c.button;
        std::thread helper(PressWhenShown, &press);
        bool answer = WindowDeletion({1234567, 89, 3}).Confirm(c.question, c.caption);
        press.stop = true;
        helper.join();
        EXPECT_TRUE(press.seen);
        EXPECT_EQ(answer, c.yes);
        EXPECT_EQ(press.text, c.shown);
        EXPECT_EQ(press.defaultButton, c.defaultButton) << c.caption;
    }
}

// Agreed to already, in the offer where the Recycle Bin would not take the directory:
// the deletion's question is not asked again, a later read-only one is.
TEST(DeleteQuestion, AQuestionAnsweredAlreadyIsNotAskedAgain) {
    DeleteOps ops = WindowDeletion({1, 1, 0}, true);
    EXPECT_TRUE(ops.Confirm("'C:\\WORK' を削除しますか", "ディレクトリ削除"));
    BoxPress press;
    press.caption = "ディレクトリ削除";
    press.button = IDNO;
    std::thread helper(PressWhenShown, &press);
    EXPECT_FALSE(ops.Confirm("'C:\\WORK' を削除しますか", "ディレクトリ削除"));
    press.stop = true;
    helper.join();
    EXPECT_TRUE(press.seen);
}

}  // namespace
