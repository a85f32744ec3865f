// What an archive holds, read back from its headers: the level-2 headers the project's
// archiver writes (built here by its own header code), and levels 0 and 1 as other
// archivers write them; then the deletion's question on each entry.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/host.h"
#include "ops/archive_contents.h"
#include "testing/fake_host.h"
#include "unlha32/lzh_header.h"

namespace {

// The FILETIME count at 1 January 1970, in units of 100 ns since 1601; a Unix time times
// 10,000,000 is added to it.
const uint64_t At1970 = 116444736000000000ull;

// Serves the archive from the string behind context. A read at or past the end succeeds with *got
// at 0, and one that crosses the end gives what is left, so callers learn of a cut archive from
// the count and not from an error.
uint32_t ReadBytes(void* context, uint64_t offset, void* buffer, uint32_t size, uint32_t* got) {
    const std::string& bytes = *static_cast<const std::string*>(context);
    // The offset is compared first because the unsigned subtraction would wrap for an offset past
    // the end.
    uint64_t n = offset >= bytes.size() ? 0 : std::min<uint64_t>(size, bytes.size() - offset);
    if (n) std::memcpy(buffer, bytes.data() + offset, static_cast<size_t>(n));
    *got = static_cast<uint32_t>(n);
    return 0;
}

// One entry as the archiver writes it: a level-2 header, then its data.
std::string Level2(std::vector<std::string> dirs, const std::string& name, const std::string& data, uint64_t written) {
    LzhEntry e{};
    // Six bytes are the five letters of the method and its terminator. An entry without a name is
    // a directory.
    std::memcpy(e.method, name.empty() ? "-lhd-" : "-lh0-", 6);
    // The data is stored unpacked, so both sizes are its length.
    e.packedSize = e.originalSize = static_cast<uint32_t>(data.size());
    e.unixTime = UnixTimeFromFileTime(written);
    e.created = e.modified = e.accessed = written;
    e.dirs = dirs;
    e.name = name;
    std::vector<uint8_t> h = BuildLevel2Header(e);
    return std::string(h.begin(), h.end()) + data;
}

// Appends the lowest bytes of v, least significant first: 0x5A6B1234 in four bytes becomes 34 12
// 6B 5A.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>(v >> (8 * i));
}

// A level-0 or level-1 header as older archivers write it: the path in the name field,
// an MS-DOS time; level 1 may carry a Unix time in an extended header.
std::string OldLevel(int level, const std::string& path, const std::string& data, const uint32_t* unixTime) {
    std::string ext;
    if (level == 1 && unixTime) {
        ext += static_cast<char>(0x54);
        Put(ext, *unixTime, 4);
        Put(ext, 0, 2);                                   // no header after it
    }
    // The first two bytes are filled in at the end. The literals stay apart because two question
    // marks followed by a hyphen form a trigraph where those are enabled.
    std::string h = "?" "?" "-lh0-";
    // Level 1 counts the extended headers in the packed size: "de" with a Unix time gives 2 + 7 =
    // 9. At level 0 ext is empty.
    Put(h, static_cast<uint32_t>(data.size() + ext.size()), 4);
    Put(h, static_cast<uint32_t>(data.size()), 4);
    Put(h, 0x5A6B1234, 4);                                // an MS-DOS date and time
    h += static_cast<char>(level == 0 ? 0x20 : 0x20);
    h += static_cast<char>(level);
    h += static_cast<char>(path.size());
    h += path;
    Put(h, 0, 2);                                         // CRC of the data
    if (level == 1) {
        h += 'U';
        // The size of the first extended header, 7 with a Unix time (type, four bytes of time, two
        // of next size), or 0 for none.
        Put(h, ext.empty() ? 0 : static_cast<uint32_t>(ext.size()), 2);
    }
    // The size byte leaves out the first two bytes and must be set before ext is joined on. For
    // SRC\d.txt at level 1, h has 36 bytes and the byte is 34.
    h[0] = static_cast<char>(h.size() - 2);
    h[1] = 0;
    return h + ext + data;
}

