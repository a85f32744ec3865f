// Directories deeper than MAX_PATH characters are walked on the real platform,
// whose narrow listing calls stop there.
#include "engine/state.h"
#include "testing/scan_setup.h"
#include "engine/tables.h"
#include "engine/walk.h"
#include "testing/win32/real_scan.h"
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::vector<std::string> errors;
void RecordError(uint32_t error, const char* text) {
    if (error != 0 && error != ERROR_NO_MORE_FILES) errors.push_back(std::to_string(error) + " " + text);
}
const RunObserver recording = {[](const char*) {}, RecordError, [] {}};

std::wstring Wide(const std::string& path) {
    int n = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    std::wstring w(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, &w[0], n);
    w.resize(static_cast<size_t>(n) - 1);
    return L"\\\\?\\" + w;
}

TEST(Win32LongPaths, DirectoriesPastMaxPathAreWalkedAndTheirFilesCounted) {
    ASSERT_EQ(ReadyRealScan(), 0);
    errors.clear();
    std::string root = MakeTempDirectory("long");
    ASSERT_FALSE(root.empty());

    // 30 levels of 13 characters: about 400 characters below the root; the last
    // levels hold a double-byte name whose trail byte is a backslash (表).
    std::string path = root;
    std::vector<std::string> levels;
    for (int i = 0; i < 30; ++i) {
        path += (i < 28 ? "directory_" + std::to_string(10 + i) : std::string("\x95\x5C") + std::to_string(i)) + "\\";
        ASSERT_TRUE(CreateDirectoryW(Wide(path).c_str(), nullptr)) << path;
        levels.push_back(path);
    }
    ASSERT_GT(path.size(), static_cast<size_t>(MAX_PATH));
    std::wstring file = Wide(path + "deep.txt");
    HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, "12345", 5, &written, nullptr));
    CloseHandle(h);

    WalkWithSettings({Fs, &recording}, root.c_str(), 0, ScanDepthLimit);
    EXPECT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(DirTab.count, 31u);                // every level and the root
    EXPECT_EQ(std::string(DirTab.rows[1].name), levels.back());
    EXPECT_EQ(DirTab.rows[1].filesOwn, 1u);
    EXPECT_EQ(DirTab.rows[1].sizeOwn, 5u);
    EXPECT_EQ(DirTab.rows[1].depth, 30);
    DestroyTables(&DirTab, &ExtTab);
}

}  // namespace
