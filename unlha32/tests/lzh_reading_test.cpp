// What the archiver takes from the files it packs, read back from the archive: the
// directories it enters, each file's three times, and the file itself when it is read
// a second time to be stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <set>

#include "unlha32/lzh_writer.h"
#include "unlha32/posix_fs.h"
#include "unlha32/tests/lha_fixture.h"

namespace {

// The POSIX table with hooks put in by each test.
struct Hooks {
    std::function<uint32_t(FsNode*, const char16_t*, uint32_t, FsNode**)> open;
    std::function<void(FsNode*, FsInfo*)> query;        // after the real query
    std::set<FsNode*> otherMount;                       // nodes on another file system
};
Hooks hooks;

uint32_t HookedOpen(FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
    if (hooks.open) return hooks.open(parent, name, access, node);
    return PosixArcFs().files->Open(parent, name, access, node);
}

uint32_t HookedQuery(FsNode* node, FsInfo* info) {
    uint32_t e = PosixArcFs().files->Query(node, info);
    if (e == 0 && hooks.query) hooks.query(node, info);
    return e;
}

uint32_t HookedMountOf(FsNode* node, uint64_t* mount) {
    uint32_t e = PosixArcFs().files->MountOf(node, mount);
    if (hooks.otherMount.count(node)) *mount += 1000;
    return e;
}

void HookedClose(FsNode* node) {
    hooks.otherMount.erase(node);
    PosixArcFs().files->Close(node);
}

ArcFs HookedFs() {
    static const FsOps files = [] {
        FsOps f = *PosixArcFs().files;
        f.Open = HookedOpen;
        f.Query = HookedQuery;
        f.MountOf = HookedMountOf;
        f.Close = HookedClose;
        return f;
    }();
    ArcFs fs = PosixArcFs();
    fs.files = &files;
    return fs;
}

class LzhReading : public ::testing::Test {
protected:
    void TearDown() override { hooks = Hooks(); }

    int Pack(std::string* error) {
        ArchiveJob job{archive(), "", {src()}};
        return WriteArchive(HookedFs(), job, error);
    }
    std::string src() const { return tmp.path + "/SRC"; }
    std::string archive() const { return tmp.path + "/SRC.lzh"; }
    std::string Listing() {
        std::string listing;
        EXPECT_EQ(0, RunCommand("lha l " + Quote(archive()), &listing)) << listing;
        return listing;
    }

    TempDir tmp;
};

// A directory that shows one of its ancestors (as a bind mount of it would), and one
// another file system is mounted on, are left out; the rest is packed.
TEST_F(LzhReading, LeavesOutADirectoryMetAgainBelowItselfAndOneOfAnotherFileSystem) {
    WriteTree(src(), {{"a.txt", "a"}, {"sub/b.txt", "b"}, {"sub/loop/", ""}, {"mnt/m.txt", "m"}});
    TrueText root;
    ASSERT_TRUE(PosixArcFs().files->ToTrue(src().c_str(), &root));
    hooks.open = [&](FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
        const FsOps& posix = *PosixArcFs().files;
        if (parent && name == std::u16string(u"loop")) return posix.Open(nullptr, root.c_str(), access, node);
        uint32_t e = posix.Open(parent, name, access, node);
        if (e == 0 && name == std::u16string(u"mnt")) hooks.otherMount.insert(*node);
        return e;
    };
    std::string error;
    ASSERT_EQ(ArchiveOk, Pack(&error)) << error;
    std::string listing = Listing();
    EXPECT_NE(std::string::npos, listing.find("SRC/a.txt")) << listing;
    EXPECT_NE(std::string::npos, listing.find("SRC/sub/b.txt")) << listing;
    EXPECT_EQ(std::string::npos, listing.find("loop")) << listing;
    EXPECT_EQ(std::string::npos, listing.find("mnt")) << listing;
}

size_t Le16(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<size_t>(static_cast<uint8_t>(bytes[at + 1])) << 8;
}

uint64_t Le64(const std::string& bytes, size_t at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return v;
}

// The Windows times extended header (0x41) of the entry whose name header holds name:
// created, last written and last accessed, in that order.
bool WindowsTimesOf(const std::string& archive, const std::string& name, uint64_t times[3]) {
    for (size_t at = 0; at + 26 < archive.size();) {
        size_t size = Le16(archive, at);
        if (size == 0) return false;
        uint32_t packed = 0;
        for (int i = 3; i >= 0; --i) packed = packed << 8 | static_cast<uint8_t>(archive[at + 7 + static_cast<size_t>(i)]);
        bool found = false, hasTimes = false;
        // Each extended header: its type, its data, and the size of the next one.
        size_t ext = at + 26;
        for (size_t n = Le16(archive, at + 24); n >= 3; ext += n, n = Le16(archive, ext - 2)) {
            char type = archive[ext];
            if (type == 0x01) found = archive.compare(ext + 1, n - 3, name) == 0;
            if (type == 0x41 && n >= 3 + 24) {
                for (int i = 0; i < 3; ++i) times[i] = Le64(archive, ext + 1 + 8 * static_cast<size_t>(i));
                hasTimes = true;
            }
        }
        if (found) return hasTimes;
        at += size + packed;
    }
    return false;
}

// Files made just before they are packed have three equal times; these have three that
// differ, and each goes back to its own place.
TEST_F(LzhReading, KeepsTheThreeWindowsTimesOfEachFileInTheirPlaces) {
    WriteTree(src(), {{"packed.txt", RepetitiveText(20000)}, {"stored.bin", RandomBytes(5000, 3)}});
    const uint64_t created = 130000000000000000ull, written = 131000000000000000ull, accessed = 132000000000000000ull;
    hooks.query = [&](FsNode*, FsInfo* info) {
        if (info->attributes & 0x10) return;
        info->created = created;
        info->written = written;
        info->accessed = accessed;
    };
    std::string error;
    ASSERT_EQ(ArchiveOk, Pack(&error)) << error;
    std::string bytes = ReadWhole(archive());
    for (const char* name : {"packed.txt", "stored.bin"}) {
        SCOPED_TRACE(name);
        uint64_t times[3] = {};
        ASSERT_TRUE(WindowsTimesOf(bytes, name, times));
        EXPECT_EQ(created, times[0]);
        EXPECT_EQ(written, times[1]);
        EXPECT_EQ(accessed, times[2]);
    }
}

// A file that does not shrink is read a second time to be stored: should another file
// have taken its name meanwhile, it is not stored in the first one's place.
TEST_F(LzhReading, AFileReplacedBeforeItsStoredCopyIsReadIsNotPacked) {
    std::string first = RandomBytes(70000, 5), other = RandomBytes(70000, 6);
    WriteTree(src(), {{"noise.bin", first}});
    WriteTree(tmp.path, {{"other.bin", other}});
    int opened = 0;
    bool swapped = false;
    hooks.open = [&](FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
        if (name == std::u16string(u"noise.bin") && ++opened == 2) {
            swapped = std::rename((tmp.path + "/other.bin").c_str(), (src() + "/noise.bin").c_str()) == 0;
        }
        return PosixArcFs().files->Open(parent, name, access, node);
    };
    std::string error;
    EXPECT_EQ(ArchiveReadError, Pack(&error));
    EXPECT_TRUE(swapped);
    EXPECT_NE(std::string::npos, error.find("noise.bin")) << error;
    EXPECT_FALSE(Exists(archive()));
}

}  // namespace
