// The deletion's order of steps and decisions, on an in-memory tree.
#include "ops/delete_tree.h"
#include "shell/listing.h"
#include "engine/cp932.h"
#include "engine/drain.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <pthread.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// What the fake deletion sees beside the fake file system, and what it did.
struct FakeDisk {
    std::set<std::string> links;          // paths that are links (beside the reparse bit)
    std::set<std::string> stuckLinks;     // link removal fails with error 5
    std::set<std::string> unknown;        // the link check fails with error 32
    std::set<std::string> swapped;        // the link check tells an identity the handle does not have
    std::deque<bool> answers;             // answers to the questions, in order; none: yes
    std::vector<std::string> questions;   // "caption|text"
    std::vector<std::string> steps;       // busy, idle, rescan:..., top:..., drive:..., unlink:...
    std::function<void(const std::string&)> onCheck;   // runs as the link check of each path begins
    std::vector<std::string> notAlone;    // paths checked as listed beside another of their name
    bool tellsIdentity = false;           // the link check tells each plain entry's identity, as Wine's does
};
// The callbacks in DeleteOps are plain function pointers without a context, so they reach the
// running test's state through this pointer. SetUp must set it before a deletion starts.
FakeDisk* disk;

// The search knows code page 932, where the second byte of a character can be 0x5C: a plain search
// would split 表 in the middle. path must hold a backslash.
size_t LastSlash(const std::string& path) { return FindLastChar932(path.c_str(), '\\') - path.c_str(); }
// Keeps the trailing backslash, because the listings in Fake().dirs are keyed that way:
// C:\WORK\DOCS\a.txt gives C:\WORK\DOCS\.
std::string Parent(const std::string& path) { return path.substr(0, LastSlash(path) + 1); }
std::string Name(const std::string& path) { return path.substr(LastSlash(path) + 1); }

// Finds the live entry in its parent's listing, so a test can change its attributes through the
// pointer. Null when the parent has no listing or the name is not in it. The pointer does not
// outlast a change to that listing.
FakeEntry* Entry(const std::string& path) {
    auto it = Fake().dirs.find(Parent(path));
    if (it == Fake().dirs.end()) return nullptr;
    for (FakeEntry& e : it->second)
        if (e.name == Name(path)) return &e;
    return nullptr;
}

std::string PathOf(FsNode* directory, const char16_t* name) { return FakeNodePath(directory) + FakeKey(name); }

bool Confirm(const char* text, const char* caption) {
    disk->questions.push_back(std::string(caption) + "|" + text);
    if (disk->answers.empty()) return true;
    bool yes = disk->answers.front();
    disk->answers.pop_front();
    return yes;
}
// What name of directory holds now, as the host's own look at it tells; 0 when nothing.
uint64_t IdentityNow(FsNode* directory, const char16_t* name) {
    FsNode* node = nullptr;
    if (FakeFileSystem().Open(directory, name, FsExamine, &node) != 0) return 0;
    FsInfo info = {};
    bool known = FakeFileSystem().Query(node, &info) == 0;
    FakeFileSystem().Close(node);
    return known ? info.fileIndex : 0;
}

int CheckLink(FsNode* directory, const char16_t* name, uint32_t listed, bool listedAlone, uint64_t* identity,
              bool* byBytes, uint32_t* error) {
    std::string path = PathOf(directory, name);
    if (disk->onCheck) disk->onCheck(path);
    if (!listedAlone) disk->notAlone.push_back(path);
    *identity = disk->swapped.count(path) ? 1 : disk->tellsIdentity ? IdentityNow(directory, name) : 0;
    *byBytes = false;
    if (disk->unknown.count(path)) { *error = 32; return LinkUnknown; }
    return (listed & AttrReparsePoint) || disk->links.count(path) ? LinkEntry : PlainEntry;
}
uint32_t RemoveLink(FsNode* directory, const char16_t* name, FsNode*) {
    std::string path = PathOf(directory, name);
    if (disk->stuckLinks.count(path)) return 5;
    auto& v = Fake().dirs[Parent(path)];
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].name == Name(path)) { v.erase(v.begin() + static_cast<long>(i)); break; }
    disk->steps.push_back("unlink:" + path);
    Fake().removed.push_back(path);
    if (Fake().onRemoved) Fake().onRemoved(path);
    return 0;
}
// As the host side does it: a file by name, a directory only when empty.
uint32_t RemoveOddName(FsNode* directory, const char16_t* name, uint64_t) {
    std::string path = PathOf(directory, name);
    FakeEntry* e = Entry(path);
    if (!e) return ErrorFileNotFound;
    if (e->attributes & AttrDirectory) {
        for (const FakeEntry& inner : Fake().dirs[path + "\\"])
            if (inner.name != "." && inner.name != "..") return ErrorInvalidName;
        Fake().dirs.erase(path + "\\");
    }
    auto& v = Fake().dirs[Parent(path)];
    v.erase(v.begin() + (e - v.data()));
    disk->steps.push_back("odd:" + path);
    Fake().removed.push_back(path);
    return 0;
}
void SetCommandState(bool busy) { disk->steps.push_back(busy ? "busy" : "idle"); }
// As the window's: the list back at the root's top level, then its scan.
void Rescan(const char* root) {
    ShowTopOf(root);
    disk->steps.push_back(std::string("rescan:") + CurrentPath + (AbortFlag ? " aborted" : ""));
}
void ShowTopLevel(const char* path) { disk->steps.push_back(std::string("top:") + path); }
void ShowDriveStatus(const char* path) { disk->steps.push_back(std::string("drive:") + path); }

DeleteOps FakeDeleteOps() {
    DeleteOps ops = {};
    ops.Confirm = Confirm;
    ops.CheckLink = CheckLink;
    ops.RemoveLink = RemoveLink;
    ops.RemoveOddName = RemoveOddName;
    ops.SetCommandState = SetCommandState;
    ops.Rescan = Rescan;
    ops.ShowTopLevel = ShowTopLevel;
    ops.ShowDriveStatus = ShowDriveStatus;
    return ops;
}
const DeleteOps fakeDeleteOps = FakeDeleteOps();

class DeleteTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        ResetDrainClock();
        QuitPending = false;
        AbortFlag = false;
        disk = &state;
        Settings.AllDelFlag = 1;
        SetScanRoot("C:\\WORK\\", ScanRootTruePath);
        SetCurrentPath("C:\\WORK\\DOCS\\", CurrentTruePath);
        SetCurrentLevel(2);
        AddFakeTree("C:\\", {"WORK\\"});
        AddFakeTree("C:\\WORK\\", {"keep.txt 10", "DOCS\\a.txt 1", "DOCS\\OLD\\b.txt 2",
                                    "DOCS\\OLD\\DEEP\\c.txt 3", "DOCS\\NEW\\d.txt 4"});
    }
    void TearDown() override {
        AbortFlag = false;
        QuitPending = false;
    }
    void MarkReadOnly(const std::string& path) { Entry(path)->attributes |= AttrReadOnly; }
    void Delete(const char* path = "C:\\WORK\\DOCS") {
        EXPECT_EQ(DeleteTree(FakeRun(), fakeDeleteOps, path, ScanRoot, 1), 0);
    }
    bool Exists(const std::string& path) { return Entry(path) != nullptr; }
    const std::vector<std::string>& Removed() { return Fake().removed; }
    // The error list as the rescan leaves it: "code text" for each line logged again after it.
    std::vector<std::string> LinesAfterRescan() {
        std::vector<std::string> lines;
        for (size_t i = Fake().log.size() / 2; i < Fake().log.size(); ++i)
            lines.push_back(std::to_string(Fake().log[i].error) + " " + Fake().log[i].text);
        return lines;
    }
    // What a deletion that kept something shows at its end: one message 5 naming the chosen directory.
    static std::vector<std::pair<int, std::string>> OneDeletionError(const char* chosen = "C:\\WORK\\DOCS") {
        return {{MSG_DELETEERROR, chosen}};
    }
    std::vector<int> MessageIds() {
        std::vector<int> ids;
        for (auto& m : Fake().messages) ids.push_back(m.first);
        return ids;
    }

    FakeDisk state;
};

