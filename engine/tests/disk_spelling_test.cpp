#include "engine/disk_spelling.h"
#include "engine/cp932.h"
#include "engine/scan.h"
#include "scan_fixture.h"
#include <cstring>

namespace {

// A file system like a Linux one behind Wine: a listing ("...\*.*") needs the
// exact spelling of its directory, while a single name is found whatever its case
// (and "LONGNA~1" also finds "LongName"). Every pattern asked for is recorded.
std::vector<std::string> asked;
HostOps baseHost, caseHost;
int singleEntry;

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
}

void* CaseFindFirst(const char* pattern, FindEntry* entry) {
    asked.push_back(pattern);
    if (std::strchr(pattern, '*') || std::strchr(pattern, '?')) {
        return baseHost.FindFirst(pattern, entry);
    }
    const char* slash = FindLastChar932(pattern, '\\');
    std::string parent(pattern, slash + 1), name(slash + 1);
    for (const auto& dir : Fake().dirs) {
        if (Lower(dir.first) != Lower(parent)) continue;
        for (const FakeEntry& e : dir.second) {
            bool alias = name == "LONGNA~1" && e.name == "LongName";
            if (Lower(e.name) != Lower(name) && !alias) continue;
            std::memset(entry, 0, sizeof *entry);
            entry->attributes = e.attributes;
            std::strncpy(entry->name, e.name.c_str(), sizeof entry->name - 1);
            return &singleEntry;
        }
    }
    Fake().lastError = 2;
    return nullptr;
}

void CaseFindClose(void* search) {
    if (search != &singleEntry) baseHost.FindClose(search);
}

class DiskSpellingTest : public ScanFixture {
protected:
    void SetUp() override {
        ScanFixture::SetUp();
        baseHost = caseHost = *Host;
        caseHost.FindFirst = CaseFindFirst;
        caseHost.FindClose = CaseFindClose;
        Host = &caseHost;
        asked.clear();
    }
};

TEST_F(DiskSpellingTest, ComponentsTakeTheSpellingTheFileSystemLists) {
    AddFakeTree("C:\\", {"Work\\Sub\\f.txt 1", "\x95\x5C\\Ab\\g.txt 2", "Work\\LongName\\h.txt 3"});
    const struct {
        const char* path;
        const char* spelt;
        std::vector<std::string> asked;
    } cases[] = {
        {"C:\\WORK\\SUB\\", "C:\\Work\\Sub\\", {"C:\\WORK", "C:\\Work\\SUB"}},
        {"c:\\work\\sub", "c:\\Work\\Sub", {"c:\\work", "c:\\Work\\sub"}},
        // A missing component keeps its spelling, and so does everything below it.
        {"C:\\WORK\\GONE\\SUB\\", "C:\\Work\\GONE\\SUB\\", {"C:\\WORK", "C:\\Work\\GONE", "C:\\Work\\GONE\\SUB"}},
        // A short name is listed under its long name: kept, the lengths would differ.
        {"C:\\WORK\\LONGNA~1\\", "C:\\Work\\LONGNA~1\\", {"C:\\WORK", "C:\\Work\\LONGNA~1"}},
        // The trail byte 0x5C of a double-byte character ends no component.
        {"C:\\\x95\x5C\\AB\\", "C:\\\x95\x5C\\Ab\\", {"C:\\\x95\x5C", "C:\\\x95\x5C\\AB"}},
        {"C:\\W*\\SUB\\", "C:\\W*\\SUB\\", {"C:\\W*\\SUB"}},
        {"C:\\WORK\\..\\WORK\\", "C:\\Work\\..\\WORK\\", {"C:\\WORK", "C:\\Work\\..\\WORK"}},
        {"C:\\", "C:\\", {}},
        {"\\\\SERVER\\SHARE\\WORK\\", "\\\\SERVER\\SHARE\\WORK\\", {}},
    };
    for (const auto& c : cases) {
        asked.clear();
        char out[PathBufferSize];
        SpellAsOnDisk(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.spelt) << c.path;
        EXPECT_EQ(asked, c.asked) << c.path;
        EXPECT_EQ(std::strlen(out), std::strlen(c.path)) << c.path;
    }
}

TEST_F(DiskSpellingTest, TheLastErrorSurvivesTheLookups) {
    AddFakeTree("C:\\", {"Work\\"});
    Fake().lastError = 1234;
    char out[PathBufferSize];
    SpellAsOnDisk("C:\\WORK\\GONE\\", out, sizeof out);
    EXPECT_EQ(Fake().lastError, 1234u);
}

// The scan path comes upper-cased; the rows, the status text and the error list keep
// its spelling while every listing and size query reaches the directories as spelt.
TEST_F(DiskSpellingTest, AScanOfAnUpperCasedPathListsTheTreeAsSpeltOnDisk) {
    AddFakeTree("C:\\", {"Work\\a.txt 10", "Work\\Sub\\b.txt 20", "Work\\Locked\\c.txt 5", "Work\\packed.dat 9000"});
    Fake().unreadable["C:\\Work\\Locked\\"] = 5;
    for (FakeEntry& e : Fake().dirs["C:\\Work\\"])
        if (e.name == "packed.dat") {
            e.attributes |= AttrCompressed;
            e.compressedSize = 300;
        }
    Settings.NTFScmp = 0;
    char path[PathBufferSize] = "c:\\work";
    ScanDirectory(path);
    EXPECT_STREQ(path, "C:\\WORK\\");
    const DirRecord* sub = Row("C:\\WORK\\Sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->filesOwn, 1u);
    const DirRecord* total = Row("\\TOTAL");
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->filesTree, 3u);
    EXPECT_EQ(total->sizeTree, 10u + 20u + 300u);
    EXPECT_EQ(total->subdirsTree, 2u);
    ASSERT_EQ(Fake().log.size(), 1u);
    EXPECT_EQ(Fake().log[0].text, "C:\\WORK\\Locked\\*.*");
    EXPECT_EQ(Fake().status.at(1), "C:\\WORK\\");
}

}  // namespace