class ArchiveContentsRead : public ::testing::Test {
protected:
    void SetUp() override { InstallFakeHost(); }
    uint32_t Read(const std::string& bytes, const char* root) {
        // The cast only fits the void* context; ReadBytes never writes through it.
        return ReadArchiveContents(ReadBytes, const_cast<std::string*>(&bytes), root, &contents);
    }
    std::vector<TrueText> Paths() {
        std::vector<TrueText> p;
        for (const ArchivedEntry& e : contents.entries) p.push_back(e.path);
        return p;
    }
    // Filled by Read and examined afterwards; a second Read must leave only its own entries here.
    ArchiveContents contents;
};

TEST_F(ArchiveContentsRead, TheLevelTwoHeadersTheArchiverWrites) {
    // The 4567 units below a second would be lost in a Unix time, so getting t back shows that the
    // finer time was used.
    uint64_t t = At1970 + 1234567890ull * 10000000 + 4567;
    std::string bytes = Level2({"SRC"}, "", "", t) + Level2({"SRC"}, "a.txt", "hello", t) +
                        Level2({"SRC", "表"}, "", "", t) + Level2({"SRC", "表"}, "能.txt", "xyz", t + 1) +
                        Level2({"OTHER"}, "b.txt", "elsewhere", t) + std::string(1, '\0');
    ASSERT_EQ(0u, Read(bytes, "SRC"));
    // The root itself becomes the empty path, OTHER is left out, and the paths below the root lose
    // its name.
    EXPECT_EQ((std::vector<TrueText>{u"", u"a.txt", u"表", u"表\\能.txt"}), Paths());
    ASSERT_EQ(4u, contents.entries.size());
    EXPECT_TRUE(contents.entries[0].directory);
    EXPECT_FALSE(contents.entries[1].directory);
    EXPECT_EQ(5u, contents.entries[1].size);
    EXPECT_EQ(t, contents.entries[1].written);
    EXPECT_EQ(ArchivedEntry::Exact, contents.entries[1].precision);
    EXPECT_EQ(t + 1, contents.entries[3].written);
    // A packed drive root names its entries from the top.
    ASSERT_EQ(0u, Read(bytes, ""));
    // OTHER was written last and is expected first: entries come back in path order, not archive
    // order.
    EXPECT_EQ((std::vector<TrueText>{u"OTHER\\b.txt", u"SRC", u"SRC\\a.txt", u"SRC\\表", u"SRC\\表\\能.txt"}), Paths());
}

TEST_F(ArchiveContentsRead, OlderLevelsAndTheirTimes) {
    uint32_t unixTime = 1000000000;
    // In the third path the byte 0xFF separates directory and name. Its literal is split because
    // the escape would otherwise take the e as another hex digit.
    std::string bytes = OldLevel(0, "SRC\\表\\c.txt", "abc", nullptr) + OldLevel(1, "SRC\\d.txt", "de", &unixTime) +
                        OldLevel(1, "SRC\xff" "e.txt", "e", nullptr);   // no end mark: the archive just ends
    ASSERT_EQ(0u, Read(bytes, "SRC"));
    ASSERT_EQ((std::vector<TrueText>{u"d.txt", u"e.txt", u"表\\c.txt"}), Paths());
    EXPECT_EQ(ArchivedEntry::Seconds, contents.entries[0].precision);
    EXPECT_EQ(At1970 + unixTime * 10000000ull, contents.entries[0].written);
    // The original size, not the 9 of the packed size field.
    EXPECT_EQ(2u, contents.entries[0].size);
    EXPECT_EQ(ArchivedEntry::Unknown, contents.entries[1].precision);
    EXPECT_EQ(3u, contents.entries[2].size);
}

