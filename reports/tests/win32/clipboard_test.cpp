// A report handed to the real clipboard, owned by a window of the test's own.
#include "engine/sort.h"
#include "engine/state.h"
#include "reports/tests/report_fixture.h"
#include "reports/win32/clipboard.h"
#include "testing/win32/clipboard_text.h"
#include <windows.h>

namespace {

// The fixture gives HandOverReport a real window to own the clipboard.
class ClipboardTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        // STATIC is a system window class, so nothing has to be registered; without WS_VISIBLE the
        // window stays hidden.
        window = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window);
        ReportTest::TearDown();
    }

    HWND window = nullptr;
};

TEST_F(ClipboardTest, HandOverPutsExactlyTheReportAndItsTerminator) {
    SetDirs(WorkTree());
    SortFor(FullPathReport);
    ASSERT_EQ(HandOverReport(window, FullPathReport), 0);
    ClipboardText clip = ReadClipboard(window);
    // HandOverReport also returns 0 when the report is empty, so its result alone does not prove
    // that anything was copied.
    ASSERT_TRUE(clip.present);
    // The extra byte is the terminating zero.
    EXPECT_EQ(clip.blockSize, WorkFullPathReport().size() + 1);
    EXPECT_EQ(clip.bytes, ClipboardBlock(WorkFullPathReport()));
}

}  // namespace
