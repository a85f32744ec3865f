// Deleting real trees under a temporary folder, with real Linux symbolic links
// when the test runs under Wine.
#include "ops/win32/delete_tree_win32.h"
#include "testing/scan_setup.h"
#include "shell/listing.h"
#include "ops/win32/link_removal.h"
#include "engine/scan.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "testing/win32/dialog_windows.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/recording_host.h"
#include "testing/win32/test_files.h"
#include "testing/win32/true_tree.h"
#include "view/list_contents.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// The callbacks below are the only writers of these three fields. Answer takes from answers and
// appends to questions, while Collect and Reset keep listed in step with the list. The fixture
// owns one object per test, so nothing carries over to the next.
struct Recorded : HostRecord {
    std::deque<bool> answers;
    std::vector<std::string> questions;
    std::vector<int32_t> listed;
};
// The callbacks get no pointer to the test, so they reach its record through this global. It
// points into the fixture and is valid only between SetUp and the end of that test.
Recorded* rec;

bool Answer(const char* text, const char* caption) {
    rec->questions.push_back(std::string(caption) + "|" + text);
    if (rec->answers.empty()) return true;
    bool yes = rec->answers.front();
    rec->answers.pop_front();
    return yes;
}
void NoState(bool) {}
void ScanOnly(const char* root) {
    ShowTopOf(root);
    char path[PathBufferSize];
    std::strcpy(path, CurrentPath);
    ScanWithSettings(RecordingRun(), path);
    SetCurrentPath(path, CurrentTruePath);
}
void Collect(void*, int32_t row) { rec->listed.push_back(row); }
void Reset(void*) { rec->listed.clear(); }
void ListOnly(const char*) {
    ListBoxOps list = {nullptr, Collect, Reset};
    FillTopLevel(&list);
}
void NoDrive(const char*) {}

class DeleteTreeOnDisk : public ::testing::Test {
protected:
    void SetUp() override {
        rec = &recorded;
        InstallRecordingHost(&recorded);
        ApplyDefaults(&Settings);
        ops = Win32DeleteOps();
        ops.Confirm = Answer;
        ops.SetCommandState = NoState;
        ops.Rescan = ScanOnly;
        ops.ShowTopLevel = ListOnly;
        ops.ShowDriveStatus = NoDrive;
        ASSERT_EQ(CreateTables(&DirTab, &ExtTab), 0);
        ScanDriveClusterSize = 4096;
        ScanDriveCapacity = 1ull << 32;
        AbortFlag = false;
        QuitPending = false;

        char temp[MAX_PATH];
        ASSERT_GT(GetTempPathA(sizeof temp, temp), 0u);
        char unique[MAX_PATH];
        ASSERT_NE(GetTempFileNameA(temp, "kdt", 0, unique), 0u);
        DeleteFileA(unique);
        root = unique;
        ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
        root += "\\";
        // Everything the deletion may touch lives under root\TREE.
        Dir("TREE");
        File("TREE\\a.txt", "a");
        Dir("TREE\\SUB");
        File("TREE\\SUB\\b.txt", "bb");
        Dir("TREE\\SUB\\DEEPER");
        File("TREE\\SUB\\DEEPER\\c.txt", "ccc");
        // Outside the tree: must survive every deletion.
        Dir("OUTSIDE");
        File("OUTSIDE\\keep.txt", "keep");
        Dir("OUTSIDE\\INNER");
        File("OUTSIDE\\INNER\\deep.txt", "deep");
        Dir("EMPTYTARGET");
        File("target.txt", "target");
        SetScanRoot(root.c_str(), ScanRootTruePath);
        SetCurrentPath(root.c_str(), CurrentTruePath);
    }
    void TearDown() override {
        AbortFlag = false;
        DestroyTables(&DirTab, &ExtTab);
        // The fixture's own clean-up: links first (as links), then plain entries.
        CleanUp(root);
    }

    void CleanUp(const std::string& dir) {
        if (!RemoveHostTree(dir)) RemoveTestTree(dir);
    }

