// Archives written by the library must be read back by an independent reader (lhasa)
// byte for byte, and a failed run must leave nothing under the archive's name.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <sys/stat.h>
#include <utime.h>

#include "unlha32/lzh_header.h"
#include "unlha32/lzh_writer.h"
#include "unlha32/posix_fs.h"
#include "unlha32/tests/lha_fixture.h"

namespace {

// Names one tree to pack and what the listing must show for it. Only the number of storedNames is
// compared, and the remaining files must be listed as -lh5-.
struct RoundTrip {
    const char* what;
    std::vector<TreeFile> files;     // under the packed directory "SRC"
    std::vector<std::string> storedNames;   // files expected as -lh0-
};

// n counts bytes, not copies: whole copies are added until there are enough and the rest is cut
// off, so "abc" with n = 7 gives "abcabca". s must not be empty when n is above zero, or the loop
// would not end.
std::string Repeat(const std::string& s, size_t n) {
    std::string r;
    while (r.size() < n) r += s;
    r.resize(n);
    return r;
}

// A path ending in a slash stands for a directory, so "a/empty/" and "z/" test entries that have
// no file to carry their path.
std::vector<RoundTrip> RoundTrips() {
    return {
        {"empty and one-byte files", {{"empty.txt", ""}, {"one.bin", "x"}}, {"empty.txt", "one.bin"}},
        {"exact multiples of the window",
         {{"w1.txt", RepetitiveText(8192)}, {"w2.txt", RepetitiveText(16384)}, {"w8.txt", RepetitiveText(65536)},
          {"w9.txt", RepetitiveText(65536 + 8192)}},
         {}},
        {"a long run of one byte", {{"zeros.bin", std::string(300000, '\0')}}, {}},
        {"long repetitive text", {{"text.txt", RepetitiveText(1500000)}}, {}},
        {"incompressible data of a few megabytes", {{"random.bin", RandomBytes(3 * 1024 * 1024 + 17, 1)}},
         {"random.bin"}},
        {"random data then text in one file",
         {{"mixed.bin", RandomBytes(200000, 2) + RepetitiveText(400000) + RandomBytes(70000, 3)}}, {}},
        {"matches at the largest distance",
         {{"far.bin", [] {
               // The second and third copies each repeat the 8192 bytes just before them, so their
               // matches lie at distance 8192, the whole -lh5- window. The 100 bytes put the last
               // copy 8292 bytes after the nearest earlier one, which is out of the window's
               // reach.
               std::string a = RandomBytes(8192, 4);
               return a + a + a + RandomBytes(100, 5) + a;
           }()}},
         {}},
        {"deep paths and empty directories",
         {{"a/b/c/d/e/f/g/h/i/j/k/l/deep.txt", RepetitiveText(5000)}, {"a/empty/", ""}, {"z/", ""}},
         {}},
        {"code page 932 names",
         {{u8"表示/ソース.txt", RepetitiveText(3000)}, {u8"能力/申請.dat", Repeat("表示能力", 7000)}}, {}},
        {"names ending in a dot or a blank beside the same names without",
         {{"foo/a.txt", "in foo"}, {"foo./b.txt", "in foo."}, {"bar ", "bar blank"}, {"bar", "bar"}}, {"foo/a.txt", "foo./b.txt", "bar ", "bar"}},
        {"many small files",
         [] {
             std::vector<TreeFile> f;
             // Spreads the files over d0 to d6 in turn, so neighbours in this list are in
             // different directories. Sizes grow from 200 bytes for f0 to 200 + 59 * 37 = 2383 for
             // f59.
             for (int i = 0; i < 60; i++) f.push_back({"d" + std::to_string(i % 7) + "/f" + std::to_string(i), RepetitiveText(200 + i * 37)});
             return f;
         }(),
         {}},
    };
}

int Pack(const std::string& source, const std::string& archive, const std::string& work, std::string* error) {
    ArchiveJob job;
    job.archive = archive;
    job.workDir = work;
    job.sources = {source};
    return WriteArchive(PosixArcFs(), job, error);
}

TEST(LzhWriter, LhasaExtractsEveryTreeByteForByte) {
    for (const RoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        std::string src = tmp.path + "/SRC";
        WriteTree(src, c.files);
        // work and out are created beside SRC, not in it, so neither becomes part of the packed
        // tree.
        WriteTree(tmp.path, {{"work/", ""}, {"out/", ""}});
        std::string archive = tmp.path + "/SRC.lzh", error;
        ASSERT_EQ(ArchiveOk, Pack(src, archive, tmp.path + "/work", &error)) << error;

        std::string listing;
        EXPECT_EQ(0, RunCommand("lha t " + Quote(archive), &listing)) << listing;
        // Extraction must succeed before the trees can be compared, so it asserts, while the test
        // run above only records a failure. The w= option directs the output to the directory out.
        ASSERT_EQ(0, RunCommand("lha xfqw=" + Quote(tmp.path + "/out") + " " + Quote(archive), &listing)) << listing;
        // The whole extracted tree, names and case included, is the packed directory.
        std::vector<TreeFile> want = {{"SRC/", ""}}, got = ReadTree(tmp.path + "/out");
        // The extracted names are code page 932 bytes while the source tree has UTF-8 names, so
        // the expected paths are converted before the comparison.
        for (const TreeFile& f : ReadTree(src)) want.push_back({"SRC/" + Cp932(f.path), f.bytes});
        // Conversion can change the byte order of names, so the list is sorted again. The loop
        // below pairs entries by index and needs both lists in path order.
        std::sort(want.begin(), want.end(), [](const TreeFile& a, const TreeFile& b) { return a.path < b.path; });
        // Must stop the test on a difference, or the loop could index past the end of got.
        ASSERT_EQ(want.size(), got.size());
        for (size_t i = 0; i < want.size(); i++) {
            EXPECT_EQ(want[i].path, got[i].path);
            // Compared as a bool, so that a mismatch prints the path and not megabytes of file
            // contents.
            EXPECT_TRUE(want[i].bytes == got[i].bytes) << want[i].path;
        }
        // The methods lhasa reports: stored only where packing would not shrink the file.
        RunCommand("lha v " + Quote(archive), &listing);
        size_t files = 0, dirs = 0;
        // want includes "SRC/" itself, so the packed directory counts as one of the -lhd- entries.
        // The first tree gives files = 2 and dirs = 1, hence two -lh0-, no -lh5- and one -lhd-.
        for (const TreeFile& f : want) (f.path.back() == '/' ? dirs : files)++;
        auto count = [&](const char* method) {
            size_t n = 0;
            for (size_t at = listing.find(method); at != std::string::npos; at = listing.find(method, at + 1)) n++;
            return n;
        };
        EXPECT_EQ(c.storedNames.size(), count("-lh0-")) << listing;
        EXPECT_EQ(files - c.storedNames.size(), count("-lh5-")) << listing;
        EXPECT_EQ(dirs, count("-lhd-")) << listing;
        // The work directory holds nothing afterwards.
        EXPECT_TRUE(ReadTree(tmp.path + "/work").empty());
    }
}

TEST(LzhWriter, KeepsModificationTimes) {
    TempDir tmp;
    WriteTree(tmp.path + "/SRC", {{"sub/old.txt", "old"}, {"new.txt", RepetitiveText(9000)}});
    // The first member is the access time and the second the modification time. They differ here,
    // so storing the wrong one of the two would fail the test.
    struct utimbuf t1 {978307200, 981173106};   // 2001-02-03 04:05:06 UTC
    struct utimbuf t2 {1234567890, 1234567890};
    // The times are set after the whole tree is written, because writing a file would set its
    // modification time again.
    utime((tmp.path + "/SRC/sub/old.txt").c_str(), &t1);
    utime((tmp.path + "/SRC/new.txt").c_str(), &t2);
    std::string error, out;
    ASSERT_EQ(ArchiveOk, Pack(tmp.path + "/SRC", tmp.path + "/a.lzh", "", &error)) << error;
    WriteTree(tmp.path, {{"out/", ""}});
    ASSERT_EQ(0, RunCommand("lha xfqw=" + Quote(tmp.path + "/out") + " " + Quote(tmp.path + "/a.lzh"), &out)) << out;
    struct stat st;
    ASSERT_EQ(0, stat((tmp.path + "/out/SRC/sub/old.txt").c_str(), &st));
    EXPECT_EQ(981173106, st.st_mtime);
    ASSERT_EQ(0, stat((tmp.path + "/out/SRC/new.txt").c_str(), &st));
    EXPECT_EQ(1234567890, st.st_mtime);
}

// Header sizes whose low byte is zero would end the archive early: every length of name is read.
TEST(LzhWriter, NamesOfEveryLengthAroundAZeroLowByteOfTheHeaderSize) {
    LzhEntry e{};
    // Six bytes are the five characters of the method and the terminating zero.
    std::memcpy(e.method, "-lh5-", 6);
    e.dirs = {"SRC"};
    std::vector<TreeFile> files;
    for (size_t n = 150; n < 200; n++) {
        e.name.assign(n, 'n');
        std::vector<uint8_t> h = BuildLevel2Header(e);
        EXPECT_NE(0, h[0]) << n;
        // The first two header bytes hold the size of the whole header, low byte first: a header
        // of 258 bytes starts with 2, 1.
        EXPECT_EQ(h.size(), static_cast<size_t>(h[0] | h[1] << 8));
        // Each file contains the length of its own name, so contents extracted under another name
        // would be noticed.
        files.push_back({std::string(n, 'n'), std::to_string(n)});
    }
    TempDir tmp;
    WriteTree(tmp.path + "/SRC", files);
    std::string error, out;
    ASSERT_EQ(ArchiveOk, Pack(tmp.path + "/SRC", tmp.path + "/a.lzh", "", &error)) << error;
    WriteTree(tmp.path, {{"out/", ""}});
    ASSERT_EQ(0, RunCommand("lha xfqw=" + Quote(tmp.path + "/out") + " " + Quote(tmp.path + "/a.lzh"), &out)) << out;
    EXPECT_EQ(files.size(), ReadTree(tmp.path + "/out/SRC").size());
    for (const TreeFile& f : files) EXPECT_EQ(f.bytes, ReadWhole(tmp.path + "/out/SRC/" + f.path));
}

TEST(LzhWriter, ReplacesAnExistingArchive) {
    TempDir tmp;
    WriteTree(tmp.path, {{"SRC/new.txt", "new contents"}, {"a.lzh", "old archive"}});
    std::string error, out;
    // The work directory here is also the archive's own directory. The old a.lzh is plain text, so
    // the lha run below can only pass on a replaced file.
    ASSERT_EQ(ArchiveOk, Pack(tmp.path + "/SRC", tmp.path + "/a.lzh", tmp.path, &error)) << error;
    EXPECT_EQ(0, RunCommand("lha t " + Quote(tmp.path + "/a.lzh"), &out)) << out;
    EXPECT_NE(std::string::npos, out.find("new.txt"));
}

// Work directory inside the tree: the temporary file is not packed into itself.
TEST(LzhWriter, WorkDirectoryInsideTheTree) {
    TempDir tmp;
    WriteTree(tmp.path, {{"SRC/tmp/", ""}, {"SRC/a.txt", "a"}});
    std::string error, out;
    ASSERT_EQ(ArchiveOk, Pack(tmp.path + "/SRC", tmp.path + "/a.lzh", tmp.path + "/SRC/tmp", &error)) << error;
    WriteTree(tmp.path, {{"out/", ""}});
    ASSERT_EQ(0, RunCommand("lha xfqw=" + Quote(tmp.path + "/out") + " " + Quote(tmp.path + "/a.lzh"), &out)) << out;
    std::vector<TreeFile> got = ReadTree(tmp.path + "/out/SRC");
    // A packed work file would show up as a third entry, under tmp/.
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ("a.txt", got[0].path);
    EXPECT_EQ("tmp/", got[1].path);
}

}  // namespace