TEST_F(DeleteTreeTest, RemovesTheWholeTreeLeavesFirstThenRescansTheRoot) {
    Delete();
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS"));
    EXPECT_TRUE(Exists("C:\\WORK\\keep.txt"));
    std::vector<std::string> removed = Removed();
    // Position of a path in the order of removal. A path that was not removed gives the size of
    // the list, which sorts after every real position.
    auto at = [&](const std::string& p) { return std::find(removed.begin(), removed.end(), p) - removed.begin(); };
    ASSERT_EQ(removed.size(), 8u);
    // A directory can go only once it is empty, so each child must come before its parent. The
    // order among siblings is left open.
    EXPECT_LT(at("C:\\WORK\\DOCS\\OLD\\DEEP\\c.txt"), at("C:\\WORK\\DOCS\\OLD\\DEEP"));
    EXPECT_LT(at("C:\\WORK\\DOCS\\OLD\\DEEP"), at("C:\\WORK\\DOCS\\OLD"));
    EXPECT_LT(at("C:\\WORK\\DOCS\\OLD\\b.txt"), at("C:\\WORK\\DOCS\\OLD"));
    EXPECT_EQ(removed.back(), "C:\\WORK\\DOCS");
    // The commands are released after the list shows the new top level, and the drive line is
    // drawn last, for the directory the list is in by then.
    EXPECT_EQ(state.steps, (std::vector<std::string>{"busy", "rescan:C:\\WORK\\", "top:C:\\WORK\\", "idle",
                                                     "drive:C:\\WORK\\"}));
    EXPECT_EQ(CurrentLevel, 1);
    ASSERT_EQ(state.questions.size(), 1u);
    EXPECT_EQ(state.questions[0], "ディレクトリ削除|'C:\\WORK\\DOCS' を削除しますか");
    EXPECT_TRUE(Fake().messages.empty());
    EXPECT_TRUE(Fake().log.empty());
    EXPECT_EQ(Fake().status.back(), "C:\\WORK\\DOCS");
}

// The process's current directory, as the deletion sees and moves it.
std::u16string currentDirectory;
std::vector<std::string> currentDirectorySet;
bool FakeCurrentDirectory(TrueText* path) {
    *path = currentDirectory;
    return true;
}
// Only stores the path and records it in the code page, so a case can check both the target and
// how often it was set.
bool FakeSetCurrentDirectory(const TrueText& path) {
    currentDirectory = path;
    currentDirectorySet.push_back(FakeKey(path));
    return true;
}

// A current directory inside the tree would keep it from going: it moves to the chosen
// directory's parent first, and only then.
TEST_F(DeleteTreeTest, ACurrentDirectoryInsideTheTreeMovesToItsParent) {
    const struct {
        const char16_t* current;
        bool moved;
    } cases[] = {
        {u"C:\\WORK\\DOCS", true},
        {u"C:\\WORK\\DOCS\\", true},
        {u"C:\\WORK\\DOCS\\OLD\\DEEP", true},
        {u"C:\\WORK", false},
        {u"C:\\", false},
        {u"C:\\WORK\\DOCSX", false},   // begins with the chosen path, and is another directory
        {u"D:\\ELSEWHERE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(FakeKey(c.current));
        SetUp();
        AddFakeTree("C:\\WORK\\", {"DOCSX\\e.txt 5"});
        currentDirectory = c.current;
        currentDirectorySet.clear();
        DeleteOps ops = fakeDeleteOps;
        ops.CurrentDirectory = FakeCurrentDirectory;
        ops.ChangeDirectory = FakeSetCurrentDirectory;
        EXPECT_EQ(DeleteTree(FakeRun(), ops, "C:\\WORK\\DOCS", ScanRoot, 1), 0);
        EXPECT_FALSE(Exists("C:\\WORK\\DOCS"));
        EXPECT_TRUE(Exists("C:\\WORK\\DOCSX\\e.txt"));
        EXPECT_EQ(currentDirectorySet, c.moved ? std::vector<std::string>{"C:\\WORK\\"} : std::vector<std::string>{});
    }
}

TEST_F(DeleteTreeTest, DecliningTheConfirmationDeletesNothing) {
    state.answers = {false};
    Delete();
    EXPECT_TRUE(Removed().empty());
    // A refusal comes before the busy state, so there is no idle or rescan either; just the drive
    // line is drawn again, for the unchanged current path.
    EXPECT_EQ(state.steps, std::vector<std::string>{"drive:C:\\WORK\\DOCS\\"});
    EXPECT_EQ(CurrentLevel, 2);
}

TEST_F(DeleteTreeTest, DecliningADeepReadOnlyFileKeepsItAndEveryDirectoryAboveIt) {
    MarkReadOnly("C:\\WORK\\DOCS\\OLD\\DEEP\\c.txt");
    state.answers = {true, false};
    Delete();
    ASSERT_EQ(state.questions.size(), 2u);
    EXPECT_EQ(state.questions[1],
              "READ ONLY|'C:\\WORK\\DOCS\\OLD\\DEEP\\c.txt' のファイルは読み出し専用ですが削除しますか");
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\OLD\\DEEP\\c.txt"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\OLD\\b.txt"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\NEW"));
    // One message, once the rescan is listed, for the directories on the kept file's path.
    EXPECT_EQ(Fake().messages, OneDeletionError());
    // The rescan shows what stayed, and the error list still says why.
    EXPECT_EQ(state.steps[1], "rescan:C:\\WORK\\");
    EXPECT_EQ(state.steps[2], "top:C:\\WORK\\");
    const char* kept[] = {"C:\\WORK\\DOCS\\OLD\\DEEP", "C:\\WORK\\DOCS\\OLD", "C:\\WORK\\DOCS"};
    ASSERT_EQ(Fake().log.size(), 6u);  // logged while deleting, and again after the rescan
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Fake().log[i].error, 145u);
        EXPECT_EQ(Fake().log[i].text, kept[i]);
        EXPECT_EQ(Fake().log[i + 3].text, kept[i]);
    }
}

struct ReadOnlyCase {
    const char* name;
    int allDelFlag;
    std::deque<bool> answers;
    size_t questions;
    bool fileKept;
};

