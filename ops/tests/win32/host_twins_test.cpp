// Two Linux directories that Wine lists under one wide name: one named by bytes that are
// no UTF-8 (\xff\xfe), listed as U+FFFD U+FFFD, beside one truly so named. The name
// reaches the second only; the scan and the deletion tell them apart by file id.
#include "ops/win32/delete_tree_win32.h"
#include "engine/file_system.h"
#include "ops/win32/link_removal.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "testing/scan_setup.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/quiet_deletion.h"
#include "testing/win32/recording_host.h"
#include "engine/win32/wine_linux.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cstring>
#include <functional>
#include <string>

namespace {

bool Yes(const char*, const char*) { return true; }

// What a read-only question does before its yes.
std::function<void()> whileAsked;
bool YesAfterChange(const char*, const char* caption) {
    if (std::string(caption) == "READ ONLY" && whileAsked) {
        whileAsked();
        whileAsked = nullptr;
    }
    return true;
}

// The names on the Linux side, as the shell's printf writes them.
const char TwinName[] = "$(printf '\\377\\376')";
const char ValidName[] = "$(printf '\\357\\277\\275\\357\\277\\275')";

class HostTwins : public ::testing::Test {
protected:
    void SetUp() override {
        if (!RunningUnderWine()) GTEST_SKIP() << "Linux names need Wine";
        InstallRecordingHost(&recorded);
        ApplyDefaults(&Settings);
        ops = QuietDeletionOps(Yes);
        AbortFlag = false;
        QuitPending = false;
        ScanDriveClusterSize = 4096;
        ASSERT_EQ(CreateTables(&DirTab, &ExtTab), 0);
        dir = MakeSharedTempDirectory("twins", &unixDir);
        ASSERT_FALSE(dir.empty());
        std::string tree = unixDir + "TREE/";
        ASSERT_EQ(0, OnLinux("mkdir -p " + tree + TwinName + " " + tree + ValidName + " && printf abc > " + tree +
                             ValidName + "/valid.txt && printf 12345 > " + tree + TwinName + "/hidden.txt"));
        SetScanRoot(dir.c_str(), ScanRootTruePath);
        SetCurrentPath(dir.c_str(), CurrentTruePath);
    }
    void TearDown() override {
        if (dir.empty()) return;
        DestroyTables(&DirTab, &ExtTab);
        RemoveHostTree(dir);
    }
    int OnLinux(const std::string& script) { return RunOnLinux(dir, unixDir, "cd " + unixDir + " && " + script); }
    bool Logged(DWORD error, const std::string& text) {
        for (const auto& line : recorded.log)
            if (line.first == error && line.second == text) return true;
        return false;
    }

    HostRecord recorded;
    DeleteOps ops;
    std::string dir, unixDir;
};

TEST_F(HostTwins, TheScanCountsTheOneItReachesAndMarksTheOther) {
    WalkWithSettings(RecordingRun(), (dir + "TREE\\").c_str(), 0, 100);
    int marked = 0, counted = 0;
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const DirRecord& row = DirTab.rows[i];
        if (row.depth != 1) continue;
        EXPECT_EQ(std::string(row.name), dir + "TREE\\??\\");
        if (DirRowUnreachable(&DirTab, &row)) {
            ++marked;
            EXPECT_EQ(row.sizeOwn, 0u);
        } else {
            ++counted;
            EXPECT_EQ(row.sizeOwn, 3u);
        }
    }
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(counted, 1);
    EXPECT_TRUE(Logged(ERROR_NO_UNICODE_TRANSLATION, dir + "TREE\\??\\*.*"));
}

