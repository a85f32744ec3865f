// The drive-information dialog with the drives of the test's Wine prefix.
#include "drive/win32/drive_dialog.h"
#include "drive/drive_rows.h"
#include "engine/host.h"
#include "engine/win32/win32_host.h"
#include "res/dialogs/driveinfo_ids.h"
#include "res/resource.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "shell/win32/screen_place.h"
#include "testing/win32/dialog_windows.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/pictures.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

// The list's rows as its paint code draws them, into a 24-bit DIB of the client
// area: no other window on the screen and no pending paint can change the picture.
std::vector<unsigned char> PrintedRows(HWND list) {
    RECT r;
    GetClientRect(list, &r);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = r.right;
    info.bmiHeader.biHeight = r.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(list, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_ERASEBKGND);
    GdiFlush();
    int stride = ((r.right * 3) + 3) & ~3;
    std::vector<unsigned char> pixels(static_cast<unsigned char*>(bits),
                                      static_cast<unsigned char*>(bits) + stride * r.bottom);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// Placed as the program places it; no message is expected of a dialog that has its memory.
const DialogOwner& Owner() {
    static const DialogOwner owner = {nullptr, GetModuleHandleA(nullptr), CenterDialog,
                                      [](int id, const char*) { ADD_FAILURE() << "message " << id; }, nullptr, nullptr};
    return owner;
}

class DriveDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallWin32Host();
        ApplyDefaults(&Settings);
        Settings.Xpos = 100;
        Settings.Ypos = 80;
        Settings.Width = 600;
        Settings.Height = 400;
    }
    // The letters of the listed rows, in list order.
    std::string Letters(HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_DRIVELIST);
        std::string letters;
        int n = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; ++i)
            letters += static_cast<char>('A' + SendMessageA(list, LB_GETITEMDATA, i, 0));
        return letters;
    }
};

TEST_F(DriveDialogTest, ListsThePresentDrivesInLetterOrderWithGauges) {
    std::string folder;
    ASSERT_TRUE(MapDrive('T', &folder));
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_DRIVEINFO), nullptr,
                                     DriveInfoDialogProc, reinterpret_cast<LPARAM>(&Owner()));
    ASSERT_NE(dialog, nullptr);
    std::string letters = Letters(dialog);
    // Every listed letter has a drive, every drive of the prefix is listed, in order.
    std::string expected;
    for (char c = 'A'; c <= 'Z'; ++c) {
        char root[4] = {c, ':', '\\', 0};
        if (GetDriveTypeA(root) > 1) expected += c;
    }
    EXPECT_EQ(letters, expected);
    for (char must : {'C', 'T', 'Z'}) EXPECT_NE(letters.find(must), std::string::npos) << must;

    // Centred on the remembered main-window rectangle.
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, 100 + 300 - (r.right - r.left) / 2);
    EXPECT_EQ(r.top, 80 + 200 - (r.bottom - r.top) / 2);

    // The picture for people to look at, after every pending paint has been done.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    SaveWindowPicture(dialog, "driveinfo.bmp");
    std::vector<unsigned char> pixels = PrintedRows(GetDlgItem(dialog, IDC_DRIVELIST));
    size_t green = 0, frame = 0;
    for (size_t i = 0; i + 2 < pixels.size(); i += 3) {
        if (pixels[i] == 0 && pixels[i + 1] == 255 && pixels[i + 2] == 0) ++green;
        if (pixels[i] == 0 && pixels[i + 1] == 125 && pixels[i + 2] == 0) ++frame;
    }
    EXPECT_GT(frame, 0u) << "no gauge frame drawn";
    EXPECT_GT(green, 0u) << "no gauge filled";
    DestroyWindow(dialog);
    RemoveDirectoryA(folder.c_str());
}

// The modal dialog: a helper thread finds it and presses a key or the button. It looks
// until the dialog has ended, however long the dialog takes to show.
void CloseWhenShown(int how, std::atomic<bool>* seen, std::atomic<bool>* ended) {
    HWND d = WaitUntilShown("ドライブ情報", *ended);
    if (!d) return;
    *seen = true;
    if (how == VK_ESCAPE) PostMessageA(GetDlgItem(d, IDC_DRIVELIST), WM_KEYDOWN, VK_ESCAPE, 0);
    else Press(d, IDOK);
}

TEST_F(DriveDialogTest, OkEndsWithZeroAndEscWithOne) {
    struct Case { int how; INT_PTR result; };
    for (Case c : {Case{IDOK, 0}, Case{VK_ESCAPE, 1}}) {
        std::atomic<bool> seen{false}, ended{false};
        std::thread helper(CloseWhenShown, c.how, &seen, &ended);
        INT_PTR result = ShowDriveInformation(Owner());
        ended = true;
        helper.join();
        EXPECT_TRUE(seen);
        EXPECT_EQ(result, c.result) << c.how;
    }
}

}  // namespace