class ReadOnlyTest : public DeleteTreeTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyTest, AsksOrNotAsAllDelFlagSays) {
    const ReadOnlyCase& c = GetParam();
    // The base SetUp put 1 here, so the case's value has to be set in the test body.
    Settings.AllDelFlag = c.allDelFlag;
    MarkReadOnly("C:\\WORK\\DOCS\\a.txt");
    MarkReadOnly("C:\\WORK\\DOCS\\NEW");
    state.answers = c.answers;
    Delete();
    // One question for the tree, plus one each for a.txt and NEW when asking is on: 3, against 1
    // when it is off.
    EXPECT_EQ(state.questions.size(), c.questions);
    EXPECT_EQ(Exists("C:\\WORK\\DOCS\\a.txt"), c.fileKept);
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\NEW"));
    // NEW goes in every case, so DOCS stays exactly when the read-only file does.
    EXPECT_EQ(Exists("C:\\WORK\\DOCS"), c.fileKept);
}

// The answers follow the order of the questions: the tree, a.txt, then NEW. In the last case the
// "no" has to fall on a.txt, which is listed before NEW.
INSTANTIATE_TEST_SUITE_P(
    Flags, ReadOnlyTest,
    ::testing::Values(ReadOnlyCase{"UnconditionalDeletesBothSilently", 0, {true}, 1, false},
                      ReadOnlyCase{"AskingAndYesToBoth", 1, {true, true, true}, 3, false},
                      ReadOnlyCase{"AskingAndNoToTheFile", 1, {true, false, true}, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeleteTreeTest, ALockedFileIsReportedOnceAndTheRestGoesOn) {
    Fake().removeErrors["C:\\WORK\\DOCS\\OLD\\b.txt"] = 32;
    Delete();
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\OLD\\b.txt"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\OLD\\DEEP"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\NEW"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\a.txt"));
    // Lines after the rescan: the locked file once, then each directory that stayed.
    std::vector<std::string> lines;
    for (size_t i = Fake().log.size() / 2; i < Fake().log.size(); ++i)
        lines.push_back(std::to_string(Fake().log[i].error) + " " + Fake().log[i].text);
    EXPECT_EQ(lines, (std::vector<std::string>{"32 C:\\WORK\\DOCS\\OLD\\b.txt", "145 C:\\WORK\\DOCS\\OLD",
                                               "145 C:\\WORK\\DOCS"}));
    EXPECT_EQ(Fake().messages, OneDeletionError());
}

TEST_F(DeleteTreeTest, AStaleErrorIsNotLoggedAfterAReadOnlyEntryIsCleared) {
    Settings.AllDelFlag = 0;
    MarkReadOnly("C:\\WORK\\DOCS\\a.txt");
    // A removal that succeeds leaves the last error as it was. If the deletion took that value for
    // its own result, this 5 would show up as a line for a.txt.
    Fake().lastError = 5;  // left by some earlier call
    Delete();
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS"));
    EXPECT_TRUE(Fake().log.empty());
}

TEST_F(DeleteTreeTest, LinksAreRemovedAsLinksAndNeverEntered) {
    // A directory link (reparse bit) to a tree outside, and a file link found by the check.
    AddFakeTree("C:\\OUTSIDE\\", {"precious.txt 5"});
    Fake().dirs["C:\\WORK\\DOCS\\"].push_back({"dirlink", AttrDirectory | AttrReparsePoint, 0, 0});
    // A copy of the outside listing, so that entering the link would find precious.txt and leave a
    // removal under the link's own path.
    Fake().dirs["C:\\WORK\\DOCS\\dirlink\\"] = Fake().dirs["C:\\OUTSIDE\\"];  // what entering would see
    // Its attributes are those of an ordinary file, so nothing but the link check can tell that it
    // is a link.
    Fake().dirs["C:\\WORK\\DOCS\\"].push_back({"filelink", 0x20, 5, 5});
    state.links.insert("C:\\WORK\\DOCS\\filelink");
    Delete();
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS"));
    EXPECT_TRUE(Exists("C:\\OUTSIDE\\precious.txt"));
    // This is what shows that the link was not entered: a removal inside it would change the copy,
    // and the original checked above would still be there.
    EXPECT_EQ(std::count(Removed().begin(), Removed().end(), "C:\\WORK\\DOCS\\dirlink\\precious.txt"), 0);
    EXPECT_EQ(std::count(state.steps.begin(), state.steps.end(), "unlink:C:\\WORK\\DOCS\\dirlink"), 1);
    EXPECT_EQ(std::count(state.steps.begin(), state.steps.end(), "unlink:C:\\WORK\\DOCS\\filelink"), 1);
}

TEST_F(DeleteTreeTest, AReadOnlyLinkIsNeitherAskedAboutNorCleared) {
    // 0x21 is the read-only bit together with the archive bit.
    Fake().dirs["C:\\WORK\\DOCS\\"].push_back({"filelink", 0x21, 5, 5});
    state.links.insert("C:\\WORK\\DOCS\\filelink");
    Delete();
    // Just the question for the tree: removing a link leaves the file it points to alone, so the
    // read-only question does not arise.
    EXPECT_EQ(state.questions.size(), 1u);
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS"));
}

TEST_F(DeleteTreeTest, ALinkThatCannotBeRemovedStaysWithALine) {
    Fake().dirs["C:\\WORK\\DOCS\\"].push_back({"dirlink", AttrDirectory | AttrReparsePoint, 0, 0});
    state.stuckLinks.insert("C:\\WORK\\DOCS\\dirlink");
    Delete();
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\dirlink"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\a.txt"));
    ASSERT_FALSE(Fake().log.empty());
    // The link's own failure comes first in the log; the line for DOCS, which cannot go while the
    // link is in it, follows later.
    EXPECT_EQ(Fake().log[0].error, 5u);
    EXPECT_EQ(Fake().log[0].text, "C:\\WORK\\DOCS\\dirlink");
}

TEST_F(DeleteTreeTest, AnEntryThatCannotBeCheckedForALinkStays) {
    state.unknown.insert("C:\\WORK\\DOCS\\OLD");
    Delete();
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\OLD\\b.txt"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\NEW"));
    ASSERT_FALSE(Fake().log.empty());
    EXPECT_EQ(Fake().log[0].error, 32u);
    EXPECT_EQ(Fake().log[0].text, "C:\\WORK\\DOCS\\OLD");
    EXPECT_EQ(Fake().messages, OneDeletionError());
}

// Directories the deletion does not enter, each left as it is with its own line, and the
// directories above it as not empty; everything else goes.
struct NotEnteredCase {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> kept, gone, lines;
};

void PrintTo(const NotEnteredCase& c, std::ostream* os) { *os << c.name; }

class NotEnteredTest : public DeleteTreeTest, public ::testing::WithParamInterface<NotEnteredCase> {};