    void Dir(const std::string& rel) { ASSERT_TRUE(CreateDirectoryA((root + rel).c_str(), nullptr)) << rel; }
    void File(const std::string& rel, const std::string& content) { WriteTestFile(root + rel, content); }
    // A Linux symbolic link rel -> target (relative to root).
    void Link(const std::string& rel, const std::string& target) {
        if (!RunningUnderWine()) GTEST_SKIP() << "real Linux links need Wine";
        std::wstring args = L"-s \"" + UnixName(root + target) + L"\" \"" + UnixName(root + rel) + L"\"";
        ASSERT_TRUE(RunHostTool("/bin/ln", args, [&] { return Exists(rel); })) << rel;
    }
    bool Exists(const std::string& rel) {
        return GetFileAttributesA((root + rel).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // The directory rows of the rescan, relative to root, without the pseudo-rows.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (uint32_t i = 1; i <= DirTab.count; ++i) {
            std::string name = DirTab.rows[i].name;
            if (name.size() > root.size() - 1 && lstrcmpiA(name.substr(0, root.size()).c_str(), CharUpperStr(root).c_str()) == 0)
                rows.push_back(name.substr(root.size()));
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    static std::string CharUpperStr(std::string s) {
        CharUpperA(&s[0]);
        return s;
    }
    void Delete(const std::string& rel = "TREE") {
        EXPECT_EQ(DeleteTree(RecordingRun(), ops, (root + rel).c_str(), ScanRoot, 1), 0);
    }

    Recorded recorded;
    DeleteOps ops;
    std::string root;
};

TEST_F(DeleteTreeOnDisk, RemovesTheTreeAndRescansTheRoot) {
    Delete();
    EXPECT_FALSE(Exists("TREE"));
    EXPECT_TRUE(Exists("OUTSIDE\\INNER\\deep.txt"));
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_TRUE(recorded.log.empty());
    // DirTab starts empty in SetUp, so these rows can come only from the rescan after the
    // deletion. TREE and its two subdirectories have to be missing.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"EMPTYTARGET", "OUTSIDE", "OUTSIDE\\INNER"}));
    EXPECT_FALSE(recorded.listed.empty());
    EXPECT_EQ(CurrentLevel, 1);
}

// A current directory in the tree, under any spelling of it, would keep it open without
// delete sharing: the deletion moves it to the tree's parent first, and only then.
TEST_F(DeleteTreeOnDisk, ACurrentDirectoryInTheTreeMovesToItsParentAndTheTreeGoes) {
    std::string drivePath = root;   // the same folder through the drive that shows the Linux side
    if (RunningUnderWine()) {
        std::wstring unix = UnixName(root);
        // Under Wine a Linux path such as /tmp/kdt1/ becomes Z:\tmp\kdt1\, a second spelling of
        // the same folder that shares no prefix with root. Comparing path texts would not find it
        // inside the tree.
        drivePath = "Z:" + std::string(unix.begin(), unix.end());
        std::replace(drivePath.begin(), drivePath.end(), '/', '\\');
    }
    const struct {
        std::string current;
        // True when the current directory should end up at root, the parent of TREE; false when it
        // has to stay exactly where it was.
        bool moved;
    } cases[] = {
        {root + "TREE\\SUB\\DEEPER", true},
        {root + "TREE", true},
        {drivePath + "TREE\\SUB", true},
        {root + "OUTSIDE", false},
    };
    char before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof before, before), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        // The first case uses the tree from SetUp. Each deletion removes it, so the later cases
        // build a smaller one that still reaches down to DEEPER, with a file at the bottom.
        if (!Exists("TREE")) {
            Dir("TREE");
            Dir("TREE\\SUB");
            Dir("TREE\\SUB\\DEEPER");
            File("TREE\\SUB\\DEEPER\\c.txt", "ccc");
        }
        ASSERT_TRUE(SetCurrentDirectoryA(c.current.c_str()));
        Delete();
        char after[MAX_PATH];
        GetCurrentDirectoryA(sizeof after, after);
        EXPECT_FALSE(Exists("TREE"));
        // The streamed part is evaluated only when the check fails, so log[0] is not touched while
        // the log is empty.
        EXPECT_TRUE(recorded.log.empty()) << recorded.log[0].first << " " << recorded.log[0].second;
        // GetCurrentDirectoryA returns a folder without a final backslash, so one is added before
        // comparing. In the drive-spelling case the expected value is still root in its own
        // spelling, because that is the path given to DeleteTree.
        EXPECT_EQ(std::string(after) + "\\", c.moved ? root : c.current + "\\");
        recorded.log.clear();
        // The process goes back to its old directory before the next case and before TearDown,
        // which could not remove a folder that is still the current one.
        SetCurrentDirectoryA(before);
    }
}