TEST_F(ArchiveContentsRead, BytesThatAreNoArchiveAreRefused) {
    std::string good = Level2({"SRC"}, "a.txt", "hello", At1970);
    // Each case damages one good archive, except the plain text. The fourth has 4 bytes where the
    // header promises 5. The method stands at offset 2; the first extended header's size is at 24
    // and its type at 26.
    const std::string cases[] = {
        "not an archive at all, just text",
        good.substr(0, 10),                        // a header cut short
        good.substr(0, good.size() - 2) + std::string(1, '\0'),   // data cut short, then an end mark read as data
        std::string(good).replace(2, 5, "-xyz!"),  // no method
        // an extended header (a name's) whose size leaves no room for its type
        std::string(good).replace(24, 3, std::string("\x02\x00\x01", 3)),
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(ErrorNoArchive, Read(bytes, "SRC"));
    }
}

struct QuestionCase {
    const char* what;
    TrueText path;
    uint32_t attributes;
    uint64_t size;
    uint64_t written;
    uint64_t index;
    uint32_t answer;
};

TEST(ArchiveContentsQuestion, OnlyWhatTheArchiveHoldsAsItIsNowMayGo) {
    // 5000 seconds and 123 units after 1970: t + 9000 stays within the same second, while t +
    // 10000000 falls in the next.
    const uint64_t t = At1970 + 5000000000ull * 10 + 123;
    ArchiveContents held;
    held.entries = {
        {u"", true, 0, t, ArchivedEntry::Seconds},
        {u"dir", true, 0, t, ArchivedEntry::Seconds},
        {u"exact.txt", false, 10, t, ArchivedEntry::Exact},
        {u"seconds.txt", false, 10, t, ArchivedEntry::Seconds},
        {u"unknown.txt", false, 10, t, ArchivedEntry::Unknown},
    };
    held.archiveKnown = true;
    held.archiveVolume = 7;
    // Every question below uses volume 7, so index 99 alone marks the archive. That row matches
    // exact.txt in all else and must still be refused.
    held.archiveIndex = 99;
    // Directories pass whatever their time, files need size and time to match, and a link (0x410)
    // is refused even under a held directory's name.
    const QuestionCase cases[] = {
        {"the chosen directory", u"", 0x10, 0, 0, 1, 0},
        {"a directory it holds", u"dir", 0x10, 0, t + 555, 2, 0},
        {"a file as it was read", u"exact.txt", 0x20, 10, t, 3, 0},
        {"a file within the second its time holds", u"seconds.txt", 0x20, 10, t + 9000, 4, 0},
        {"a file grown since", u"exact.txt", 0x20, 11, t, 3, ErrorChangedSinceArchived},
        {"a file written since at the same size", u"exact.txt", 0x20, 10, t + 1, 3, ErrorChangedSinceArchived},
        {"a file a second later", u"seconds.txt", 0x20, 10, t + 10000000, 4, ErrorChangedSinceArchived},
        {"a time the archive cannot confirm", u"unknown.txt", 0x20, 10, t, 5, ErrorChangedSinceArchived},
        {"a file made since", u"new.txt", 0x20, 10, t, 6, ErrorNotArchived},
        {"a file where it held a directory", u"dir", 0x20, 0, t, 2, ErrorChangedSinceArchived},
        {"a directory where it held a file", u"exact.txt", 0x10, 0, t, 3, ErrorChangedSinceArchived},
        {"a link it left out", u"linked", 0x410, 0, t, 8, ErrorNotArchived},
        {"a link under a name it holds", u"dir", 0x410, 0, t, 2, ErrorNotArchived},
        {"the archive itself under a name it holds", u"exact.txt", 0x20, 10, t, 99, ErrorNotArchived},
        {"names are told apart exactly", u"EXACT.TXT", 0x20, 10, t, 3, ErrorNotArchived},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.what);
        FsInfo info{};
        info.attributes = c.attributes;
        info.size = c.size;
        info.written = c.written;
        info.volumeSerial = 7;
        info.fileIndex = c.index;
        EXPECT_EQ(c.answer, MayRemoveArchived(&held, c.path, info));
    }
}

}  // namespace
