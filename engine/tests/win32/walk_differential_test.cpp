// On a generated tree of plain names the walk through the file-system table gives
// what the walk through the narrow listing calls gave: the same rows, the same
// extension rows, the same error lines and byte for byte the same reports. The narrow
// walk is kept here as the oracle, as it stood before the table.
#include "engine/cp932.h"
#include "testing/scan_setup.h"
#include "engine/drain.h"
#include "engine/path932.h"
#include "engine/scan.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/walk.h"
#include "reports/report_text.h"
#include "settings/settings.h"
#include "settings/scan_options.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/narrow_listing.h"
#include "testing/win32/real_scan.h"
#include "testing/win32/test_files.h"
#include "testing/win32/true_tree.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Both walks write here. The test clears it before each walk, and Look copies it before the next
// clearing.
std::vector<std::string> errorLines;
// ERROR_NO_MORE_FILES is how a complete listing ends. Dropping it and 0 here lets a walk report
// the last error after each listing without checking first.
void RecordError(uint32_t error, const char* text) {
    if (error != 0 && error != ERROR_NO_MORE_FILES) errorLines.push_back(std::to_string(error) + " " + text);
}
const RunObserver recording = {[](const char*) {}, RecordError, [] {}};

// The narrow walk: FindFirst/FindNext on dirPath + "*.*".
void OracleWalk(const char* dirPath, const char* diskPath, int32_t depth) {
    // These sums cover the directory's own entries only; what lies deeper goes into the rows of
    // the recursive calls. dirPath is the text shown in rows and errors, diskPath the one the
    // listing is opened with.
    uint32_t files = 0;
    int32_t subdirs = 0;
    uint64_t sizeSum = 0, gapSum = 0;
    char pattern[PathBufferSize];
    FindEntry entry;
    void* search = nullptr;
    auto logPattern = [&] {
        char shown[PathBufferSize];
        JoinPath932(shown, sizeof shown, dirPath, "*.*");
        RecordError(GetLastError(), shown);
    };
    auto logCut = [&](uint32_t error, const char* name) {
        char cut[PathBufferSize];
        JoinPath932(cut, sizeof cut, dirPath, name);
        RecordError(error, cut);
    };
    // A pattern that does not fit, or a search that cannot start, leaves search null. The
    // directory then gets its error line and still its row, with zero counts.
    if (!JoinPath932(pattern, sizeof pattern, diskPath, "*.*")) {
        RecordError(ErrorFilenameExcedRange, dirPath);
    } else if (!(search = NarrowFindFirst(pattern, &entry))) {
        logPattern();
    }
    if (search) {
        do {
            if (entry.attributes & AttrDirectory) {
                // The two dot entries must be passed over before the count below, or each listing
                // that has them would show two subdirectories too many.
                if (!std::strcmp(entry.name, ".") || !std::strcmp(entry.name, "..")) continue;
                ++subdirs;
                // A directory at the depth limit or behind a reparse point has been counted as a
                // subdirectory by now, but it is not entered and gets no row. Following reparse
                // points could count a tree twice or run in a circle.
                if (depth >= ScanDepthLimit || (entry.attributes & AttrReparsePoint)) continue;
                // Joined to the path, such a name would lead to another entry or to none, so it is
                // reported and not walked.
                if (!IsOwnName932(entry.name)) {
                    logCut(ErrorInvalidName, entry.name);
                    continue;
                }
                char subPath[PathBufferSize], subDisk[PathBufferSize];
                // Both joined paths must fit, and both get a closing backslash because the next
                // level appends names and "*.*" straight to them. If either is too long, the
                // directory is reported and its whole subtree left out.
                if (!JoinPath932(subPath, sizeof subPath, dirPath, entry.name, "\\") ||
                    !JoinPath932(subDisk, sizeof subDisk, diskPath, entry.name, "\\")) {
                    logCut(ErrorFilenameExcedRange, entry.name);
                    continue;
                }
                OracleWalk(subPath, subDisk, depth + 1);
            } else {
                // The high half must be widened before the shift: high 1 and low 0 give
                // 4294967296, which 32 bits cannot hold.
                uint64_t size = (static_cast<uint64_t>(entry.sizeHigh) << 32) | entry.sizeLow;
                uint64_t gap = FileGap(size, ScanDriveClusterSize);
                ++files;
                sizeSum += size;
                gapSum += gap;
                TallyExtension(&ExtTab, entry.name, size, gap);
            }
        } while (NarrowFindNext(search, &entry));
        // The error must be read before NarrowFindClose, which could replace the one left by the
        // failed NarrowFindNext.
        logPattern();
        NarrowFindClose(search);
    }
    // The row is added after the loop, so the rows of all walked subdirectories come before that
    // of their parent, and the starting directory comes last.
    AppendDirRow(&DirTab, dirPath, depth, static_cast<uint32_t>(subdirs), files, sizeSum, gapSum);
}