struct ReadOnlyCase {
    const char* name;
    int allDelFlag;
    std::deque<bool> answers;
    // The expected number of questions, counting the first one about the whole tree.
    size_t questions;
    bool kept;
};

class ReadOnlyOnDisk : public DeleteTreeOnDisk, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyOnDisk, FollowsAllDelFlag) {
    const ReadOnlyCase& c = GetParam();
    Settings.AllDelFlag = c.allDelFlag;
    ASSERT_TRUE(SetFileAttributesA((root + "TREE\\SUB\\DEEPER\\c.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    recorded.answers = c.answers;
    Delete();
    EXPECT_EQ(recorded.questions.size(), c.questions);
    EXPECT_EQ(Exists("TREE\\SUB\\DEEPER\\c.txt"), c.kept);
    EXPECT_FALSE(Exists("TREE\\a.txt"));
    if (c.kept) {
        // One message at the end, for the three directories that stayed.
        std::vector<std::pair<int, std::string>> expected = {{MSG_DELETEERROR, root + "TREE"}};
        EXPECT_EQ(recorded.messages, expected);
        EXPECT_EQ(Rows(), (std::vector<std::string>{"EMPTYTARGET", "OUTSIDE", "OUTSIDE\\INNER", "TREE",
                                                     "TREE\\SUB", "TREE\\SUB\\DEEPER"}));
    } else {
        EXPECT_FALSE(Exists("TREE"));
        EXPECT_TRUE(recorded.messages.empty());
    }
}

// With flag 0 only the tree is asked about, giving one question, and the read-only file goes
// unasked. With flag 1 the file brings a second question: yes, yes removes everything, while yes,
// no keeps c.txt and the directories above it.
INSTANTIATE_TEST_SUITE_P(Flags, ReadOnlyOnDisk,
                         ::testing::Values(ReadOnlyCase{"Unconditional", 0, {true}, 1, false},
                                           ReadOnlyCase{"AskedYes", 1, {true, true}, 2, false},
                                           ReadOnlyCase{"AskedNo", 1, {true, false}, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Attributes belong to the file, not to one of its names: deleting the tree's name of a
// read-only file with another name outside leaves that name read-only, asked or not.
TEST_F(DeleteTreeOnDisk, AReadOnlyFileWithANameOutsideTheTreeStaysReadOnlyThere) {
    std::string outside = root + "OUTSIDE\\shared.txt";
    for (int allDelFlag : {0, 1}) {
        SCOPED_TRACE(allDelFlag);
        if (!Exists("TREE")) Dir("TREE");
        File("OUTSIDE\\shared.txt", "shared");
        ASSERT_TRUE(CreateHardLinkA((root + "TREE\\shared.txt").c_str(), outside.c_str(), nullptr));
        ASSERT_TRUE(SetFileAttributesA(outside.c_str(), FILE_ATTRIBUTE_READONLY));
        Settings.AllDelFlag = allDelFlag;
        Delete();
        EXPECT_FALSE(Exists("TREE"));
        EXPECT_TRUE(GetFileAttributesA(outside.c_str()) & FILE_ATTRIBUTE_READONLY);
        EXPECT_EQ(ReadTestFile(outside), "shared");
        std::wstring unixOutside = UnixName(outside);
        if (!unixOutside.empty()) {
            // Every write bit stays off, as it was (mode 444).
            std::string path(unixOutside.begin(), unixOutside.end());
            std::wstring unixRootName = UnixName(root);
            std::string unixRoot(unixRootName.begin(), unixRootName.end());
            EXPECT_EQ(RunOnLinux(root, unixRoot, "test \"$(stat -c %a '" + path + "')\" = 444"), 0);
        }
        EXPECT_TRUE(recorded.log.empty());
        SetFileAttributesA(outside.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(outside.c_str());
    }
}

// What the read-only question of a directory does, once its entries are gone.
std::function<void()> whileAskedAboutReadOnly;
bool AnswerAfterReadOnly(const char* text, const char* caption) {
    if (std::string(caption) == "READ ONLY" && whileAskedAboutReadOnly) whileAskedAboutReadOnly();
    return Answer(text, caption);
}

// A link to a file outside put under the name of a file just removed was never checked:
// it stays, with a line naming it, and so does its directory; its target is untouched.
TEST_F(DeleteTreeOnDisk, ALinkPutUnderTheNameOfARemovedFileStaysWithItsOwnLine) {
    if (!RunningUnderWine()) GTEST_SKIP() << "real Linux links need Wine";
    std::wstring unixRootName = UnixName(root);
    std::string unixRoot(unixRootName.begin(), unixRootName.end());
    ASSERT_EQ(RunOnLinux(root, unixRoot, "chmod 555 '" + unixRoot + "TREE/SUB'"), 0);
    Settings.AllDelFlag = 1;
    whileAskedAboutReadOnly = [this] {
        ASSERT_FALSE(Exists("TREE\\SUB\\b.txt"));
        Link("TREE\\SUB\\b.txt", "target.txt");
    };
    ops.Confirm = AnswerAfterReadOnly;
    Delete();
    whileAskedAboutReadOnly = nullptr;
    EXPECT_EQ(recorded.questions.size(), 2u);
    EXPECT_TRUE(Exists("TREE\\SUB\\b.txt"));
    EXPECT_FALSE(Exists("TREE\\SUB\\DEEPER"));
    EXPECT_EQ(ReadTestFile(root + "target.txt"), "target");
    std::vector<std::pair<DWORD, std::string>> lines(recorded.log.begin(), recorded.log.end());
    lines.resize(lines.size() / 2);   // the rescan logs them again
    EXPECT_EQ(lines, (std::vector<std::pair<DWORD, std::string>>{{ERROR_FILE_INVALID, root + "TREE\\SUB\\b.txt"},
                                                                  {ERROR_DIR_NOT_EMPTY, root + "TREE\\SUB"},
                                                                  {ERROR_DIR_NOT_EMPTY, root + "TREE"}}));
    RunOnLinux(root, unixRoot, "chmod 755 '" + unixRoot + "TREE/SUB'");
}

// What is done to the tree while the read-only question of a file waits, keyed by that
// file (relative to the root).
std::map<std::string, std::function<void()>> whileAskedAbout;
std::string askedRoot;
bool AnswerAfterChange(const char* text, const char* caption) {
    for (const auto& asked : whileAskedAbout)
        if (std::string(text).rfind("'" + askedRoot + asked.first + "'", 0) == 0) asked.second();
    return Answer(text, caption);
}

// Under Wine a file goes by its name once its handle is closed, and only while the name
// holds the entry its check saw: an entry put under the name while the handle is held
// (the question waits) stays with a line naming it, and the file checked, moved aside
// out of the tree meanwhile, stays as it was.
TEST_F(DeleteTreeOnDisk, AnotherEntryPutUnderTheNameOfAFileWhileItIsAskedAboutStays) {
    if (!RunningUnderWine()) GTEST_SKIP() << "the removal by name needs Wine";
    File("TREE\\ro1.txt", "checked 1");
    File("TREE\\SUB\\ro2.txt", "checked 2");
    for (const char* rel : {"TREE\\ro1.txt", "TREE\\SUB\\ro2.txt"})
        ASSERT_TRUE(SetFileAttributesA((root + rel).c_str(), FILE_ATTRIBUTE_READONLY));
    auto moveAside = [this](const std::string& rel, const std::string& aside) {
        ASSERT_TRUE(MoveFileA((root + rel).c_str(), (root + aside).c_str())) << GetLastError();
    };
    whileAskedAbout = {
        {"TREE\\ro1.txt", [&] { moveAside("TREE\\ro1.txt", "aside1.txt"); File("TREE\\ro1.txt", "new"); }},
        {"TREE\\SUB\\ro2.txt", [&] { moveAside("TREE\\SUB\\ro2.txt", "aside2.txt"); Dir("TREE\\SUB\\ro2.txt"); }},
    };
    askedRoot = root;
    Settings.AllDelFlag = 1;
    ops.Confirm = AnswerAfterChange;
    Delete();
    whileAskedAbout.clear();
    EXPECT_EQ(recorded.questions.size(), 3u);
    EXPECT_EQ(ReadTestFile(root + "TREE\\ro1.txt"), "new");
    EXPECT_TRUE(GetFileAttributesA((root + "TREE\\SUB\\ro2.txt").c_str()) & FILE_ATTRIBUTE_DIRECTORY);
    for (const char* aside : {"aside1.txt", "aside2.txt"})
        EXPECT_TRUE(GetFileAttributesA((root + aside).c_str()) & FILE_ATTRIBUTE_READONLY) << aside;
    EXPECT_EQ(ReadTestFile(root + "aside1.txt"), "checked 1");
    EXPECT_EQ(ReadTestFile(root + "aside2.txt"), "checked 2");
    EXPECT_FALSE(Exists("TREE\\a.txt"));
    EXPECT_FALSE(Exists("TREE\\SUB\\DEEPER"));
    std::vector<std::pair<DWORD, std::string>> lines(recorded.log.begin(), recorded.log.end());
    lines.resize(lines.size() / 2);   // the rescan logs them again
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::pair<DWORD, std::string>>{{ERROR_DIR_NOT_EMPTY, root + "TREE"},
                                                                  {ERROR_DIR_NOT_EMPTY, root + "TREE\\SUB"},
                                                                  {ERROR_FILE_INVALID, root + "TREE\\SUB\\ro2.txt"},
                                                                  {ERROR_FILE_INVALID, root + "TREE\\ro1.txt"}}));
    for (const char* aside : {"aside1.txt", "aside2.txt"})
        SetFileAttributesA((root + aside).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DeleteTreeOnDisk, ALockedFileStaysReportedOnceAndTheRestGoes) {
    // Share mode 0 lets nobody else open the file, not even to delete it, for as long as this
    // handle is open.
    HANDLE lock = CreateFileA((root + "TREE\\SUB\\b.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    Delete();
    // Closed only after Delete returns, so the lock covers the whole deletion, yet before the
    // clean-up, which has to remove the file.
    CloseHandle(lock);
    EXPECT_TRUE(Exists("TREE\\SUB\\b.txt"));
    EXPECT_FALSE(Exists("TREE\\SUB\\DEEPER"));
    EXPECT_FALSE(Exists("TREE\\a.txt"));
    // Only lines that name the file are counted, so whatever is logged for the directories above
    // it does not change the result.
    size_t fileLines = 0;
    for (auto& line : recorded.log)
        if (line.second == root + "TREE\\SUB\\b.txt") ++fileLines;
    // Once while deleting and once after the rescan emptied the list.
    EXPECT_EQ(fileLines, 2u);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"EMPTYTARGET", "OUTSIDE", "OUTSIDE\\INNER", "TREE", "TREE\\SUB"}));
}

TEST_F(DeleteTreeOnDisk, LinksGoAsLinksAndTheirTargetsStay) {
    Link("TREE\\dirlink", "OUTSIDE");
    Link("TREE\\SUB\\filelink", "target.txt");
    Link("TREE\\emptylink", "EMPTYTARGET");
    // This link points back to the tree that holds it. Following it would lead round in a circle,
    // so the test also shows that the walk does not descend into links.
    Link("TREE\\SUB\\loop", "TREE");
    Link("TREE\\readonlylink", "OUTSIDE\\keep.txt");
    // The attribute belongs to the target. Clearing it by path through readonlylink would land on
    // keep.txt, which the check after the deletion would reveal.
    ASSERT_TRUE(SetFileAttributesA((root + "OUTSIDE\\keep.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    Settings.AllDelFlag = 0;
    Delete();
    EXPECT_FALSE(Exists("TREE"));
    for (const char* kept : {"OUTSIDE\\keep.txt", "OUTSIDE\\INNER\\deep.txt", "EMPTYTARGET", "target.txt"})
        EXPECT_TRUE(Exists(kept)) << kept;
    // The link's target keeps its own attributes.
    EXPECT_TRUE(GetFileAttributesA((root + "OUTSIDE\\keep.txt").c_str()) & FILE_ATTRIBUTE_READONLY);
    // Made writable again so that the clean-up can remove it.
    SetFileAttributesA((root + "OUTSIDE\\keep.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(recorded.log.empty());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"EMPTYTARGET", "OUTSIDE", "OUTSIDE\\INNER"}));
}

TEST_F(DeleteTreeOnDisk, LinkCheckTellsLinksFromPlainEntries) {
    Link("TREE\\dirlink", "OUTSIDE");
    Link("TREE\\filelink", "target.txt");
    FsNode* tree = nullptr;
    TrueText treePath;
    ASSERT_TRUE(Fs->ToTrue((root + "TREE").c_str(), &treePath));
    ASSERT_EQ(Fs->Open(nullptr, treePath.c_str(), FsList, &tree), 0u);
    std::map<std::u16string, uint32_t> listed;
    FsEntry e;
    while (Fs->Next(tree, &e) == 0) listed[std::u16string(e.name, e.nameUnits)] = e.attributes;
    struct Case { const char16_t* name; int expected; };
    const Case cases[] = {{u"dirlink", LinkEntry}, {u"filelink", LinkEntry}, {u"a.txt", PlainEntry}, {u"SUB", PlainEntry}};
    for (const Case& c : cases) {
        ASSERT_EQ(listed.count(c.name), 1u) << Utf8(c.name);
        uint64_t identity = 0;
        bool byBytes = true;
        uint32_t error = 0;
        EXPECT_EQ(CheckLink(tree, c.name, listed[c.name], true, &identity, &byBytes, &error), c.expected) << Utf8(c.name);
        EXPECT_EQ(error, 0u) << Utf8(c.name);
        EXPECT_FALSE(byBytes) << Utf8(c.name);
        if (c.expected == PlainEntry) {
            // Under Wine the check tells the identity the entry's own handle shows.
            FsNode* child = nullptr;
            ASSERT_EQ(Fs->Open(tree, c.name, FsExamine, &child), 0u);
            FsInfo info = {};
            EXPECT_EQ(Fs->Query(child, &info), 0u);
            Fs->Close(child);
            EXPECT_EQ(identity, info.fileIndex) << Utf8(c.name);
        }
    }
    Fs->Close(tree);
}

TEST_F(DeleteTreeOnDisk, TheChosenPathAsALinkLosesOnlyTheLink) {
    Link("CHOSEN", "OUTSIDE");
    Delete("CHOSEN");
    EXPECT_FALSE(Exists("CHOSEN"));
    EXPECT_TRUE(Exists("OUTSIDE\\keep.txt"));
    EXPECT_TRUE(Exists("OUTSIDE\\INNER\\deep.txt"));
}

TEST_F(DeleteTreeOnDisk, APathThatIsGoneIsToldAndRescanned) {
    // TREE is untouched here, so the rescan has to show its three rows again beside those of the
    // outside.
    Delete("NOSUCH");
    ASSERT_EQ(recorded.messages.size(), 1u);
    EXPECT_EQ(recorded.messages[0], (std::pair<int, std::string>{MSG_NOFILE, root + "NOSUCH"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"EMPTYTARGET", "OUTSIDE", "OUTSIDE\\INNER", "TREE", "TREE\\SUB",
                                                 "TREE\\SUB\\DEEPER"}));
}

TEST_F(DeleteTreeOnDisk, NamesWithTrailBackslashes) {
    // 表 (0x95 0x5C), 能 (0x94 0x5C) and ソ (0x83 0x5C).
    std::string hyo = "表", no = "能", so = "ソ";
    // Guards the encoding this source is compiled with. In any other one the names would not end
    // in the byte 0x5C and the test would prove nothing.
    ASSERT_EQ(hyo, "\x95\x5C");
    Dir("TREE\\" + hyo);
    File("TREE\\" + hyo + "\\" + no + ".txt", "x");
    Dir("TREE\\" + hyo + "\\" + so);
    // Directory and file share a name, and both end in 0x5C. Code that looks for backslashes byte
    // by byte would take the second half of the character for a separator; the path given to
    // Delete ends the same way.
    File("TREE\\" + hyo + "\\" + so + "\\" + so, "y");
    Delete("TREE\\" + hyo);
    EXPECT_FALSE(Exists("TREE\\" + hyo));
    EXPECT_TRUE(Exists("TREE\\a.txt"));
    EXPECT_TRUE(recorded.log.empty());
}

// The Linux side swaps an entry of the tree for a link to the outside while the
// deletion runs, in the read-only question of a file it holds open. OUTSIDE holds the
// same names as TREE, so a removal that went by path would find them there.
struct SwapCase {
    const char* name;
    const char* asked;     // the read-only file whose question makes the swap
    const char* swapped;   // moved aside, a link put in its place
    const char* target;    // what the link points to
    bool ownLine;          // the link, put there after the check, stays with a line (1006) of its own
};

class SwapWhileDeleting : public DeleteTreeOnDisk, public ::testing::WithParamInterface<SwapCase> {
protected:
    void SetUp() override {
        DeleteTreeOnDisk::SetUp();
        if (!RunningUnderWine()) GTEST_SKIP() << "real Linux links need Wine";
        // The names of TREE are repeated at two depths because the links point to different ones.
        // With TREE\SUB leading to OUTSIDE, TREE\SUB\b.txt would reach OUTSIDE\b.txt; with it
        // leading to OUTSIDE\SUB, the same path would reach OUTSIDE\SUB\b.txt.
        Dir("OUTSIDE\\SUB");
        Dir("OUTSIDE\\SUB\\DEEPER");
        Dir("OUTSIDE\\DEEPER");
        File("OUTSIDE\\a.txt", "outside a");
        File("OUTSIDE\\SUB\\b.txt", "outside b");
        File("OUTSIDE\\SUB\\DEEPER\\c.txt", "outside c");
        File("OUTSIDE\\b.txt", "outside b");
        File("OUTSIDE\\DEEPER\\c.txt", "outside c");
        for (const char* top : {"TREE", "OUTSIDE"}) {
            for (const char* ro : {"\\0ro.txt", "\\SUB\\0ro.txt"}) {
                File(top + std::string(ro), std::string("read-only in ") + top);
                ASSERT_TRUE(SetFileAttributesA((root + top + ro).c_str(), FILE_ATTRIBUTE_READONLY));
            }
        }
        swapper = this;
        // Replaces the Answer set by the base SetUp, so it has to come after that call.
        ops.Confirm = AnswerAndSwap;
    }

    static bool AnswerAndSwap(const char* text, const char* caption) {
        const SwapCase& c = GetParam();
        // The closing quote and blank belong to the compared text, so only a question about
        // exactly this path makes the swap, not one about a longer path that begins the same way.
        std::string asked = "'" + swapper->root + c.asked + "' ";
        if (std::string(text).compare(0, asked.size(), asked) == 0 && !swapper->swappedYet) {
            // Set before the swap, so it is tried once at most. The answer is given only
            // afterwards, so the deletion goes on with the link already in place.
            swapper->swappedYet = true;
            swapper->Swap(c.swapped, c.target);
        }
        return Answer(text, caption);
    }

    void Swap(const std::string& rel, const std::string& target) {
        std::wstring from = UnixName(root + rel);
        ASSERT_TRUE(Exists(rel)) << rel << " was gone before its swap";
        // The old entry has to be out of the way before ln runs: given the name of an existing
        // directory, ln -s would put the link inside it. Each step therefore has its own sign of
        // completion.
        ASSERT_TRUE(RunHostTool("/bin/mv", L"\"" + from + L"\" \"" + from + L".moved\"",
                                [&] { return Exists(rel + ".moved"); }));
        ASSERT_TRUE(RunHostTool("/bin/ln", L"-s \"" + UnixName(root + target) + L"\" \"" + from + L"\"",
                                [&] { return Exists(rel); }));
    }

    // Every entry below dir (relative to root) with its contents and read-only bit.
    std::map<std::string, std::string> Contents(const std::string& dir) {
        std::map<std::string, std::string> all;
        WIN32_FIND_DATAA f;
        HANDLE h = FindFirstFileA((root + dir + "\\*").c_str(), &f);
        if (h == INVALID_HANDLE_VALUE) return all;
        do {
            std::string name = f.cFileName;
            if (name == "." || name == "..") continue;
            std::string rel = dir + "\\" + name;
            std::string& value = all[rel];
            if (f.dwFileAttributes & FILE_ATTRIBUTE_READONLY) value = "read-only ";
            if (f.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // The recursive call returns keys that are already relative to root, so they can
                // be merged as they are. A directory has an entry of its own, with an empty text
                // unless it is read-only.
                auto inner = Contents(rel);
                all.insert(inner.begin(), inner.end());
            } else {
                value += ReadTestFile(root + rel);
            }
        } while (FindNextFileA(h, &f));
        FindClose(h);
        return all;
    }

    static SwapWhileDeleting* swapper;
    bool swappedYet = false;
};
SwapWhileDeleting* SwapWhileDeleting::swapper = nullptr;

TEST_P(SwapWhileDeleting, LeavesTheOutsideAsItWas) {
    auto before = Contents("OUTSIDE");
    ASSERT_EQ(before.size(), 13u);
    Delete();
    EXPECT_TRUE(swappedYet);
    EXPECT_EQ(Contents("OUTSIDE"), before);
    EXPECT_TRUE(Exists("target.txt"));
    EXPECT_TRUE(Exists("EMPTYTARGET"));
    const SwapCase& c = GetParam();
    bool ownLine = false;
    for (const auto& line : recorded.log)
        if (line.first == ERROR_FILE_INVALID && line.second == root + c.swapped) ownLine = true;
    EXPECT_EQ(ownLine, c.ownLine);
}

INSTANTIATE_TEST_SUITE_P(
    Swaps, SwapWhileDeleting,
    ::testing::Values(SwapCase{"TheHeldDirectoryOfTheAskedFile", "TREE\\SUB\\0ro.txt", "TREE\\SUB", "OUTSIDE", true},
                      // Listed, then a link by the time it is checked: removed as the link it is.
                      SwapCase{"ADirectoryListedButNotYetOpened", "TREE\\0ro.txt", "TREE\\SUB", "OUTSIDE\\SUB", false},
                      SwapCase{"TheChosenDirectoryItself", "TREE\\0ro.txt", "TREE", "OUTSIDE", true},
                      SwapCase{"TheAskedFileItself", "TREE\\SUB\\0ro.txt", "TREE\\SUB\\0ro.txt",
                               "OUTSIDE\\SUB\\0ro.txt", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
