// An earlier scan read back from its CSV as a stream: the records as RFC 4180 reads them
// however the bytes arrive, every way a file can fail to be such a CSV (each named by its
// line), and what a sound one gives the comparison.
#include "reports/csv_report.h"
#include "reports/earlier_scan.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

typedef std::vector<std::vector<std::string>> Records;

// text handed out at most piece bytes a read, failing with error once fail bytes are out.
struct PieceSource {
    std::string text;
    // With fail left at npos the source does not fail. at counts the bytes handed out so far.
    size_t piece, fail = std::string::npos, at = 0;
    uint32_t error = 23;
    // Holds the address of this very object, so a copied or moved PieceSource would still read
    // from the old one. The tests build it in place and pass on only its source.
    ByteSource source{this, Read};
    PieceSource(std::string text, size_t piece) : text(std::move(text)), piece(piece) {}
    // Returns 0 for success and an error number otherwise. Success with *got at 0 is the end of
    // the text.
    static uint32_t Read(void* context, char* buffer, size_t size, size_t* got) {
        PieceSource* me = static_cast<PieceSource*>(context);
        *got = 0;
        // Bytes before fail are still handed out, and only the read after them gives the error.
        // With fail 7 and pieces of 4 the reads give 4 bytes, then 3, then error 23. The test also
        // keeps fail - at below from wrapping.
        if (me->at >= me->fail) return me->error;
        // The smallest of four limits: the room in the buffer, the piece, what is left of the text
        // and what is left before the failure. At the end of the text this is 0.
        size_t n = std::min({size, me->piece, me->text.size() - me->at, me->fail - me->at});
        std::memcpy(buffer, me->text.data() + me->at, n);
        me->at += n;
        *got = n;
        return 0;
    }
};

// Every record of text and its line, read with pieces of piece bytes; *problem and *line
// how and where the reading stopped.
Records ReadAll(const std::string& text, size_t piece, std::vector<size_t>* lines, CsvProblem* problem,
                size_t* line) {
    // The stream reads through bytes.source, which points back at bytes, so bytes must outlive
    // csv.
    PieceSource bytes(text, piece);
    CsvStream csv(bytes.source);
    Records records;
    std::vector<std::string> fields;
    size_t at = 0;
    while (csv.Next(&fields, &at)) {
        records.push_back(fields);
        // lines may be null, as in the test of refused texts, which looks only at the problem and
        // where it was met.
        if (lines) lines->push_back(at);
    }
    *problem = csv.problem();
    *line = csv.line();
    // Records finished before a problem are returned too, so the caller has to look at *problem to
    // know whether the text was read to its end.
    return records;
}

// A piece of 1 parts every pair of neighbouring bytes: CR from LF, the two quotes of a doubled
// one, the bytes of the mark and of a UTF-8 sequence. 64 KiB gives a short text in a single read.
const size_t Pieces[] = {1, 2, 3, 5, 64 * 1024};