TEST_P(NotEnteredTest, StaysWithItsLineAndTheRestGoes) {
    const NotEnteredCase& c = GetParam();
    c.arrange();
    Delete();
    for (const std::string& path : c.kept) EXPECT_TRUE(Exists(path)) << path;
    for (const std::string& path : c.gone) EXPECT_FALSE(Exists(path)) << path;
    EXPECT_EQ(LinesAfterRescan(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Directories, NotEnteredTest,
    ::testing::Values(
        // A bind mount of the chosen directory below itself: entered, it would lead round again.
        NotEnteredCase{"OneShowingAnAncestor",
                       [] {
                           AddFakeTree("C:\\WORK\\", {"DOCS\\OLD\\LOOP\\"});
                           Fake().aliases["C:\\WORK\\DOCS\\OLD\\LOOP\\"] = "C:\\WORK\\DOCS\\";
                       },
                       {"C:\\WORK\\DOCS\\OLD\\LOOP", "C:\\WORK\\keep.txt"},
                       {"C:\\WORK\\DOCS\\a.txt", "C:\\WORK\\DOCS\\NEW", "C:\\WORK\\DOCS\\OLD\\b.txt"},
                       {"1921 C:\\WORK\\DOCS\\OLD\\LOOP", "145 C:\\WORK\\DOCS\\OLD", "145 C:\\WORK\\DOCS"}},
        NotEnteredCase{"OneAnotherFileSystemIsMountedOn",
                       [] {
                           AddFakeTree("C:\\WORK\\", {"DOCS\\MNT\\m.txt 5"});
                           Fake().mountPoints.insert("C:\\WORK\\DOCS\\MNT\\");
                       },
                       {"C:\\WORK\\DOCS\\MNT\\m.txt"},
                       {"C:\\WORK\\DOCS\\a.txt", "C:\\WORK\\DOCS\\OLD"},
                       {"17 C:\\WORK\\DOCS\\MNT", "145 C:\\WORK\\DOCS"}},
        NotEnteredCase{"TheChosenOneAsAMountPoint", [] { Fake().mountPoints.insert("C:\\WORK\\DOCS\\"); },
                       {"C:\\WORK\\DOCS\\a.txt", "C:\\WORK\\DOCS\\OLD\\DEEP\\c.txt"},
                       {},
                       {"17 C:\\WORK\\DOCS"}},
        // A host's twin listed first under the other's name: that name must not take the other.
        NotEnteredCase{"OneListedUnderTheNameOfAnother",
                       [] {
                           AddFakeTree(u"C:\\WORK\\DOCS\\", {u"\uFFFD\uFFFD\\valid.txt 1"});
                           FakeEntry twin("\xFF\xFE", AttrDirectory);
                           twin.listedAs = u"\uFFFD\uFFFD";
                           auto& docs = Fake().dirs["C:\\WORK\\DOCS\\"];
                           docs.insert(docs.begin() + 2, twin);
                           AddFakeTree("C:\\WORK\\DOCS\\\xFF\xFE\\", {"hidden.txt 5"});
                       },
                       {"C:\\WORK\\DOCS\\\xFF\xFE\\hidden.txt"},
                       {"C:\\WORK\\DOCS\\??", "C:\\WORK\\DOCS\\OLD"},
                       {"1113 C:\\WORK\\DOCS\\??", "145 C:\\WORK\\DOCS"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A host lists a name that is no UTF-8 with U+FFFD, so two entries may be listed under
// one name: the check is told so for both, and for nothing listed once (a name of U+FFFD
// beside another one, or beside the same name in another directory).
TEST_F(DeleteTreeTest, TheCheckIsToldOfEveryNameListedForTwoEntries) {
    AddFakeTree(u"C:\\WORK\\DOCS\\", {u"\uFFFD\uFFFD\\valid.txt 1", u"NEW\\\uFFFD\uFFFD 2"});
    auto& docs = Fake().dirs["C:\\WORK\\DOCS\\"];
    FakeEntry twin("\xFF\xFE", AttrDirectory), lone("a\xFF", 0x20, 1);
    twin.listedAs = u"\uFFFD\uFFFD";
    lone.listedAs = u"a\uFFFD";
    docs.insert(docs.begin() + 1, twin);
    docs.push_back(lone);
    Delete();
    ASSERT_EQ(state.notAlone.size(), 2u);
    EXPECT_EQ(state.notAlone[0], state.notAlone[1]);
    EXPECT_EQ(state.notAlone[0].compare(0, 13, "C:\\WORK\\DOCS\\"), 0) << state.notAlone[0];
    EXPECT_EQ(state.notAlone[0].find('\\', 13), std::string::npos) << state.notAlone[0];
}

// A name no Windows entry can have (a host lists a mail file's "…:2,S" as it is) goes by
// name through its directory's host side, asked about when read-only like any other; a
// directory so named goes only when empty, since nothing in it can be reached.
TEST_F(DeleteTreeTest, NamesNoWindowsEntryCanHaveGoThroughTheHostSide) {
    auto& docs = Fake().dirs["C:\\WORK\\DOCS\\"];
    docs.push_back({"1234.host:2,S", 0x21, 5, 5});
    docs.push_back({"q?", 0x20, 1, 1});
    docs.push_back({"empty|dir", AttrDirectory});
    docs.push_back({"full|dir", AttrDirectory});
    Fake().dirs["C:\\WORK\\DOCS\\empty|dir\\"] = {{".", AttrDirectory}, {"..", AttrDirectory}};
    Fake().dirs["C:\\WORK\\DOCS\\full|dir\\"] = {{".", AttrDirectory}, {"..", AttrDirectory}, {"inner.txt", 0x20, 1}};
    Delete();
    ASSERT_EQ(state.questions.size(), 2u);
    EXPECT_EQ(state.questions[1], "READ ONLY|'C:\\WORK\\DOCS\\1234.host:2,S' のファイルは読み出し専用ですが削除しますか");
    for (const char* gone : {"C:\\WORK\\DOCS\\1234.host:2,S", "C:\\WORK\\DOCS\\q?", "C:\\WORK\\DOCS\\empty|dir"}) {
        EXPECT_FALSE(Exists(gone)) << gone;
        EXPECT_EQ(std::count(state.steps.begin(), state.steps.end(), std::string("odd:") + gone), 1) << gone;
    }
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\full|dir\\inner.txt"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\OLD"));
    EXPECT_EQ(LinesAfterRescan(), (std::vector<std::string>{"123 C:\\WORK\\DOCS\\full|dir", "145 C:\\WORK\\DOCS"}));
    EXPECT_EQ(Fake().messages, OneDeletionError());
}

// Attributes belong to the file, not to a name: a read-only entry that stays keeps them,
// and so does a file's other name outside the tree once the tree's name is gone.
TEST_F(DeleteTreeTest, AReadOnlyFileOrDirectoryKeepsItsAttributeWhereverItStays) {
    const struct {
        const char* what;
        std::vector<const char*> readOnly;
        std::function<void()> arrange;
        std::deque<bool> answers;   // empty: nothing is asked about read-only entries
        const char* kept;           // must still be there, read-only
    } cases[] = {
        {"a directory that stays since a file in it was declined",
         {"C:\\WORK\\DOCS\\OLD\\DEEP\\c.txt", "C:\\WORK\\DOCS\\OLD"}, [] {},
         {true, false, true},   // the tree yes, c.txt no, OLD yes
         "C:\\WORK\\DOCS\\OLD"},
        // As under Wine for a name something is mounted on, which fails only at the close.
        {"a file whose removal reported done removed nothing", {"C:\\WORK\\DOCS\\a.txt"},
         [] { Fake().removeIgnored.insert("C:\\WORK\\DOCS\\a.txt"); }, {}, "C:\\WORK\\DOCS\\a.txt"},
        {"a file with another name outside the tree", {"C:\\WORK\\DOCS\\a.txt", "C:\\WORK\\keep.txt"},
         [] { Entry("C:\\WORK\\DOCS\\a.txt")->alsoNamed = "C:\\WORK\\keep.txt"; }, {}, "C:\\WORK\\keep.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        for (const char* path : c.readOnly) MarkReadOnly(path);
        c.arrange();
        Settings.AllDelFlag = c.answers.empty() ? 0 : 1;
        state.answers = c.answers;
        Delete();
        ASSERT_TRUE(Exists(c.kept));
        EXPECT_TRUE(Entry(c.kept)->attributes & AttrReadOnly);
    }
}

// Where the host removes names itself, as under Wine: after the checks through the
// entry's own handle, the name goes by the host's call once that handle is closed, only
// while it holds the entry checked, whatever its attributes.
std::string heldByAnother;   // a name another entry holds once its handle is closed
long removals, attributeChanges, fileQueries;

uint32_t HostRemoval(FsNode* directory, const char16_t* name, bool, const FsInfo& checked) {
    std::string path = PathOf(directory, name);
    if (path == heldByAnother) Entry(path)->serial = 7;
    FsNode* node = nullptr;
    if (FakeFileSystem().Open(directory, name, FsExamine, &node) != 0) return 0;
    FsInfo now = {};
    uint32_t error = FakeFileSystem().Query(node, &now);
    FakeFileSystem().Close(node);
    if (error) return error;
    if (now.fileIndex != checked.fileIndex || (now.attributes & AttrDirectory) != (checked.attributes & AttrDirectory))
        return ErrorEntryChanged;
    if (Entry(path)->attributes & AttrDirectory) {
        for (const FakeEntry& inner : Fake().dirs[path + "\\"])
            if (inner.name != "." && inner.name != "..") return 145;
        Fake().dirs.erase(path + "\\");
    }
    auto& entries = Fake().dirs[Parent(path)];
    entries.erase(entries.begin() + (Entry(path) - entries.data()));
    Fake().removed.push_back(path);
    if (Fake().onRemoved) Fake().onRemoved(path);
    return 0;
}

TEST_F(DeleteTreeTest, WhereTheHostRemovesNamesNoneGoesThroughAHandleAndNothingIsCleared) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::vector<const char*> gone, kept;
        std::vector<std::string> lines;   // after the rescan
        size_t questions;                 // the tree's, and one for each read-only entry
        const char* stillReadOnly;
    } cases[] = {
        {"a plain tree", [] {}, {"C:\\WORK\\DOCS"}, {"C:\\WORK\\keep.txt"}, {}, 1, nullptr},
        {"a read-only file with another name outside the tree, asked about",
         [] {
             Settings.AllDelFlag = 1;
             Entry("C:\\WORK\\DOCS\\a.txt")->attributes |= AttrReadOnly;
             Entry("C:\\WORK\\keep.txt")->attributes |= AttrReadOnly;
             Entry("C:\\WORK\\DOCS\\a.txt")->alsoNamed = "C:\\WORK\\keep.txt";
         },
         {"C:\\WORK\\DOCS"}, {"C:\\WORK\\keep.txt"}, {}, 2, "C:\\WORK\\keep.txt"},
        {"a name another entry holds by the time it goes",
         [] { heldByAnother = "C:\\WORK\\DOCS\\OLD\\b.txt"; },
         {"C:\\WORK\\DOCS\\a.txt", "C:\\WORK\\DOCS\\OLD\\DEEP", "C:\\WORK\\DOCS\\NEW"},
         {"C:\\WORK\\DOCS\\OLD\\b.txt"},
         {"1006 C:\\WORK\\DOCS\\OLD\\b.txt", "145 C:\\WORK\\DOCS\\OLD", "145 C:\\WORK\\DOCS"}, 1, nullptr},
    };
    FsOps counted = FakeFileSystem();
    counted.Remove = [](FsNode* node) {
        ++removals;
        return FakeFileSystem().Remove(node);
    };
    counted.SetAttributes = [](FsNode* node, uint32_t attributes) {
        ++attributeChanges;
        return FakeFileSystem().SetAttributes(node, attributes);
    };
    counted.Query = [](FsNode* node, FsInfo* info) {
        uint32_t error = FakeFileSystem().Query(node, info);
        if (!error && !(info->attributes & AttrDirectory)) ++fileQueries;
        return error;
    };
    DeleteOps ops = fakeDeleteOps;
    ops.EnsureGone = HostRemoval;
    // Where the link check tells each entry's identity, the removal compares the name
    // with that one, and no file's own handle is asked.
    for (bool tellsIdentity : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (tellsIdentity ? ", identities told by the link check" : ""));
            state = FakeDisk{};
            SetUp();
            state.tellsIdentity = tellsIdentity;
            heldByAnother.clear();
            removals = attributeChanges = fileQueries = 0;
            Settings.AllDelFlag = 0;
            c.arrange();
            RunPlatform run = FakeRun();
            run.fs = &counted;
            EXPECT_EQ(DeleteTree(run, ops, "C:\\WORK\\DOCS", ScanRoot, 1), 0);
            for (const char* path : c.gone) EXPECT_FALSE(Exists(path)) << path;
            for (const char* path : c.kept) EXPECT_TRUE(Exists(path)) << path;
            EXPECT_EQ(LinesAfterRescan(), c.lines);
            EXPECT_EQ(removals, 0);
            EXPECT_EQ(attributeChanges, 0);
            EXPECT_EQ(state.questions.size(), c.questions);
            if (c.stillReadOnly) {
                EXPECT_TRUE(Entry(c.stillReadOnly)->attributes & AttrReadOnly);
            }
            if (tellsIdentity) {
                EXPECT_EQ(fileQueries, 0);
            }
        }
    }
}

// An entry put in a directory after its listing was never checked: it stays, with a
// line naming it, and so does the directory; whether the name is new or one that was
// just removed, and whether the removal goes through the handle or the host's call.
TEST_F(DeleteTreeTest, AnEntryPutInADirectoryAfterItsListingStaysWithItsOwnLine) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::vector<const char*> kept;
        std::vector<std::string> lines;   // after the rescan
    } cases[] = {
        {"a file beside the listed ones",
         [] {
             disk->onCheck = [](const std::string& path) {
                 if (path == "C:\\WORK\\DOCS\\OLD\\b.txt") Fake().dirs["C:\\WORK\\DOCS\\OLD\\"].push_back({"late.txt", 0x20, 5});
             };
         },
         {"C:\\WORK\\DOCS\\OLD\\late.txt"},
         {"1006 C:\\WORK\\DOCS\\OLD\\late.txt", "145 C:\\WORK\\DOCS\\OLD", "145 C:\\WORK\\DOCS"}},
        {"a directory with a file, in the chosen directory",
         [] {
             disk->onCheck = [](const std::string& path) {
                 if (path == "C:\\WORK\\DOCS\\a.txt") AddFakeTree("C:\\WORK\\DOCS\\", {"LATE\\x.txt 1"});
             };
         },
         {"C:\\WORK\\DOCS\\LATE\\x.txt"},
         {"1006 C:\\WORK\\DOCS\\LATE", "145 C:\\WORK\\DOCS"}},
        {"another file under the name of one just removed",
         [] {
             Fake().onRemoved = [](const std::string& removed) {
                 if (removed != "C:\\WORK\\DOCS\\OLD\\b.txt") return;
                 FakeEntry again("b.txt", 0x20, 9);
                 again.serial = 1;
                 Fake().dirs["C:\\WORK\\DOCS\\OLD\\"].push_back(again);
             };
         },
         {"C:\\WORK\\DOCS\\OLD\\b.txt"},
         {"1006 C:\\WORK\\DOCS\\OLD\\b.txt", "145 C:\\WORK\\DOCS\\OLD", "145 C:\\WORK\\DOCS"}},
        // What stayed with its own line is no newcomer, nor is a directory left unentered.
        {"a locked file and no recursion",
         [] {
             Fake().removeErrors["C:\\WORK\\DOCS\\a.txt"] = 32;
             disk->onCheck = [](const std::string& path) {
                 if (path == "C:\\WORK\\DOCS\\a.txt") Fake().dirs["C:\\WORK\\DOCS\\"].push_back({"late.txt", 0x20, 5});
             };
         },
         {"C:\\WORK\\DOCS\\a.txt", "C:\\WORK\\DOCS\\OLD\\b.txt", "C:\\WORK\\DOCS\\late.txt"},
         {"32 C:\\WORK\\DOCS\\a.txt", "1006 C:\\WORK\\DOCS\\late.txt", "145 C:\\WORK\\DOCS"}},
    };
    DeleteOps host = fakeDeleteOps;
    host.EnsureGone = HostRemoval;
    for (const DeleteOps* ops : std::vector<const DeleteOps*>{&fakeDeleteOps, &host}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (ops == &host ? ", removed by the host" : ""));
            state = FakeDisk{};
            SetUp();
            heldByAnother.clear();
            c.arrange();
            // Locked files are the handle's removal alone: there the host's stands for none.
            bool locked = !Fake().removeErrors.empty();
            if (locked && ops == &host) continue;
            EXPECT_EQ(DeleteTree(FakeRun(), *ops, "C:\\WORK\\DOCS", ScanRoot, locked ? 0 : 1), 0);
            for (const char* path : c.kept) EXPECT_TRUE(Exists(path)) << path;
            EXPECT_EQ(LinesAfterRescan(), c.lines);
            EXPECT_EQ(Fake().messages, OneDeletionError());
        }
    }
}