// The deletion takes the one its name reaches and leaves the other, saying why.
TEST_F(HostTwins, TheDeletionTakesTheOneItReachesAndLeavesTheOther) {
    EXPECT_EQ(DeleteTree(RecordingRun(), ops, (dir + "TREE").c_str(), ScanRoot, 1), 0);
    EXPECT_EQ(0, OnLinux(std::string("test -f TREE/") + TwinName + "/hidden.txt && ! test -e TREE/" + ValidName));
    EXPECT_TRUE(Logged(ERROR_NO_UNICODE_TRANSLATION, dir + "TREE\\??"));
    EXPECT_TRUE(Logged(ERROR_DIR_NOT_EMPTY, dir + "TREE"));
    // The one that went is not taken to be still there once the other alone has its name.
    EXPECT_FALSE(Logged(ERROR_FILE_INVALID, dir + "TREE\\??"));
    for (const auto& line : recorded.log) EXPECT_NE(line.first, static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << line.second;
}

// A name listed with U+FFFD that the listing shows for no other entry is found by its
// Linux bytes and deleted, a directory with what it holds; two listed alike cannot be
// told apart by the name and stay, and a link so found stays too.
TEST_F(HostTwins, ANameListedForOneEntryAloneIsDeleted) {
    ASSERT_EQ(0, OnLinux("cd TREE && mkdir a$(printf '\\377') && printf 12 > a$(printf '\\377')/inside.txt && "
                         "printf 123 > b$(printf '\\376') && mkdir c$(printf '\\375') c$(printf '\\374') && "
                         "mkdir -p d$(printf '\\373')/inner && printf 1 > d$(printf '\\373')/inner/x.txt && "
                         "printf outside > ../outside.txt && ln -s ../outside.txt e$(printf '\\372')"));
    // Chosen itself, as its row gives it.
    std::u16string chosen = std::u16string(dir.begin(), dir.end()) + u"TREE\\d\uFFFD";
    EXPECT_EQ(DeleteTree(RecordingRun(), ops, (dir + "TREE\\d?").c_str(), TrueText(chosen.begin(), chosen.end()),
                         ScanRoot, 1),
              0);
    EXPECT_EQ(0, OnLinux("! test -e TREE/d$(printf '\\373')"));
    EXPECT_EQ(DeleteTree(RecordingRun(), ops, (dir + "TREE").c_str(), ScanRoot, 1), 0);
    EXPECT_EQ(0, OnLinux("cd TREE && ! test -e a$(printf '\\377') && ! test -e b$(printf '\\376') && "
                         "test -d c$(printf '\\375') && test -d c$(printf '\\374')"));
    // A link found by such bytes alone stays: it is removed only by its name's own.
    EXPECT_EQ(0, OnLinux("test -L TREE/e$(printf '\\372') && test \"$(cat outside.txt)\" = outside"));
    EXPECT_TRUE(Logged(ERROR_NO_UNICODE_TRANSLATION, dir + "TREE\\e?"));
    EXPECT_TRUE(Logged(ERROR_NO_UNICODE_TRANSLATION, dir + "TREE\\c?"));
    for (const auto& line : recorded.log) {
        EXPECT_NE(line.second.compare(0, dir.size() + 6, dir + "TREE\\a?"), 0) << line.first << " " << line.second;
        EXPECT_NE(line.second, dir + "TREE\\b?") << line.first;
    }
}

// A name that is no UTF-8 changed while the read-only question waits, after its check:
// the removal looks only where the check found the entry. An entry put under a lone
// name's bytes since stays and is named; the twin's name of a file whose other name was
// removed meanwhile stays with its own line, as the listing said it would.
TEST_F(HostTwins, AfterTheCheckTheRemovalLooksOnlyWhereTheCheckFoundTheEntry) {
    const std::string lone = "ro$(printf '\\377')";
    const struct {
        const char* what;
        std::string arrange, change, after;
        DWORD error;
        std::string text;
    } cases[] = {
        {"a lone name's entry replaced", "printf ro > " + lone + " && chmod 444 " + lone,
         "mv " + lone + " ../aside.txt && printf new > " + lone,
         "test \"$(cat " + lone + ")\" = new && test \"$(cat ../aside.txt)\" = ro", ERROR_FILE_INVALID, "TREE\\ro?"},
        {"a twin's name of a file whose other name went",
         std::string("printf twin > t") + ValidName + " && chmod 444 t" + ValidName + " && ln t" + ValidName + " t" + TwinName,
         std::string("rm -f t") + ValidName, std::string("test \"$(cat t") + TwinName + ")\" = twin",
         ERROR_NO_UNICODE_TRANSLATION, "TREE\\t??"},
    };
    Settings.AllDelFlag = 1;
    ops.Confirm = YesAfterChange;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        recorded.log.clear();
        ASSERT_EQ(0, OnLinux("mkdir -p TREE && cd TREE && " + c.arrange));
        bool changed = false;
        whileAsked = [&] { changed = OnLinux("cd TREE && " + c.change) == 0; };
        EXPECT_EQ(DeleteTree(RecordingRun(), ops, (dir + "TREE").c_str(), ScanRoot, 1), 0);
        EXPECT_TRUE(changed);
        EXPECT_EQ(0, OnLinux("cd TREE && " + c.after));
        EXPECT_TRUE(Logged(c.error, dir + c.text));
        ASSERT_EQ(0, OnLinux("rm -rf TREE aside.txt"));
    }
}

