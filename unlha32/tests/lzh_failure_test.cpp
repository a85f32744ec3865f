// Every failure gives a non-zero result and a text, leaves what was under the
// archive's name as it was, and leaves no temporary file behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "unlha32/lzh_writer.h"
#include "unlha32/posix_fs.h"
#include "unlha32/tests/lha_fixture.h"

namespace {

// The POSIX file system with one fault injected.
struct Faults {
    std::string unreadable;        // a file name whose reading fails halfway
    std::string unlistable;        // a directory name whose listing fails
    long long writeBudget = -1;    // bytes the disk takes before it is full
    bool replaceFails = false;
};
Faults faults;

long FaultyRead(void* file, void* buffer, size_t size, std::string* error);
std::vector<void*> unreadableHandles;

void* FaultyOpenRead(const std::string& path, std::string* error) {
    void* f = PosixArcFs().OpenRead(path, error);
    if (f && !faults.unreadable.empty() && path.size() >= faults.unreadable.size() &&
        path.compare(path.size() - faults.unreadable.size(), std::string::npos, faults.unreadable) == 0)
        unreadableHandles.push_back(f);
    return f;
}

long FaultyRead(void* file, void* buffer, size_t size, std::string* error) {
    for (void* h : unreadableHandles)
        if (h == file) return *error = "device error", -1;
    return PosixArcFs().Read(file, buffer, size, error);
}

void FaultyCloseRead(void* file) {
    unreadableHandles.erase(std::remove(unreadableHandles.begin(), unreadableHandles.end(), file),
                            unreadableHandles.end());
    PosixArcFs().CloseRead(file);
}

bool FaultyList(const std::string& dir, std::vector<ArcFileInfo>* entries, std::string* error) {
    if (!faults.unlistable.empty() && dir.size() >= faults.unlistable.size() &&
        dir.compare(dir.size() - faults.unlistable.size(), std::string::npos, faults.unlistable) == 0)
        return *error = "access denied", false;
    return PosixArcFs().List(dir, entries, error);
}

bool FaultyWrite(void* file, const void* data, size_t size, std::string* error) {
    if (faults.writeBudget >= 0) {
        if (static_cast<long long>(size) > faults.writeBudget) return *error = "disk full", false;
        faults.writeBudget -= static_cast<long long>(size);
    }
    return PosixArcFs().Write(file, data, size, error);
}

bool FaultyReplace(const std::string& from, const std::string& target, std::string* error) {
    if (faults.replaceFails) return *error = "sharing violation", false;
    return PosixArcFs().Replace(from, target, error);
}

ArcFs FaultyFs() {
    ArcFs fs = PosixArcFs();
    fs.OpenRead = FaultyOpenRead;
    fs.Read = FaultyRead;
    fs.CloseRead = FaultyCloseRead;
    fs.List = FaultyList;
    fs.Write = FaultyWrite;
    fs.Replace = FaultyReplace;
    return fs;
}

struct FailureCase {
    const char* what;
    Faults faults;
    bool archiveInsideSource;
    int result;
};

TEST(LzhWriter, FailuresLeaveTheArchiveNameAndWorkDirectoryAsTheyWere) {
    const FailureCase cases[] = {
        {"a file that cannot be read", {"SRC/sub/bad.bin", "", -1, false}, false, ArchiveReadError},
        {"a directory that cannot be listed", {"", "SRC/sub", -1, false}, false, ArchiveReadError},
        {"the disk fills in the middle of a file", {"", "", 50000, false}, false, ArchiveWriteError},
        {"the disk fills at the end mark", {"", "", -2, false}, false, ArchiveWriteError},
        {"the archive cannot be put in place", {"", "", -1, true}, false, ArchiveWriteError},
        {"the archive chosen inside the tree", {}, true, ArchiveSelfInclusion},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        std::vector<TreeFile> tree = {{"SRC/a.txt", RepetitiveText(100000)},
                                      {"SRC/sub/bad.bin", RandomBytes(70000, 9)},
                                      {"SRC/sub/z.txt", RepetitiveText(2000)},
                                      {"work/", ""}};
        WriteTree(tmp.path, tree);
        std::string archive = c.archiveInsideSource ? tmp.path + "/SRC/sub/self.lzh" : tmp.path + "/SRC.lzh";
        WriteTree(tmp.path, {{archive.substr(tmp.path.size() + 1), "the old archive"}});
        faults = c.faults;
        if (faults.writeBudget == -2) {
            // Just short of the whole archive: learn its size from a clean run first.
            faults = Faults();
            ArchiveJob probe{tmp.path + "/probe.lzh", tmp.path + "/work", {tmp.path + "/SRC"}};
            std::string e;
            ASSERT_EQ(ArchiveOk, WriteArchive(FaultyFs(), probe, &e));
            faults.writeBudget = static_cast<long long>(ReadWhole(tmp.path + "/probe.lzh").size()) - 1;
        }
        ArchiveJob job{archive, tmp.path + "/work", {tmp.path + "/SRC"}};
        ArcFs fs = FaultyFs();
        std::string error;
        EXPECT_EQ(c.result, WriteArchive(fs, job, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ("the old archive", ReadWhole(archive));
        EXPECT_TRUE(ReadTree(tmp.path + "/work").empty());
        faults = Faults();
    }
}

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
