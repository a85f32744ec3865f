#include "engine/file_system.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>

// The fake platform's table looks entries up through an index: a tree changed between
// two opens is seen as it is then, as a search of the entries would see it.
TEST(FakeFileSystem, OpensSeeEntriesAddedRemovedAndRenamedSinceTheLastOpen) {
    InstallFakeHost();
    AddFakeTree("C:\\T\\", {"A\\", "B.TXT 1", "C.TXT 2"});
    FsNode* dir = nullptr;
    ASSERT_EQ(Fs->Open(nullptr, u"C:\\T", FsList, &dir), 0u);
    auto opens = [&](const char16_t* name) {
        FsNode* node = nullptr;
        uint32_t error = Fs->Open(dir, name, FsExamine, &node);
        FsInfo info = {};
        if (error == 0) error = Fs->Query(node, &info);
        if (node) Fs->Close(node);
        return error == 0 ? static_cast<int64_t>(info.size) : -static_cast<int64_t>(error);
    };
    auto& entries = Fake().dirs["C:\\T\\"];
    auto at = [&](const char* name) {
        size_t i = 0;
        while (i < entries.size() && entries[i].name != name) ++i;
        return i;
    };
    EXPECT_EQ(opens(u"C.TXT"), 2);
    EXPECT_EQ(opens(u"D.TXT"), -2);
    entries.push_back(FakeEntry("D.TXT", 0x20, 4));
    EXPECT_EQ(opens(u"D.TXT"), 4);
    entries.erase(entries.begin() + static_cast<long>(at("B.TXT")));
    EXPECT_EQ(opens(u"B.TXT"), -2);
    EXPECT_EQ(opens(u"C.TXT"), 2);
    entries[at("C.TXT")].name = "E.TXT";   // renamed where it stands
    EXPECT_EQ(opens(u"C.TXT"), -2);
    EXPECT_EQ(opens(u"E.TXT"), 2);
    entries[at("E.TXT")].size = 7;
    EXPECT_EQ(opens(u"E.TXT"), 7);
    Fs->Close(dir);
}