TEST_F(DeleteTreeTest, AChosenPathThatIsNowALinkLosesOnlyTheLink) {
    // The listing behind DOCS stays in the fake, playing the part of the link's target.
    Entry("C:\\WORK\\DOCS")->attributes |= AttrReparsePoint;
    Delete();
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS"));
    // What the link points to (the listing behind it) is untouched.
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\OLD\\b.txt"));
    // One removal, against eight for the same path as a real directory.
    EXPECT_EQ(Removed(), std::vector<std::string>{"C:\\WORK\\DOCS"});
    EXPECT_EQ(state.steps, (std::vector<std::string>{"busy", "unlink:C:\\WORK\\DOCS", "rescan:C:\\WORK\\",
                                                     "top:C:\\WORK\\", "idle", "drive:C:\\WORK\\"}));
}

TEST_F(DeleteTreeTest, APathThatNoLongerExistsIsToldAndRescanned) {
    Delete("C:\\WORK\\GONE");
    EXPECT_TRUE(Removed().empty());
    ASSERT_EQ(Fake().messages.size(), 1u);
    EXPECT_EQ(Fake().messages[0], (std::pair<int, std::string>{MSG_NOFILE, "C:\\WORK\\GONE"}));
    // The same steps as after a real deletion: the list was out of date, so the root is scanned
    // again although nothing was removed.
    EXPECT_EQ(state.steps, (std::vector<std::string>{"busy", "rescan:C:\\WORK\\", "top:C:\\WORK\\", "idle",
                                                     "drive:C:\\WORK\\"}));
}