// Everything a scan leaves for the user to see, as text.
struct Seen {
    std::vector<std::string> rows, extensions, errors, reports;
};

// Copies the tables into text, so that they can be emptied and filled again for the other walk.
// The rows must be taken before the reports, because each report sorts the directory table anew.
Seen Look() {
    Seen seen;
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const DirRecord& r = DirTab.rows[i];
        // A name of up to 1023 bytes leaves over 370 bytes, enough for six 32-bit and four 64-bit
        // numbers with their separators.
        char line[1400];
        std::snprintf(line, sizeof line, "%s|%d|%u %u|%u %u|%llu %llu|%llu %llu", r.name, r.depth, r.subdirsOwn,
                      r.subdirsTree, r.filesOwn, r.filesTree, static_cast<unsigned long long>(r.sizeOwn),
                      static_cast<unsigned long long>(r.sizeTree), static_cast<unsigned long long>(r.gapOwn),
                      static_cast<unsigned long long>(r.gapTree));
        seen.rows.push_back(line);
    }
    for (uint32_t i = 1; i <= ExtTab.count; ++i) {
        const ExtRecord& e = ExtTab.rows[i];
        // The length is capped at four bytes, so a text that fills them without a terminator is
        // not read past its end.
        seen.extensions.push_back(std::string(e.text, strnlen(e.text, 4)) + "|" + std::to_string(e.count) + "|" +
                                  std::to_string(e.size) + "|" + std::to_string(e.gap));
    }
    seen.errors = errorLines;
    for (ReportKind kind : {FullPathReport, TreeReport, LevelReport}) {
        // Each report kind asks for its own order, so the table is sorted before the report is
        // measured and written.
        SortDirTable(recording, ReportSortRequest(kind));
        uint64_t n = MeasureReport(kind);
        // The extra byte gives WriteReport a buffer of n + 1; resizing to n afterwards keeps that
        // byte out of the comparison. An empty report is not written at all and compares as an
        // empty text.
        std::string text(static_cast<size_t>(n) + 1, '\0');
        if (n) WriteReport(kind, &text[0], n + 1);
        text.resize(static_cast<size_t>(n));
        seen.reports.push_back(text);
    }
    return seen;
}

void ExpectSame(const std::vector<std::string>& walked, const std::vector<std::string>& oracle, const char* what) {
    // The loop below indexes both lists by the length of the first, so unequal lengths must end
    // the helper here. The assertion leaves only this function, and the test goes on to its next
    // comparison.
    ASSERT_EQ(walked.size(), oracle.size()) << what;
    for (size_t i = 0; i < walked.size(); ++i) EXPECT_EQ(walked[i], oracle[i]) << what << " " << i;
}

// True when directory (ending in a backslash) lists name.
bool Lists(const std::string& directory, const char* name) {
    WIN32_FIND_DATAA f;
    HANDLE h = FindFirstFileA((directory + "*.*").c_str(), &f);
    bool found = false;
    // A directory that cannot be listed counts as not holding the name, and there is no handle to
    // close.
    if (h == INVALID_HANDLE_VALUE) return false;
    do found = found || std::strcmp(f.cFileName, name) == 0;
    while (FindNextFileA(h, &f));
    FindClose(h);
    return found;
}

