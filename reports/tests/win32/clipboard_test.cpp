// A report handed to the real clipboard, owned by a window of the test's own.
#include "engine/sort.h"
#include "engine/state.h"
#include "reports/tests/report_fixture.h"
#include "reports/win32/clipboard.h"
#include "testing/win32/clipboard_text.h"
#include <windows.h>

namespace {

class ClipboardTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        window = CreateWindowExA(0, "STATIC", "main", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        DestroyWindow(window);
        ReportTest::TearDown();
    }

    std::string Bytes(const std::string& text) { return text + std::string(1, '\0'); }
    HWND window = nullptr;
};

const char FullPathOfWork[] = R"(     Size        Gap      Ratio   File  Dir  DirName)" "\r\n"
    R"(          100       3,996   0.74%    1/   2  \.)" "\r\n"
    R"(        3,500       8,788  25.74%    3/   1  C:\WORK\DOCS)" "\r\n"
    R"(          500       3,596   3.68%    1/   0  C:\WORK\DOCS\OLD)" "\r\n"
    R"(       10,000       2,288  73.53%    3/   0  C:\WORK\SRC)" "\r\n"
    R"(       13,600      15,072 100.00%    7/   3  TOTAL)" "\r\n";

TEST_F(ClipboardTest, HandOverPutsExactlyTheReportAndItsTerminator) {
    SetDirs(WorkTree());
    SortFor(FullPathReport);
    ASSERT_EQ(HandOverReport(window, FullPathReport), 0);
    ClipboardText clip = ReadClipboard(window);
    ASSERT_TRUE(clip.present);
    EXPECT_EQ(clip.blockSize, std::strlen(FullPathOfWork) + 1);
    EXPECT_EQ(clip.bytes, Bytes(FullPathOfWork));
}

}  // namespace
