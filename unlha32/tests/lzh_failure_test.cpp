// Every failure gives a non-zero result and a text, leaves what was under the
// archive's name as it was, and leaves no temporary file behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <functional>

#include "unlha32/lzh_writer.h"
#include "unlha32/posix_fs.h"
#include "unlha32/tests/lha_fixture.h"

namespace {

// The POSIX platform with one fault injected.
struct Faults {
    std::u16string unreadable;     // a file name whose reading fails halfway
    std::u16string unlistable;     // a directory name whose listing fails
    long long writeBudget = -1;    // bytes the disk takes before it is full
    bool replaceFails = false;
};
// The replacement functions below have no parameter for a fault, so they read it from here. A test
// sets it before calling WriteArchive.
Faults faults;
// Read and Next are given a node but no name, so FaultyOpen notes which open nodes belong to the
// chosen names.
std::vector<FsNode*> unreadableNodes, unlistableNodes;

bool Holds(const std::vector<FsNode*>& nodes, FsNode* node) {
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

uint32_t FaultyOpen(FsNode* parent, const char16_t* name, uint32_t access, FsNode** node) {
    uint32_t e = PosixArcFs().files->Open(parent, name, access, node);
    // The real open has already succeeded, so the fault shows only later, at the first read or
    // listing. Entries opened without a parent are never marked, whatever their name.
    if (e == 0 && parent && name == faults.unreadable) unreadableNodes.push_back(*node);
    if (e == 0 && parent && name == faults.unlistable) unlistableNodes.push_back(*node);
    return e;
}

void FaultyClose(FsNode* node) {
    // The node is forgotten before it is closed. Its address may be used again for another file,
    // which would then fail by mistake.
    unreadableNodes.erase(std::remove(unreadableNodes.begin(), unreadableNodes.end(), node), unreadableNodes.end());
    unlistableNodes.erase(std::remove(unlistableNodes.begin(), unlistableNodes.end(), node), unlistableNodes.end());
    PosixArcFs().files->Close(node);
}

uint32_t FaultyRead(FsNode* file, void* buffer, uint32_t size, uint32_t* got) {
    // The comma sets the count to 0 first and then returns 1117, so the caller never sees a stale
    // count.
    if (Holds(unreadableNodes, file)) return *got = 0, 1117;   // device error
    return PosixArcFs().files->Read(file, buffer, size, got);
}

uint32_t FaultyNext(FsNode* dir, FsEntry* entry) {
    if (Holds(unlistableNodes, dir)) return 5;   // access denied
    return PosixArcFs().files->Next(dir, entry);
}

uint32_t FaultyWrite(void* file, const void* data, size_t size) {
    if (faults.writeBudget >= 0) {
        // A write that does not fit is refused whole and leaves the budget alone: with 50000 left,
        // 60000 bytes fail and none reach the disk. A negative budget means no limit.
        if (static_cast<long long>(size) > faults.writeBudget) return 112;   // disk full
        faults.writeBudget -= static_cast<long long>(size);
    }
    return PosixArcFs().Write(file, data, size);
}

uint32_t FaultyReplace(const TrueText& from, const TrueText& target) {
    // Fails before the real replace is called, so the finished temporary file is still there for
    // the writer to remove.
    if (faults.replaceFails) return 32;   // sharing violation
    return PosixArcFs().Replace(from, target);
}

const FsOps& FaultyFiles() {
    // Built once, as a copy of the real table with four functions exchanged. It is static because
    // FaultyFs hands out its address in a structure returned by value.
    static const FsOps files = [] {
        FsOps f = *PosixArcFs().files;
        f.Open = FaultyOpen;
        f.Close = FaultyClose;
        f.Read = FaultyRead;
        f.Next = FaultyNext;
        return f;
    }();
    return files;
}

ArcFs FaultyFs() {
    ArcFs fs = PosixArcFs();
    fs.files = &FaultyFiles();
    fs.Write = FaultyWrite;
    fs.Replace = FaultyReplace;
    return fs;
}

// One run that must fail: the fault to inject, where the archive goes, and the result code
// expected from WriteArchive.
struct FailureCase {
    const char* what;
    Faults faults;
    bool archiveInsideSource;
    int result;
};

TEST(LzhWriter, FailuresLeaveTheArchiveNameAndWorkDirectoryAsTheyWere) {
    const FailureCase cases[] = {
        {"a file that cannot be read", {u"bad.bin", u"", -1, false}, false, ArchiveReadError},
        {"a directory that cannot be listed", {u"", u"sub", -1, false}, false, ArchiveReadError},
        {"the disk fills in the middle of a file", {u"", u"", 50000, false}, false, ArchiveWriteError},
        {"the disk fills at the end mark", {u"", u"", -2, false}, false, ArchiveWriteError},
        {"the archive cannot be put in place", {u"", u"", -1, true}, false, ArchiveWriteError},
        {"the archive chosen inside the tree", {}, true, ArchiveSelfInclusion},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        // bad.bin is 70000 random bytes, which packing cannot shrink below the 50000-byte budget,
        // so that disk must fill before the archive is complete.
        std::vector<TreeFile> tree = {{"SRC/a.txt", RepetitiveText(100000)},
                                      {"SRC/sub/bad.bin", RandomBytes(70000, 9)},
                                      {"SRC/sub/z.txt", RepetitiveText(2000)},
                                      {"work/", ""}};
        WriteTree(tmp.path, tree);
        std::string archive = c.archiveInsideSource ? tmp.path + "/SRC/sub/self.lzh" : tmp.path + "/SRC.lzh";
        // WriteTree wants a path relative to the root, so the root and its slash are cut off: with
        // root /tmp/x, /tmp/x/SRC.lzh becomes SRC.lzh.
        WriteTree(tmp.path, {{archive.substr(tmp.path.size() + 1), "the old archive"}});
        faults = c.faults;
        // -2 is a mark for this test only and is replaced before the failing run, since
        // FaultyWrite would take it as no limit.
        if (faults.writeBudget == -2) {
            // Just short of the whole archive: learn its size from a clean run first.
            faults = Faults();
            ArchiveJob probe{tmp.path + "/probe.lzh", tmp.path + "/work", {tmp.path + "/SRC"}};
            std::string e;
            ASSERT_EQ(ArchiveOk, WriteArchive(FaultyFs(), probe, &e));
            // One byte less than the clean run's archive, so writing the same bytes again cannot
            // fit. The probe lies beside SRC, not in it, and so does not change what is packed.
            faults.writeBudget = static_cast<long long>(ReadWhole(tmp.path + "/probe.lzh").size()) - 1;
        }
        ArchiveJob job{archive, tmp.path + "/work", {tmp.path + "/SRC"}};
        ArcFs fs = FaultyFs();
        std::string error;
        EXPECT_EQ(c.result, WriteArchive(fs, job, &error));
        EXPECT_FALSE(error.empty());
        // The old text must survive whole, and the empty work directory below shows that the
        // temporary file went too.
        EXPECT_EQ("the old archive", ReadWhole(archive));
        EXPECT_TRUE(ReadTree(tmp.path + "/work").empty());
        faults = Faults();
    }
}

// The links are made before the archive is written, and refused says whether the run must end in
// ArchiveSelfInclusion or succeed.
struct InsideCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;   // link -> target, below the test's directory
    const char* archive;                                      // below the test's directory
    bool refused;
};

// "Inside" is a matter of which directory the archive lands in, not of how its path is
// spelt: another name of a packed directory is as inside as its own.
TEST(LzhWriter, TheArchiveNeverLandsInADirectoryItPacks) {
    const InsideCase cases[] = {
        {"inside by its path", {}, "SRC/sub/self.lzh", true},
        {"through a link to the packed directory", {{"LINK", "SRC"}}, "LINK/self.lzh", true},
        {"through a link to a directory below it", {{"LSUB", "SRC/sub"}}, "LSUB/self.lzh", true},
        {"through a link in the tree that leads out of it", {{"SRC/out", "../OUT"}}, "SRC/out/a.lzh", false},
    };
    for (const InsideCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        WriteTree(tmp.path, {{"SRC/a.txt", "a"}, {"SRC/sub/z.txt", "z"}, {"OUT/", ""}, {"work/", ""}});
        // symlink takes the target first. A relative target is resolved from the link's own
        // directory, so SRC/out -> ../OUT leads to the OUT beside SRC.
        for (const auto& link : c.links)
            ASSERT_EQ(0, symlink(link.second.c_str(), (tmp.path + "/" + link.first).c_str()));
        std::string archive = tmp.path + "/" + c.archive;
        ArchiveJob job{archive, tmp.path + "/work", {tmp.path + "/SRC"}};
        std::string error;
        EXPECT_EQ(c.refused ? ArchiveSelfInclusion : ArchiveOk, WriteArchive(PosixArcFs(), job, &error)) << error;
        EXPECT_TRUE(ReadTree(tmp.path + "/work").empty());
        // A refused run leaves nothing under the archive's name. Exists looks through the
        // directory link, so SRC/out/a.lzh is found although it lies in OUT.
        EXPECT_EQ(!c.refused, Exists(archive));
        if (!c.refused) {
            // The link was left out, so the archive is not in what it packed.
            std::string listing;
            // Needs the lha command on the PATH; its listing shows what was really packed.
            ASSERT_EQ(0, RunCommand("lha l " + Quote(archive), &listing)) << listing;
            EXPECT_NE(std::string::npos, listing.find("SRC/a.txt")) << listing;
            EXPECT_EQ(std::string::npos, listing.find("out")) << listing;
        }
    }
}

// Two different failures: a source that is named but absent, and a job with no sources, which
// counts as a bad command. Neither may create the archive.
TEST(LzhWriter, MissingSourceOrNothingToPack) {
    TempDir tmp;
    std::string error;
    ArchiveJob missing{tmp.path + "/a.lzh", "", {tmp.path + "/nothing-here"}};
    EXPECT_EQ(ArchiveSourceMissing, WriteArchive(PosixArcFs(), missing, &error));
    EXPECT_FALSE(Exists(tmp.path + "/a.lzh"));
    ArchiveJob empty{tmp.path + "/a.lzh", "", {}};
    EXPECT_EQ(ArchiveBadCommand, WriteArchive(PosixArcFs(), empty, &error));
    EXPECT_FALSE(Exists(tmp.path + "/a.lzh"));
}

}  // namespace