TEST(CsvStream, RecordsAsRfc4180ReadsThemWhateverTheBytesArriveIn) {
    struct Case {
        std::string text;
        Records records;
        std::vector<size_t> lines;
        size_t end;   // the line after the last
    };
    const Case cases[] = {
        {"a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}, 3},
        {"a,b\nc", {{"a", "b"}, {"c"}}, {1, 2}, 3},
        {"a\rb\r\n", {{"a"}, {"b"}}, {1, 2}, 3},
        {"\xEF\xBB\xBF" "a\r\n", {{"a"}}, {1}, 2},
        {"\xEF\xBB\xBF", {}, {}, 1},
        {",\r\n", {{"", ""}}, {1}, 2},
        {"a\r\n\r\nb\r\n", {{"a"}, {"b"}}, {1, 3}, 4},
        {"\"a,b\",\"say \"\"hi\"\"\"\r\n", {{"a,b", "say \"hi\""}}, {1}, 2},
        {"\"two\r\nlines\",x\r\nnext\r\n", {{"two\r\nlines", "x"}, {"next"}}, {1, 3}, 4},
        {"\"\",\"\"\r\n", {{"", ""}}, {1}, 2},
        {"caf\xC3\xA9,\xED\x95\x9C\xF0\x9F\x98\x80\t\r\n", {{"caf\xC3\xA9", "\xED\x95\x9C\xF0\x9F\x98\x80\t"}}, {1}, 2},
        {"", {}, {}, 1},
    };
    for (const Case& c : cases) {
        for (size_t piece : Pieces) {
            std::vector<size_t> lines;
            // Starts as a problem, so that CsvFine can only have come from the stream.
            CsvProblem problem = CsvCannotRead;
            size_t end = 0;
            EXPECT_EQ(ReadAll(c.text, piece, &lines, &problem, &end), c.records) << c.text << " " << piece;
            EXPECT_EQ(problem, CsvFine) << c.text << " " << piece;
            EXPECT_EQ(lines, c.lines) << c.text << " " << piece;
            EXPECT_EQ(end, c.end) << c.text << " " << piece;
        }
    }
}

TEST(CsvStream, WhatIsNoTextOrNoRecordIsRefusedWithItsLine) {
    struct Case {
        const char* label;
        std::string text;
        CsvProblem problem;
        size_t line;
    };
    // The s suffix keeps the bytes behind the NUL; as a plain literal the string would end there.
    // C0 AF is "/" spread over two bytes, and ED A0 80 would be U+D800; UTF-8 allows neither. The
    // long fields are one byte past the limit, and CsvMaxFields commas make one field more than
    // CsvMaxFields.
    const Case cases[] = {
        {"quote left open", "\"open", CsvBadQuote, 1},
        {"text after a closing quote", "a\r\n\"x\"y,z\r\n", CsvBadQuote, 2},
        {"quote left open below a two-line field", "a\r\n\"two\r\nlines\",x\r\n\"open,", CsvBadQuote, 4},
        {"Latin-1", "ok\r\ncaf\xE9\r\n", CsvNotText, 2},
        {"Latin-1 on a field's second line", "ok\r\n\"two\r\ncaf\xE9\"\r\n", CsvNotText, 3},
        {"a NUL", "ok,fine\r\nN\0L\r\n"s, CsvNotText, 2},
        {"another control character", "a\x01\r\n", CsvNotText, 1},
        {"a cut sequence at the end", "ok\r\n\xE8\xA1", CsvNotText, 2},
        {"an overlong form", "\xC0\xAF\r\n", CsvNotText, 1},
        {"a surrogate", "x\r\n\xED\xA0\x80\r\n", CsvNotText, 2},
        {"a field too long", "a\r\n" + std::string(CsvMaxFieldBytes + 1, 'x') + "\r\n", CsvTooLong, 2},
        {"a quoted field too long", "\"" + std::string(CsvMaxFieldBytes + 1, 'x') + "\"\r\n", CsvTooLong, 1},
        {"too many fields", "a\r\n" + std::string(CsvMaxFields, ',') + "\r\n", CsvTooLong, 2},
    };
    for (const Case& c : cases) {
        for (size_t piece : Pieces) {
            // Starts as CsvFine, so a stream that found nothing wrong would fail the check.
            CsvProblem problem = CsvFine;
            size_t line = 0;
            ReadAll(c.text, piece, nullptr, &problem, &line);
            EXPECT_EQ(problem, c.problem) << c.label << " " << piece;
            EXPECT_EQ(line, c.line) << c.label << " " << piece;
        }
    }
}

TEST(CsvStream, AFailedReadStopsWithTheSystemsError) {
    PieceSource bytes("a,b\r\nc,d\r\ne,f\r\n", 4);
    bytes.fail = 7;
    CsvStream csv(bytes.source);
    std::vector<std::string> fields;
    size_t line = 0;
    EXPECT_TRUE(csv.Next(&fields, &line));
    EXPECT_FALSE(csv.Next(&fields, &line));
    EXPECT_EQ(csv.problem(), CsvCannotRead);
    EXPECT_EQ(csv.systemError(), 23u);
    EXPECT_EQ(csv.line(), 2u);
}

const std::string Heading =
    "Scanned,2024-05-06 07:08:09,C:\\WORK\r\n"
    "Kind,Path,Depth,Bytes,Gap,Files,Subdirectories,Own bytes,Own gap,Own files,Own subdirectories\r\n";
const std::string RootFiles = ".,C:\\WORK,0,100,3996,1,2,100,3996,1,2\r\n";
const std::string Docs = "dir,C:\\WORK\\DOCS,1,3500,8788,3,1,3000,5192,2,1\r\n";
// The sums of the two rows above: 100 + 3500 bytes, 3996 + 8788 gap and 1 + 3 files.
const std::string Total = "TOTAL,C:\\WORK,0,3600,12784,4,2,,,,\r\n";

EarlierError Read(const std::string& text, EarlierScan* scan) {
    TextSource source(&text);
    return ReadEarlierScan(source.source, scan);
}

TEST(EarlierScan, EachWayOfNotBeingTheCsvOfAScanIsNamedWithItsLine) {
    struct Case {
        const char* label;
        std::string text;
        EarlierProblem problem;
        size_t line;
    };
    // A total counts only with its line end: cut after "127" the row would otherwise pass as a gap
    // of 127 instead of 12784. With a path given twice, the second row is the one named. A second
    // TOTAL is a row after the total, not a repeated path. An open quote is named on the line
    // where its record starts, though the field runs on past it. "/" is the character just below
    // "0", so a digit test without a lower bound would let it through.
    const Case cases[] = {
        {"empty", "", EarlierNotScanCsv, 1},
        {"no first line", "Kind,Path,Bytes\r\ndir,C:\\A,1\r\n", EarlierNotScanCsv, 1},
        {"no root", "Scanned,2024-05-06 07:08:09\r\nKind,Path,Bytes\r\n", EarlierNotScanCsv, 1},
        {"an empty root", "Scanned,2024-05-06 07:08:09,\r\nKind,Path,Bytes\r\n", EarlierNotScanCsv, 1},
        {"no path column", "Scanned,2024-05-06 07:08:09,C:\\WORK\r\nKind,Bytes\r\n", EarlierNotScanCsv, 2},
        {"the first line alone", "Scanned,2024-05-06 07:08:09,C:\\WORK\r\n", EarlierNotScanCsv, 2},
        {"the heading alone", Heading, EarlierNoTotal, 3},
        {"cut before its total", Heading + RootFiles + Docs, EarlierNoTotal, 5},
        {"cut in its total", Heading + RootFiles + Docs + "TOTAL,C:\\WO", EarlierBadRow, 5},
        {"cut in its total's figures", Heading + RootFiles + Docs + "TOTAL,C:\\WORK,0,3600,127", EarlierNoTotal, 5},
        {"cut before its total's line end", Heading + RootFiles + Docs + Total.substr(0, Total.size() - 2),
         EarlierNoTotal, 5},
        {"cut in a row", Heading + RootFiles + "dir,C:\\WORK\\DOCS,1,35", EarlierBadRow, 4},
        {"a path twice", Heading + RootFiles + Docs + "dir,C:\\WORK\\DOCS,1,1,0,0,0,1,0,0,0\r\n" + Total,
         EarlierPathTwice, 5},
        {"a path twice in another case", Heading + Docs + "dir,c:\\work\\docs,1,1,0,0,0,1,0,0,0\r\n" + Total,
         EarlierPathTwice, 4},
        {"the root's files twice", Heading + RootFiles + RootFiles + Total, EarlierPathTwice, 4},
        {"a row after the total", Heading + RootFiles + Total + Docs, EarlierRowAfterTotal, 5},
        {"two totals", Heading + Total + Total, EarlierRowAfterTotal, 4},
        {"Latin-1 in a path", Heading + "dir,C:\\WORK\\caf\xE9,1,5,0,0,0,5,0,0,0\r\n" + Total, EarlierNotText, 3},
        {"Latin-1 in the root", "Scanned,2024-05-06 07:08:09,C:\\caf\xE9\r\n", EarlierNotText, 1},
        {"a NUL", Heading + RootFiles + "dir,C:\\WORK\\A\0B,1,5,0,0,0,5,0,0,0\r\n"s + Total,
         EarlierNotText, 4},
        {"a quote left open", Heading + "dir,\"C:\\WORK\\A\r\n", EarlierBadRow, 3},
        {"a size that is no number", Heading + "dir,C:\\WORK\\A,1,12x,0,0,0,0,0,0,0\r\n", EarlierBadRow, 3},
        {"a size of one character below 0", Heading + "dir,C:\\WORK\\A,1,/,0,0,0,0,0,0,0\r\n", EarlierBadRow, 3},
        {"a negative size", Heading + RootFiles + "dir,C:\\WORK\\A,1,-5,0,0,0,0,0,0,0\r\n", EarlierBadRow, 4},
        {"a size past 64 bits", Heading + "dir,C:\\WORK\\A,1,99999999999999999999,0,0,0,0,0,0,0\r\n", EarlierBadRow, 3},
        // Growth is the signed difference of two sizes: none past 2^63 - 1 can be compared.
        {"a size of 2^63", Heading + "dir,C:\\WORK\\A,1,9223372036854775808,0,0,0,5,0,0,0\r\n", EarlierBadRow, 3},
        {"a size of 2^64 - 1", Heading + "dir,C:\\WORK\\A,1,18446744073709551615,0,0,0,5,0,0,0\r\n", EarlierBadRow, 3},
        {"own bytes of 2^63", Heading + "dir,C:\\WORK\\A,1,5,0,0,0,9223372036854775808,0,0,0\r\n", EarlierBadRow, 3},
        {"a depth past 1000", Heading + "dir,C:\\WORK\\A,1001,5,0,0,0,5,0,0,0\r\n", EarlierBadRow, 3},
        {"no path", Heading + "dir,,1,5,0,0,0,0,0,0,0\r\n", EarlierBadRow, 3},
        {"no figures", Heading + "dir,C:\\WORK\\A\r\n", EarlierBadRow, 3},
        {"an unknown kind", Heading + "folder,C:\\WORK\\A,1,5,0,0,0,5,0,0,0\r\n", EarlierBadRow, 3},
        {"a depth that is no number", Heading + "dir,C:\\WORK\\A,one,5,0,0,0,5,0,0,0\r\n", EarlierBadRow, 3},
        {"own bytes that are no number", Heading + "dir,C:\\WORK\\A,1,5,0,0,0,,0,0,0\r\n", EarlierBadRow, 3},
    };
    for (const Case& c : cases) {
        EarlierScan scan;
        EarlierError error = Read(c.text, &scan);
        EXPECT_EQ(error.problem, c.problem) << c.label;
        EXPECT_EQ(error.line, c.line) << c.label;
        // This holds also where sound rows came before the fault: a failed reading leaves no part
        // of the scan behind.
        EXPECT_TRUE(scan.rows.empty()) << c.label;
        EXPECT_STRNE(EarlierProblemText(c.problem), "") << c.label;
    }
}

TEST(EarlierScan, ASourceThatFailsGivesItsError) {
    PieceSource bytes(Heading + RootFiles + Docs + Total, 16);
    bytes.fail = Heading.size() + 10;
    EarlierScan scan;
    EarlierError error = ReadEarlierScan(bytes.source, &scan);
    EXPECT_EQ(error.problem, EarlierCannotRead);
    EXPECT_EQ(error.systemError, 23u);
    EXPECT_EQ(error.line, 3u);
}

// The rows are not in path order, with the root's files behind the directories, so finding a row
// cannot rest on the order in the file.
TEST(EarlierScan, ASoundCsvGivesEachDirectoryFoundByItsPathInEitherCase) {
    // As the growth listing writes it: its removed rows are no part of the scan it stands for.
    const std::string csv = "\xEF\xBB\xBF" "Scanned,2024-05-06 07:08:09,C:\\WORK\r\n"
                            "Kind,Path,Depth,Bytes,Gap,Files,Subdirectories,Own bytes,Own gap,Own files,"
                            "Own subdirectories,Earlier bytes,Change,State\r\n"
                            "dir,\"C:\\WORK\\A,B\",1,700,3396,1,0,700,3396,1,0,,700,new\r\n"
                            "dir,C:\\WORK\\DOCS,1,3000,5192,2,0,2500,5192,2,0,3500,-500,\r\n"
                            "dir,C:\\WORK\\DOCS\\OLD,2,,,,,,,,,500,-500,removed\r\n"
                            ".,C:\\WORK,0,100,3996,1,3,100,3996,1,3,100,0,\r\n"
                            "TOTAL,C:\\WORK,0,3800,12584,4,3,,,,,4100,-300,\r\n";
    EarlierScan scan;
    ASSERT_EQ(Read(csv, &scan).problem, EarlierRead);
    EXPECT_EQ(scan.time, "2024-05-06 07:08:09");
    EXPECT_EQ(scan.root, "C:\\WORK");
    // Five rows stand below the heading, and the one marked removed is dropped. The others keep
    // the order of the file, which the indexes below rely on.
    ASSERT_EQ(scan.rows.size(), 4u);
    struct Row {
        const char* kind;
        const char* path;
        int32_t depth;
        uint64_t bytes, ownBytes;
    };
    // DOCS shows that bytes and ownBytes come from different columns. The total's own fields are
    // empty in the file, and its ownBytes takes the 3800 of its Bytes.
    const Row rows[] = {{"dir", "C:\\WORK\\A,B", 1, 700, 700},
                        {"dir", "C:\\WORK\\DOCS", 1, 3000, 2500},
                        {".", "C:\\WORK", 0, 100, 100},
                        {"TOTAL", "C:\\WORK", 0, 3800, 3800}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(scan.rows[i].kind, rows[i].kind) << i;
        EXPECT_EQ(scan.rows[i].path, rows[i].path) << i;
        EXPECT_EQ(scan.rows[i].depth, rows[i].depth) << i;
        EXPECT_EQ(scan.rows[i].bytes, rows[i].bytes) << i;
        EXPECT_EQ(scan.rows[i].ownBytes, rows[i].ownBytes) << i;
    }
    // The result points at the row inside scan.rows, so it lasts no longer than those rows. The
    // kind is part of the search: C:\WORK is there as "." and as TOTAL, but asked for as a
    // directory it gives null. DOCS\OLD gives null since its removed row was not kept.
    EXPECT_EQ(FindEarlierRow(scan, CsvKindDirectory, "c:\\work\\docs"), &scan.rows[1]);
    EXPECT_EQ(FindEarlierRow(scan, CsvKindDirectory, "C:\\WORK\\a,b"), &scan.rows[0]);
    EXPECT_EQ(FindEarlierRow(scan, CsvKindDirectory, "C:\\WORK\\DOCS\\OLD"), nullptr);
    EXPECT_EQ(FindEarlierRow(scan, CsvKindDirectory, "C:\\WORK"), nullptr);
    EXPECT_EQ(FindEarlierRow(scan, CsvKindRootFiles, "C:\\WORK"), &scan.rows[2]);
    EXPECT_EQ(FindEarlierRow(scan, CsvKindTotal, "C:\\WORK"), &scan.rows[3]);
    EXPECT_TRUE(SameScanRoot(scan, "c:\\work"));
    // A root that merely begins with the same letters is another root.
    EXPECT_FALSE(SameScanRoot(scan, "C:\\WORK2"));
}

}  // namespace