TEST_F(DeleteTreeTest, DriveRootsAreRefusedBeforeAnyQuestion) {
    for (const char* root : {"C:", "C:\\", "\\\\SERVER\\SHARE", "\\\\SERVER\\SHARE\\", "", "\\",
                             "\\\\?\\C:\\", "\\\\?\\UNC\\SERVER\\SHARE"}) {
        // Assigns into the same object, so disk still points at it.
        state = FakeDisk{};
        Fake().messages.clear();
        Fake().removed.clear();
        Delete(root);
        EXPECT_TRUE(state.questions.empty()) << root;
        EXPECT_TRUE(Removed().empty()) << root;
        // One message tells the user why nothing happens.
        EXPECT_EQ(MessageIds(), std::vector<int>{MSG_DELETEERROR}) << root;
    }
}

TEST_F(DeleteTreeTest, OnlyFullPathsOfPlainNamesAreAskedAbout) {
    AddFakeTree("A:\\WORK\\", {"DOCS\\f.txt 1"});
    AddFakeTree("Z:\\WORK\\", {"DOCS\\f.txt 1"});
    const struct { const char16_t* path; bool asked; } cases[] = {
        {u"C:\\WORK\\DOCS", true},           {u"c:\\WORK\\DOCS\\", true},
        {u"a:\\WORK\\DOCS", true},           {u"Z:\\WORK\\DOCS", true},   // the drive letters at either end
        {u"z:\\WORK\\DOCS", true},
        {u"\\\\SERVER\\SHARE\\X", true},     {u"\\\\?\\C:\\WORK\\DOCS", true},
        {u"\\\\?\\UNC\\SERVER\\SHARE\\X", true},
        {u"C:\\WORK\\..\\WORK\\DOCS", false}, {u"C:\\WORK\\.\\DOCS", false},
        {u"C:\\WORK\\DOCS\\..", false},      {u"C:\\WORK/DOCS", false},
        {u"C:\\WORK\\DO?S", false},          {u"C:\\WORK\\*", false},
        {u"C:\\WORK\\\\DOCS", false},        {u"C:WORK\\DOCS", false},
        {u"WORK\\DOCS", false},             {u"\\WORK\\DOCS", false},
        {u"\\\\SERVER\\\\X", false},         {u"1:\\WORK", false},
    };
    for (const auto& c : cases) {
        state = FakeDisk{};
        state.answers = {false};
        Fake().messages.clear();
        std::u16string path = c.path;
        EXPECT_EQ(DeleteTree(FakeRun(), fakeDeleteOps, "shown", path, ScanRoot, 1), 0);
        EXPECT_EQ(state.questions.size(), c.asked ? 1u : 0u) << std::string(path.begin(), path.end());
        EXPECT_EQ(MessageIds().size(), c.asked ? 0u : 1u) << std::string(path.begin(), path.end());
    }
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS"));
}

TEST_F(DeleteTreeTest, AbortStopsAtTheNextEntryWithoutRescan) {
    // Sets the flag from inside the first removal, as a user would while the deletion is running.
    Fake().onRemoved = [](const std::string&) { AbortFlag = true; };
    Delete();
    EXPECT_EQ(Removed().size(), 1u);
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS"));
    // The commands are released, but the root is not scanned and the list stays in DOCS at level
    // 2.
    EXPECT_EQ(state.steps, (std::vector<std::string>{"busy", "idle", "drive:C:\\WORK\\DOCS\\"}));
    // The deletion takes the flag back, or the next operation would stop at once.
    EXPECT_FALSE(AbortFlag);
    EXPECT_EQ(CurrentLevel, 2);
}

TEST_F(DeleteTreeTest, AQuitMetWhileDrainingStopsTheDeletionAndStaysPending) {
    // The quit arrives at the first drain, which comes before any entry is removed.
    Fake().quitAtDrain = 0;
    Delete();
    EXPECT_TRUE(Removed().empty());
    // Unlike an abort, the quit is not used up here: it stays pending for the code that ends the
    // program.
    EXPECT_TRUE(QuitPending);
    EXPECT_EQ(state.steps, (std::vector<std::string>{"busy", "idle", "drive:C:\\WORK\\DOCS\\"}));
}

