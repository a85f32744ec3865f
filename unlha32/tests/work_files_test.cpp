// A run that is killed leaves its work file behind; the next run removes it, and
// only it: another program's files, a work file still held by a running run, and
// anything that merely looks like one (a link, a directory) stay.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "unlha32/lzh_writer.h"
#include "unlha32/posix_fs.h"
#include "unlha32/tests/lha_fixture.h"

namespace {

std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const TreeFile& f : ReadTree(dir))
        if (f.path.find('/') == std::string::npos || f.path.find('/') == f.path.size() - 1) names.push_back(f.path);
    return names;
}

std::string Utf8(const TrueText& name) { return std::string(name.begin(), name.end()); }

TEST(WorkFiles, AKilledRunsWorkFileIsRemovedByTheNextRunAndNothingElse) {
    TempDir tmp;
    WriteTree(tmp.path, {{"BIG/big.bin", RandomBytes(48 << 20, 3)},
                         {"SRC/a.txt", RepetitiveText(5000)},
                         {"work/lzh1A2B.tmp", "another archiver's"},
                         {"work/unlha32-0000abcd-00000001.tmp.bak", "a copy someone kept"},
                         {"work/unlha32-XYZ.tmp", "not our pattern"},
                         {"work/unlha32-0000abcd-00000002.tmp/", ""},
                         {"victim.txt", "outside"}});
    std::string work = tmp.path + "/work";
    // Named as ours: a link to a file outside, and a file a running run holds.
    std::string held = work + "/" + Utf8(WorkFileName(0xabcd, 3));
    ASSERT_EQ(0, symlink("../victim.txt", (work + "/" + Utf8(WorkFileName(0xabcd, 4))).c_str()));
    WriteTree(tmp.path, {{"work/" + Utf8(WorkFileName(0xabcd, 3)), "a run still going"}});
    int lock = open(held.c_str(), O_RDONLY);
    ASSERT_EQ(0, flock(lock, LOCK_EX));
    std::vector<std::string> before = Names(work);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ArchiveJob job{tmp.path + "/BIG.lzh", work, {tmp.path + "/BIG"}};
        std::string error;
        WriteArchive(PosixArcFs(), job, &error);
        _exit(0);
    }
    // Killed as soon as its work file is there: the one name that was not.
    std::string stale;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (stale.empty() && std::chrono::steady_clock::now() < until) {
        for (const std::string& name : Names(work))
            if (std::find(before.begin(), before.end(), name) == before.end()) stale = work + "/" + name;
        if (stale.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed";
    ASSERT_TRUE(Exists(stale)) << "the killed run left its work file";
    EXPECT_FALSE(Exists(tmp.path + "/BIG.lzh"));

    ArchiveJob next{tmp.path + "/SRC.lzh", work, {tmp.path + "/SRC"}};
    std::string error;
    ASSERT_EQ(ArchiveOk, WriteArchive(PosixArcFs(), next, &error)) << error;
    EXPECT_EQ(before, Names(work));
    EXPECT_EQ("a run still going", ReadWhole(held));
    EXPECT_EQ("outside", ReadWhole(tmp.path + "/victim.txt"));
    close(lock);
}

}  // namespace