// The Linux side's removal looks for the entry only the way its check found it: by the
// bytes of a lone name that is no UTF-8, where another entry stands now; by the UTF-8
// form of a name listed for two, whose twin's bytes hold the same file once that form went.
TEST_F(HostTwins, TheRemovalLooksOnlyWhereTheCheckFoundTheEntry) {
    ASSERT_EQ(0, OnLinux(std::string("cd TREE && printf ro > ro$(printf '\\377') && printf twin > t") + ValidName +
                         " && ln t" + ValidName + " t" + TwinName));
    TrueText treePath;
    ASSERT_TRUE(Fs->ToTrue((dir + "TREE").c_str(), &treePath));
    FsNode* tree = nullptr;
    ASSERT_EQ(Fs->Open(nullptr, treePath.c_str(), FsList, &tree), 0u);
    const struct {
        const char16_t* name;
        bool listedAlone, byBytes;
        std::string change, after;
        uint32_t removal;
    } cases[] = {
        {u"ro\uFFFD", true, true, "mv ro$(printf '\\377') ../aside.txt && printf new > ro$(printf '\\377')",
         "test \"$(cat ro$(printf '\\377'))\" = new", ERROR_FILE_INVALID},
        {u"t\uFFFD\uFFFD", false, false, std::string("rm t") + ValidName, std::string("test -f t") + TwinName, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        uint64_t identity = 0;
        bool byBytes = !c.byBytes;
        uint32_t error = 0;
        ASSERT_EQ(CheckLink(tree, c.name, FILE_ATTRIBUTE_ARCHIVE, c.listedAlone, &identity, &byBytes, &error), PlainEntry);
        EXPECT_EQ(byBytes, c.byBytes);
        ASSERT_EQ(0, OnLinux("cd TREE && " + c.change));
        FsInfo checked = {};
        checked.fileIndex = identity;
        EXPECT_EQ(EnsureGoneUnderWine(tree, c.name, byBytes, checked), c.removal);
        EXPECT_EQ(0, OnLinux("cd TREE && " + c.after));
    }
    Fs->Close(tree);
}

// Wine opens a lone name that is no UTF-8 only through a search without case, in the
// directory's own order, while it lists names in an order of its own: the open of one
// such name may reach another, listed after it. The deletion asks the handle what it
// reached, so the check for holders is never made on the entry beside the one removed.
TEST_F(HostTwins, ALoneNameHeldOpenStaysWhereItsOpenReachesAnother) {
    // Names alike but for case, the held one listed first; letters are tried until the
    // directory's own order puts the other first.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        const char upper = static_cast<char>(letter - 'a' + 'A');
        const std::string held = std::string(1, upper) + "$(printf '\\376')";
        const std::string other = std::string(1, letter) + "$(printf '\\377')";
        ASSERT_EQ(0, OnLinux("rm -rf TREE && mkdir TREE && printf held > TREE/" + held));
        // Opened while it is the only match, as another program would hold it.
        std::wstring wide = std::wstring(dir.begin(), dir.end()) + L"TREE\\" + static_cast<wchar_t>(upper) + L"\uFFFD";
        HANDLE holder = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        ASSERT_EQ(0, OnLinux("printf other > TREE/" + other));
        if (OnLinux("test \"$(ls -U TREE | head -1)\" = " + other) != 0) {
            CloseHandle(holder);
            continue;
        }
        recorded.log.clear();
        EXPECT_EQ(DeleteTree(RecordingRun(), ops, (dir + "TREE").c_str(), ScanRoot, 1), 0);
        CloseHandle(holder);
        EXPECT_EQ(0, OnLinux("test \"$(cat TREE/" + held + ")\" = held"));
        EXPECT_TRUE(Logged(ERROR_FILE_INVALID, dir + "TREE\\" + upper + "?"));
        EXPECT_TRUE(Logged(ERROR_DIR_NOT_EMPTY, dir + "TREE"));
        return;
    }
    GTEST_SKIP() << "no letter put the other name first in this file system's order";
}

}  // namespace
