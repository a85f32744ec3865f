// Commands on a listed directory that was removed from the disk after the scan.
#include "shell/tests/win32/shell_fixture.h"
#include "shell/win32/command_actions.h"
#include <gtest/gtest.h>

namespace {

// The form ShowStringMessage gives a message with a detail: the string-table text, two blanks,
// then the detail, here the row's path.
std::string RemovedRowMessage(const std::string& path) { return "指定のファイルが存在しません  " + path; }

TEST(VanishedRows, DeleteAndCompressOfARemovedDirectoryTellTheUserAndKeepTheList) {
    const struct {
        const char* label;
        void (*command)();
    } cases[] = {{"delete", OnDeleteDirectory}, {"compress", OnCompressDirectory}};
    for (const auto& c : cases) {
        std::string base = FixtureRoot((std::string("Vanished_") + c.label).c_str());
        MakeTree(base, {"Gone\\a.txt 300", "Kept\\b.txt 200", "root.txt 10"});
        OpenMainWindow();
        ASSERT_EQ(ScanPath(base), 0) << c.label;
        // The file goes first, since RemoveDirectoryA removes only an empty directory. The scan is
        // already done, so the row "Gone" stays listed and can still be selected.
        DeleteFileA((base + "Gone\\a.txt").c_str());
        RemoveDirectoryA((base + "Gone").c_str());
        ASSERT_TRUE(SelectListedRow("Gone")) << c.label;
        std::vector<std::string> before = ListedNames();
        std::vector<std::string> shown;
        {
            MessageBoxCatcher catcher;
            c.command();
            shown = catcher.texts;
        }
        // Exactly one box: SelectedDirectory reports the missing directory and returns null, so
        // compress skips TextHoldsPath, which could show a second.
        ASSERT_EQ(shown.size(), 1u) << c.label;
        EXPECT_NE(shown[0].find(RemovedRowMessage(base + "Gone")), std::string::npos) << c.label << ": " << shown[0];
        EXPECT_EQ(ListedNames(), before) << c.label;
        // Compress grays its own button while it runs; a refused row must bring it back too.
        EXPECT_TRUE(ButtonEnabled(CMD_COMPRESSDIR)) << c.label;
        CloseMainWindow();
    }
}

}  // namespace
