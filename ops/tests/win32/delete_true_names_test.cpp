// Deletion by true names on the real file system: a name the code page lacks, a
// trailing dot or blank, paths far past MAX_PATH. Each deletion must take exactly the
// entry it was given and leave every sibling whose narrow spelling looks the same.
#include "ops/win32/delete_tree_win32.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "res/resource.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/quiet_deletion.h"
#include "testing/win32/recording_host.h"
#include "testing/win32/true_tree.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <cctype>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

// Each test builds a tree under a fresh temporary root, has DeleteTree remove one entry, then
// compares three things: what is left on disk, which questions were asked and what the recording
// host received. The fixture keeps the wide path as the real target and derives the narrow text
// from it, so both go into the same call. Answer takes no context argument, so the scripted
// replies and the questions asked are globals that SetUp clears. A test therefore queues its
// answers before calling Delete and reads the results afterwards.
std::deque<bool> answers;
std::vector<std::string> questions;

bool Answer(const char* text, const char*) {
    questions.push_back(text);
    // An exhausted queue means yes, so a test scripts replies only up to the last no it needs.
    // With {true, false} the first question gets yes, the second no and a third yes again.
    if (answers.empty()) return true;
    bool yes = answers.front();
    answers.pop_front();
    return yes;
}

class DeleteTrueNames : public ::testing::Test {
protected:
    void SetUp() override {
        InstallRecordingHost(&recorded);
        ApplyDefaults(&Settings);
        ops = QuietDeletionOps(Answer);
        answers.clear();
        questions.clear();
        // These flags are globals too: a value left by an earlier test would carry over into this
        // one.
        AbortFlag = false;
        QuitPending = false;
        ASSERT_EQ(CreateTables(&DirTab, &ExtTab), 0);
        root = TrueTempDirectory("deltrue");
        ASSERT_FALSE(root.empty());
        SetScanRoot(Text(root).c_str(), ScanRootTruePath);
        SetCurrentPath(ScanRoot, CurrentTruePath);
    }
    void TearDown() override {
        DestroyTables(&DirTab, &ExtTab);
        RemoveTrueTree(root);
    }