TEST_F(DeleteTreeTest, AbortDuringTheRescanShowsAborted) {
    AddFakeTree("C:\\WORK\\", {"EMPTY\\"});
    DeleteOps ops = fakeDeleteOps;
    ops.Rescan = [](const char* root) {
        ShowTopOf(root);
        // The walk had appended one row when the abort came.
        AppendDirRow(&DirTab, "C:\\WORK\\HALF\\", 1, 0, 0, 0, 0);
        TallyExtension(&ExtTab, "half.txt", 1, 0);
        AbortFlag = true;
        disk->steps.push_back("rescan");
    };
    ASSERT_EQ(CreateTables(&DirTab, &ExtTab), 0);
    EXPECT_EQ(DeleteTree(FakeRun(), ops, "C:\\WORK\\EMPTY", ScanRoot, 1), 0);
    EXPECT_EQ(Fake().status.back(), "中断");
    EXPECT_EQ(DirTab.count, 0u) << "no half-walked rows are left for the view commands";
    EXPECT_EQ(ExtTab.count, 0u);
    DestroyTables(&DirTab, &ExtTab);
    EXPECT_EQ(state.steps, (std::vector<std::string>{"busy", "rescan", "idle", "drive:C:\\WORK\\"}));
    EXPECT_FALSE(AbortFlag);
}

TEST_F(DeleteTreeTest, AnEmptyDirectoryShowsOnlyItsOwnPath) {
    AddFakeTree("C:\\WORK\\", {"EMPTY\\"});
    Fake().status.clear();
    Delete("C:\\WORK\\EMPTY");
    EXPECT_FALSE(Exists("C:\\WORK\\EMPTY"));
    // A status text for the chosen directory is shown whatever the time slice says, and there is
    // no other entry to show.
    EXPECT_EQ(Fake().status, std::vector<std::string>{"C:\\WORK\\EMPTY"});
}

TEST_F(DeleteTreeTest, WithoutRecursionSubdirectoriesStay) {
    EXPECT_EQ(DeleteContents(FakeRun(), fakeDeleteOps, "C:\\WORK\\DOCS", u"C:\\WORK\\DOCS", 0), 0);
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\a.txt"));
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\OLD\\b.txt"));
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\NEW"));
}

TEST_F(DeleteTreeTest, AnUnreadableDirectoryIsLoggedAndTreatedAsEmpty) {
    Fake().unreadable["C:\\WORK\\DOCS\\OLD\\"] = 5;
    Delete();
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\OLD"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\NEW"));
    ASSERT_FALSE(Fake().log.empty());
    EXPECT_EQ(Fake().log[0].error, 5u);
    // The line names the listing that failed, with its pattern, rather than the directory. OLD
    // then counts as empty, and trying to remove it fails because it is not.
    EXPECT_EQ(Fake().log[0].text, "C:\\WORK\\DOCS\\OLD\\*.*");
}

TEST_F(DeleteTreeTest, NamesWithTrailBackslashesAreJoinedWhole) {
    // 表 is 0x95 0x5C: a path ending in it must still get its own separator.
    AddFakeTree("C:\\WORK\\", {"表\\能.txt 1", "表\\ソ\\x 1"});
    Delete("C:\\WORK\\表");
    EXPECT_FALSE(Exists("C:\\WORK\\表"));
    // The deepest path crosses two names ending in the byte 0x5C. A join that took that byte for a
    // separator would leave one out and miss the file.
    EXPECT_NE(std::find(Removed().begin(), Removed().end(), "C:\\WORK\\表\\ソ\\x"), Removed().end());
    EXPECT_TRUE(Fake().log.empty());
}

TEST_F(DeleteTreeTest, EntriesWhosePathsPassAPathBufferAreDeletedLikeAnyOther) {
    // Four directories of 250 bytes reach 1017 bytes; the files below pass 1023.
    std::string deep = "C:\\WORK\\DOCS\\";
    std::string line;
    // Each level adds 251 bytes with its separator: 13 + 4 * 251 = 1017. The file with the
    // ten-digit name therefore ends at 1027.
    for (int i = 0; i < 4; ++i) line += std::string(250, static_cast<char>('a' + i)) + "\\";
    AddFakeTree(deep, {line + "0123456789 1", line + "short 1"});
    std::string inner = deep + line;
    Delete();
    EXPECT_FALSE(Exists(inner + "0123456789"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS"));
    EXPECT_NE(std::find(Removed().begin(), Removed().end(), inner + "0123456789"), Removed().end());
    EXPECT_TRUE(Fake().log.empty());
    EXPECT_TRUE(Fake().messages.empty());
}

// What the hook for compress-then-delete is asked, and what a refusal keeps.
struct Asked {
    std::vector<std::string> paths;       // relative true paths, in the code page
    std::map<std::string, FsInfo> infos;
    std::string refuse;
};

// Notes each path with the information given for it, then refuses the one named in refuse. context
// is the pointer the test put in mayRemoveContext.
uint32_t RecordAndRefuse(void* context, const TrueText& path, const FsInfo& info) {
    Asked* asked = static_cast<Asked*>(context);
    bool lossy = false;
    std::string text = FakeToText(path, &lossy);
    asked->paths.push_back(text);
    asked->infos[text] = info;
    // The cast gives both branches the same unsigned type; without it an enumerator would be mixed
    // with a plain number.
    return text == asked->refuse ? static_cast<uint32_t>(ErrorEntryChanged) : 0u;
}

TEST_F(DeleteTreeTest, AnEntryTheHookRefusesStaysWithItsLineAndSoDoTheDirectoriesAboveIt) {
    Fake().dirs["C:\\WORK\\DOCS\\"].push_back({"dirlink", AttrDirectory | AttrReparsePoint, 0, 0});
    MarkReadOnly("C:\\WORK\\DOCS\\OLD\\b.txt");
    Asked asked;
    asked.refuse = "OLD\\b.txt";
    DeleteOps ops = fakeDeleteOps;
    ops.MayRemove = RecordAndRefuse;
    ops.mayRemoveContext = &asked;
    EXPECT_EQ(DeleteTree(FakeRun(), ops, "C:\\WORK\\DOCS", ScanRoot, 1), 0);

    std::vector<std::string> sorted = asked.paths;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"", "NEW", "NEW\\d.txt", "OLD", "OLD\\DEEP", "OLD\\DEEP\\c.txt",
                                                "OLD\\b.txt", "a.txt", "dirlink"}));
    EXPECT_EQ(asked.paths.back(), "") << "the chosen directory is asked last";
    EXPECT_EQ(asked.infos["OLD\\DEEP\\c.txt"].size, 3u);
    EXPECT_TRUE(asked.infos["dirlink"].attributes & AttrReparsePoint);
    EXPECT_TRUE(asked.infos["OLD"].attributes & AttrDirectory);

    // The refused file is not asked about as read-only: it is not going.
    EXPECT_EQ(state.questions.size(), 1u);
    EXPECT_TRUE(Exists("C:\\WORK\\DOCS\\OLD\\b.txt"));
    EXPECT_TRUE(Entry("C:\\WORK\\DOCS\\OLD\\b.txt")->attributes & AttrReadOnly);
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\OLD\\DEEP"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\NEW"));
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\dirlink"));
    std::vector<std::string> lines;
    for (size_t i = 0; i < Fake().log.size() / 2; ++i)
        lines.push_back(std::to_string(Fake().log[i].error) + " " + Fake().log[i].text);
    EXPECT_EQ(lines, (std::vector<std::string>{"1006 C:\\WORK\\DOCS\\OLD\\b.txt", "145 C:\\WORK\\DOCS\\OLD",
                                               "145 C:\\WORK\\DOCS"}));
    EXPECT_EQ(Fake().messages, OneDeletionError());
}