// Widens byte by byte, which is right for ASCII only: the bytes of a double-byte character would
// become separate units.
std::u16string U16(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Names of every kind the code page holds: ASCII in both cases, blanks inside, dots,
// double-byte names whose trail byte is a backslash, half-width kana, long extensions.
std::vector<std::u16string> GeneratedTree(uint32_t seed) {
    // The draws below use the literal counts 12 for these names and 10 for the files, so a change
    // to either array needs its modulus changed too.
    static const char16_t* const names[] = {u"Docs", u"docs2", u"src", u"表", u"ソフト", u"能力 表",
                                            u"with blank", u"a.b.c", u"ｶﾅ", u"Z9", u"_x", u"-dash"};
    static const char16_t* const files[] = {u"readme", u"a.TXT", u"b.txt", u"c.tar.gz", u"x.表", u".profile",
                                            u"notes.backup", u"ｶﾅ.ｶﾅｶ", u"end.", u"m.c"};
    // The standard fixes the output of mt19937 for a given seed, and plain remainders are used
    // instead of library distributions, whose results may differ. A seed therefore gives the same
    // tree everywhere.
    std::mt19937 random(seed);
    std::vector<std::u16string> lines;
    std::vector<std::u16string> dirs = {u""};
    for (int i = 0; i < 150; ++i) {
        std::u16string parent = dirs[random() % dirs.size()];
        // A parent six levels deep gets no children. The round is used up all the same, so fewer
        // than 150 directories may result.
        if (std::count(parent.begin(), parent.end(), u'\\') >= 6) continue;
        std::u16string dir = parent + names[random() % 12] + U16(std::to_string(i)) + u"\\";
        dirs.push_back(dir);
        // The directory has a line of its own, so one that draws no files is in the list too.
        lines.push_back(dir);
        for (uint32_t f = random() % 5; f > 0; --f) {
            // About a third of the files get 0, 4096, 8192 or 12288 bytes. These include empty
            // files and sizes that fill 4096-byte clusters exactly, which random sizes would
            // rarely hit.
            uint64_t size = random() % 3 == 0 ? 4096ull * (random() % 4) : random() % 100000;
            // The number f keeps the files of one directory apart, and it also becomes part of the
            // extension: "a.TXT" drawn with f = 2 is "a.TXT2".
            lines.push_back(dir + files[random() % 10] + U16(std::to_string(f)) + u" " + U16(std::to_string(size)));
        }
    }
    lines.push_back(u"top.dat 12345");
    // A chain whose paths pass the 1023 bytes of a row: its deepest levels are reported.
    std::u16string chain;
    // Each level takes 91 units with its backslash. Eleven levels make 1001 and twelve 1092, so
    // the limit is passed whatever the length of the root.
    for (int i = 0; i < 12; ++i) chain += U16(std::string(90, static_cast<char>('a' + i))) + u"\\";
    lines.push_back(chain + u"deep.dat 5");
    return lines;
}

class Win32WalkDifferentialTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(ReadyRealScan(), 0);
        // Both walks and their reports run under these same settings, so a difference in the
        // results can come only from the walks.
        Settings.DspExt = DirectoryMode;
        Settings.DspByte = UnitByte;
        Settings.Sort = SortSizeDescending;
        errorLines.clear();
    }
    void TearDown() override { DestroyTables(&DirTab, &ExtTab); }
};

TEST_F(Win32WalkDifferentialTest, APlainTreeGivesTheRowsReportsAndErrorsOfTheNarrowWalk) {
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        std::string root = MakeTempDirectory("diff" + std::to_string(seed));
        // Both calls must name the same directory: the tree is made through the true root and
        // scanned through the narrow one.
        std::u16string trueRoot = TrueTempDirectory("diff" + std::to_string(seed));
        MakeTrueTree(trueRoot, GeneratedTree(seed));
        // A name no entry can be reached by, as a Linux directory holds it.
        std::wstring base = UnixName(root);
        // Without a Unix name for the root there is no host tool to make the odd entry, and the
        // test goes on without it.
        if (!base.empty()) {
            ASSERT_TRUE(RunHostTool("/bin/mkdir", L"\"" + base + L"odd:name\"", [&] { return Lists(root, "odd:name"); }));
        }

        char path[PathBufferSize];
        std::snprintf(path, sizeof path, "%s", root.c_str());
        errorLines.clear();
        ScanDirectory({Fs, &recording}, path, nullptr, ScanOptionsFrom(Settings, ScanDriveClusterSize));
        // The reports depend on the scan root, the current path and the level. They are set once
        // and kept for the second Look, so both sets of reports are drawn from the same place.
        SetScanRoot(path, ScanRootTruePath);
        SetCurrentPath(path, CurrentTruePath);
        SetCurrentLevel(1);
        Seen walked = Look();

        // The tables are shared by both walks, so the first results must be text in walked before
        // this line empties them.
        EmptyTables(&DirTab, &ExtTab);
        errorLines.clear();
        ResetDrainClock();
        // The oracle is only the bare walk, so the steps around it are done by hand: name row 0,
        // walk, complete the tables, then sort both.
        lstrcpyA(DirTab.rows[0].name, path);
        // Rows and errors use path as the scan above left it, while the listing opens the root as
        // it was made.
        OracleWalk(path, root.c_str(), 0);
        // OracleWalk hands over only each directory's own sums, and the tree sums that Look prints
        // need this step. It comes before the sorting, which may order by them.
        ASSERT_EQ(CompleteTables(recording, path), 0);
        SortExtTable(recording, Settings.Sort);
        SortDirTable(recording, Settings.Sort);
        Seen oracle = Look();

        // Two empty results would also be equal, so these lower bounds make sure that the
        // comparison has something to compare.
        EXPECT_GT(walked.rows.size(), 100u);
        EXPECT_GE(walked.errors.size(), 2u);   // the long chain, and the odd name under Wine
        ExpectSame(walked.rows, oracle.rows, "row");
        ExpectSame(walked.extensions, oracle.extensions, "extension");
        ExpectSame(walked.errors, oracle.errors, "error line");
        ExpectSame(walked.reports, oracle.reports, "report");
        RemoveTrueTree(trueRoot);
    }
}

}  // namespace