    // The path as the user sees it: each name in the code page, "?" where it lacks a character.
    static std::string Text(const std::u16string& path) {
        std::string text;
        size_t start = 0;
        for (;;) {
            size_t slash = path.find(u'\\', start);
            std::u16string name = path.substr(start, slash == std::u16string::npos ? std::u16string::npos : slash - start);
            char part[FsTextBytes] = "";
            bool lossy = false;
            // Each name is converted alone, so the buffer need hold only one name. The lossy flag
            // is ignored because losing characters is expected here.
            EXPECT_TRUE(Fs->ToText(name.data(), name.size(), part, sizeof part, &lossy));
            text += part;
            if (slash == std::u16string::npos) return text;
            text += "\\";
            start = slash + 1;
        }
    }
    void Delete(const std::u16string& rel) {
        std::u16string path = root + rel;
        // Zero is expected even where a declined file leaves the tree standing, so it does not
        // prove that anything went. Tests check that through Exists.
        EXPECT_EQ(DeleteTree(RecordingRun(), ops, Text(path).c_str(), path, ScanRoot, 1), 0);
    }
    bool Exists(const std::u16string& rel) {
        // Ordinary Win32 path parsing drops a trailing dot or blank and would answer for "foo"
        // when asked about "foo.", hence LongPath. Any failed query counts as absent.
        return GetFileAttributesW(LongPath(root + rel).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    uint64_t SizeOf(const std::u16string& rel) {
        WIN32_FILE_ATTRIBUTE_DATA data;
        // No expected size equals this value, so a missing file fails the comparison instead of
        // passing for an empty one.
        if (!GetFileAttributesExW(LongPath(root + rel).c_str(), GetFileExInfoStandard, &data)) return ~0ull;
        return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    }

    HostRecord recorded;
    DeleteOps ops;
    std::u16string root;
};

// Siblings whose narrow names meet: each holds one file of its own size.
const struct {
    const char16_t* name;
    // The size identifies the file: if "foo." were confused with "foo", 222 would turn up where
    // 111 is expected.
    uint64_t size;
} Siblings[] = {
    {u"café", 1000}, {u"cafe", 3000}, {u"한글", 2000}, {u"emoji😀", 4000}, {u"ok", 5000},
    {u"foo.", 111},  {u"foo", 222},   {u"bar ", 333},  {u"bar", 444},
};

class DeleteOneSibling : public DeleteTrueNames, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(DeleteOneSibling, TakesThatEntryAndKeepsEveryOther) {
    std::vector<std::u16string> lines;
    for (const auto& s : Siblings) {
        std::string size = std::to_string(s.size);
        // The size follows the last blank of the line, since the name "bar " holds a blank itself.
        lines.push_back(std::u16string(u"UNI\\") + s.name + u"\\inner\\f.dat " + std::u16string(size.begin(), size.end()));
    }
    MakeTrueTree(root, lines);
    std::u16string chosen = GetParam();
    Delete(u"UNI\\" + chosen);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "'" + Text(root + u"UNI\\" + chosen) + "' を削除しますか");
    for (const auto& s : Siblings) {
        std::u16string file = std::u16string(u"UNI\\") + s.name + u"\\inner\\f.dat";
        // chosen is a u16string, so this compares characters, not pointers.
        if (s.name == chosen) {
            EXPECT_FALSE(Exists(std::u16string(u"UNI\\") + s.name)) << Utf8(s.name);
        } else {
            EXPECT_EQ(SizeOf(file), s.size) << Utf8(s.name);
        }
    }
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_TRUE(recorded.log.empty());
}

// Two names, 한글 and ok, are not chosen in any run and serve only as siblings that must stay.
INSTANTIATE_TEST_SUITE_P(Siblings, DeleteOneSibling,
                         ::testing::Values(u"café", u"cafe", u"foo.", u"foo", u"bar ", u"bar", u"emoji😀"),
                         [](const auto& info) {
                             std::u16string n = info.param;
                             std::string name;
                             // Test names allow only letters, digits and underscores, so "foo." at
                             // index 2 becomes "foo_2". The range check comes first because
                             // isalnum is undefined for values beyond unsigned char.
                             for (char16_t c : n) name += c < 0x80 && std::isalnum(c) ? static_cast<char>(c) : '_';
                             return name + std::to_string(info.index);
                         });

// A chain of names down to depth characters below the chosen directory, a file beside each level.
std::vector<std::u16string> DeepTree(size_t depth, const std::u16string& lossy) {
    std::vector<std::u16string> lines;
    std::u16string path = u"DEEP\\";
    // Depth counts from the chosen directory, without the root. Each level adds 19 characters, so
    // with "plain" a depth of 400 stops after 21 levels at 410.
    for (int level = 0; path.size() < depth; ++level) {
        path += u"level_" + std::u16string(1, static_cast<char16_t>(u'a' + level % 26)) + u"_0123456789\\";
        // Placed below the ninth level, so everything deeper is reachable only through this name.
        if (level == 8) path += lossy + u"\\";
        lines.push_back(path + u"beside.txt 7");
    }
    // Callers take the leaf from lines.back(), so it must stay last.
    lines.push_back(path + u"leaf.txt 9");
    return lines;
}

TEST_F(DeleteTrueNames, ATreeFourHundredCharactersDeepGoesCompletely) {
    auto lines = DeepTree(400, u"plain");
    MakeTrueTree(root, lines);
    ASSERT_GT((root + lines.back()).size(), 400u);
    Delete(u"DEEP");
    EXPECT_FALSE(Exists(u"DEEP"));
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_TRUE(recorded.log.empty());
}

TEST_F(DeleteTrueNames, ALossyNamePastMaxPathIsShownWithQuestionMarksAndActedOnAsItself) {
    auto lines = DeepTree(320, u"한글😀");
    MakeTrueTree(root, lines);
    std::u16string leaf = lines.back().substr(0, lines.back().rfind(u' '));
    ASSERT_GT((root + leaf).size(), static_cast<size_t>(MAX_PATH));
    ASSERT_TRUE(SetFileAttributesW(LongPath(root + leaf).c_str(), FILE_ATTRIBUTE_READONLY));
    // Yes to deleting DEEP, no to the read-only leaf.
    answers = {true, false};
    Delete(u"DEEP");
    std::string leafText = Text(root + leaf);
    // 한, 글 and the surrogate pair of 😀 each show as one question mark, three in all.
    ASSERT_NE(leafText.find("\\???\\"), std::string::npos);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[1], "'" + leafText + "' のファイルは読み出し専用ですが削除しますか");
    // The declined file stays, with every directory above it; the rest of the tree goes.
    EXPECT_TRUE(Exists(leaf));
    for (const std::u16string& line : lines) {
        std::u16string file = line.substr(0, line.rfind(u' '));
        if (file != leaf) { EXPECT_FALSE(Exists(file)) << Utf8(file); }
    }
    std::vector<std::pair<int, std::string>> shown = {{MSG_DELETEERROR, Text(root + u"DEEP")}};
    EXPECT_EQ(recorded.messages, shown);
    ASSERT_FALSE(recorded.log.empty());
    // Directories are removed from the bottom up, so the first failure is the leaf's own parent.
    EXPECT_EQ(recorded.log.front().second, leafText.substr(0, leafText.rfind('\\')));
    for (const auto& line : recorded.log) EXPECT_EQ(line.first, static_cast<DWORD>(ERROR_DIR_NOT_EMPTY)) << line.second;
    // Windows refuses to delete a read-only file, so the attribute is cleared before TearDown
    // removes the tree.
    SetFileAttributesW(LongPath(root + leaf).c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(DeleteTrueNames, ATreePastTheHostPathLimitGoesCompletely) {
    // Under Wine a removal through a handle goes by a Linux path, which past 4,096 bytes
    // reaches nothing; 110 levels of 40 characters lie well past that.
    std::wstring unixRoot = UnixName(Text(root));
    if (unixRoot.empty()) GTEST_SKIP() << "the Linux path limit needs Wine";
    if (unixRoot.back() != L'/') unixRoot += L'/';
    std::wstring upper = unixRoot + L"DEEP", lower;
    // Counting from 100 to 209 keeps every number at three digits, so all levels are equally long
    // and the halves match.
    for (int i = 0; i < 110; ++i)
        (i < 55 ? upper : lower) += L"/level_" + std::to_wstring(100 + i) + L"_0123456789_0123456789_012345";
    ASSERT_GT(upper.size() + lower.size(), 4096u);
    // Each half within the host's limit: the shell walks down to the leaf in two steps.
    std::wstring script = L"-c \"mkdir -p '" + upper + lower + L"' && touch '" + unixRoot + L"DEEP/top.txt' && cd -P '" +
                          upper + L"' && cd -P '." + lower + L"' && touch leaf.txt && touch '" + unixRoot + L"made'\"";
    // The script creates "made" last in a chain of &&, so its presence shows that every earlier
    // step succeeded.
    ASSERT_TRUE(RunHostTool("/bin/sh", script, [&] { return Exists(u"made"); }));
    Delete(u"DEEP");
    EXPECT_FALSE(Exists(u"DEEP"));
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_TRUE(recorded.log.empty());
}

}  // namespace