// An entry that is not what was listed and checked by the time it is reached, or that
// a removal reported as done still holds: it stays, with its line, and so does DOCS.
struct ChangedCase {
    const char* name;
    const char* path;
    std::function<void(FakeDisk*, const char*)> arrange;
};

class ChangedEntries : public DeleteTreeTest, public ::testing::WithParamInterface<ChangedCase> {
protected:
    void ExpectItStayedWithALine(const char* path) {
        EXPECT_TRUE(Exists(path));
        EXPECT_FALSE(Exists("C:\\WORK\\DOCS\\NEW"));
        ASSERT_FALSE(Fake().log.empty());
        EXPECT_EQ(Fake().log[0].error, ErrorEntryChanged);
        EXPECT_EQ(Fake().log[0].text, path);
        EXPECT_EQ(Fake().messages, OneDeletionError());
        EXPECT_TRUE(Exists("C:\\WORK\\DOCS"));
    }
};

TEST_P(ChangedEntries, StayWithALine) {
    const ChangedCase& c = GetParam();
    c.arrange(&state, c.path);
    Delete();
    ExpectItStayedWithALine(c.path);
}

// Where the host removes names and its link check tells identities, no file's own
// handle is asked: the check and the removal's look at the name find the change.
TEST_P(ChangedEntries, StayWithALineWhereTheHostRemovesByTheIdentityChecked) {
    const ChangedCase& c = GetParam();
    state.tellsIdentity = true;
    heldByAnother.clear();
    c.arrange(&state, c.path);
    if (!Fake().removeIgnored.empty()) GTEST_SKIP() << "a removal through a handle";
    DeleteOps host = fakeDeleteOps;
    host.EnsureGone = HostRemoval;
    EXPECT_EQ(DeleteTree(FakeRun(), host, "C:\\WORK\\DOCS", ScanRoot, 1), 0);
    ExpectItStayedWithALine(c.path);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChangedEntries,
    ::testing::Values(
        ChangedCase{"AnotherIdentityThanTheCheckTold", "C:\\WORK\\DOCS\\a.txt",
                    [](FakeDisk* d, const char* path) { d->swapped.insert(path); }},
        ChangedCase{"ADirectoryWithAnotherIdentity", "C:\\WORK\\DOCS\\OLD",
                    [](FakeDisk* d, const char* path) { d->swapped.insert(path); }},
        ChangedCase{"ARemovalThatRemovedNothing", "C:\\WORK\\DOCS\\a.txt",
                    [](FakeDisk*, const char* path) { Fake().removeIgnored.insert(path); }},
        ChangedCase{"AListedFileThatIsADirectoryNow", "C:\\WORK\\DOCS\\a.txt",
                    [](FakeDisk* d, const char* path) {
                        std::string changed = path;
                        d->onCheck = [changed](const std::string& checked) {
                            if (checked != changed) return;
                            Entry(changed)->attributes = AttrDirectory;
                            Fake().dirs[changed + "\\"] = {{".", AttrDirectory}, {"..", AttrDirectory}};
                        };
                    }},
        // Another file under the listed name before the deletion reaches it: not the one listed.
        ChangedCase{"AnotherFileUnderTheListedName", "C:\\WORK\\DOCS\\a.txt",
                    [](FakeDisk* d, const char* path) {
                        std::string changed = path;
                        d->onCheck = [changed](const std::string& checked) {
                            if (checked == changed) Entry(changed)->serial = 1;
                        };
                    }},
        // Another file under the name of one just removed was never checked.
        ChangedCase{"AnotherFileUnderTheNameOfOneJustRemoved", "C:\\WORK\\DOCS\\a.txt",
                    [](FakeDisk*, const char* path) {
                        std::string changed = path;
                        Fake().onRemoved = [changed](const std::string& removed) {
                            if (removed != changed) return;
                            FakeEntry again("a.txt", 0x20, 9);
                            again.serial = 1;
                            Fake().dirs["C:\\WORK\\DOCS\\"].push_back(again);
                        };
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The window stays live on a time slice: with the clock standing still one drain and
// two status texts serve the whole tree; with every tick past the slices, each entry
// gets its own.
TEST_F(DeleteTreeTest, TheStatusBarAndTheDrainFollowTheClockNotTheEntries) {
    // With the clock still, the first entry and DOCS are shown. With 100 ms a tick, past the 40 ms
    // slice, all eight entries are shown, and the drains match the seven entries below DOCS.
    const struct { uint32_t clockStep; size_t statuses, drains; } cases[] = {{0, 2, 1}, {100, 8, 7}};
    for (const auto& c : cases) {
        // Installs a new fake with zero counters; the reset below it starts the drain's slice
        // afresh for each row.
        InstallFakeHost();
        ResetDrainClock();
        AddFakeTree("C:\\", {"WORK\\"});
        AddFakeTree("C:\\WORK\\", {"DOCS\\a.txt 1", "DOCS\\OLD\\b.txt 2", "DOCS\\OLD\\DEEP\\c.txt 3",
                                    "DOCS\\NEW\\d.txt 4"});
        Fake().clockStep = c.clockStep;
        Delete();
        EXPECT_FALSE(Exists("C:\\WORK\\DOCS"));
        ASSERT_EQ(Removed().size(), 8u);
        EXPECT_EQ(Fake().status.size(), c.statuses) << c.clockStep;
        EXPECT_EQ(Fake().status.back(), "C:\\WORK\\DOCS") << c.clockStep;
        EXPECT_EQ(Fake().drains, c.drains) << c.clockStep;
    }
}

void* DeleteOnThread(void* path) {
    DeleteTree(FakeRun(), fakeDeleteOps, static_cast<const char*>(path), ScanRoot, 1);
    return nullptr;
}

TEST_F(DeleteTreeTest, ATreeFarDeeperThanAPathBufferIsDeletedWithoutRecursion) {
    // 3,000 levels; the deletion runs on a thread with a small stack, which a call per
    // level would overflow.
    std::string line;
    for (int i = 0; i < 3000; ++i) line += "d\\";
    AddFakeTree("C:\\WORK\\DOCS\\", {line + "leaf.txt 1"});
    // The pthread calls are used because std::thread has no way to set a stack size.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // 256 KiB over 3,000 levels leaves about 87 bytes a level, too little for a nested call at
    // each.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    char path[] = "C:\\WORK\\DOCS";
    ASSERT_EQ(pthread_create(&thread, &attributes, DeleteOnThread, path), 0);
    // The join must come before the checks, and it also keeps path alive for as long as the thread
    // reads it.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_FALSE(Exists("C:\\WORK\\DOCS"));
    // The 3,000 directories, the eight entries of the usual tree with DOCS, and leaf.txt.
    EXPECT_EQ(Removed().size(), 3000u + 8u + 1u);
    EXPECT_TRUE(Fake().log.empty());
}

}  // namespace
