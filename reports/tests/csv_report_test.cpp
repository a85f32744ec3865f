// The CSV of a scan: its exact bytes for the work tree, the quoting of fields, the rows
// it keeps and leaves out, and names in UTF-8.
#include "reports/csv_report.h"
#include "reports/tests/report_fixture.h"
#include <algorithm>

namespace {

// The UTF-8 byte order mark. The CSV starts with it, ahead of the word Scanned, so each expected
// text below has it in front.
const std::string Mark = "\xEF\xBB\xBF";
const std::string Columns =
    "Kind,Path,Depth,Bytes,Gap,Files,Subdirectories,Own bytes,Own gap,Own files,Own subdirectories";

// A sink that takes nothing: returning false tells the writer that the bytes were not written.
bool RefuseBytes(void*, const char*, size_t) { return false; }

typedef ScannedReportTest CsvReportTest;

// Bytes to Subdirectories cover the subtree and the four own columns the directory alone: DOCS has
// 3500 = 3000 of its own + 500 in OLD, and a gap of 8788 = 5192 + 3596. The "." row gives the
// root's own files in both groups. TOTAL is therefore 100 + 3500 + 10000 = 13600, without adding
// OLD again, and leaves its four own fields empty.
TEST_F(CsvReportTest, TheWorkTreeInPathOrderWithSubtreeAndOwnFigures) {
    AddWorkFiles();
    Scan("C:\\WORK");
    EXPECT_EQ(Csv(), Mark + Lines({
        "Scanned,2024-05-06 07:08:09,C:\\WORK",
        Columns,
        ".,C:\\WORK,0,100,3996,1,2,100,3996,1,2",
        "dir,C:\\WORK\\DOCS,1,3500,8788,3,1,3000,5192,2,1",
        "dir,C:\\WORK\\DOCS\\OLD,2,500,3596,1,0,500,3596,1,0",
        "dir,C:\\WORK\\SRC,1,10000,2288,3,0,10000,2288,3,0",
        "TOTAL,C:\\WORK,0,13600,15072,7,3,,,,",
    }));
}

// The window keeps its scan without moving the rows its list shows: the same bytes as the
// table sorted into path order gives, whatever order the list is in.
TEST_F(CsvReportTest, InPathOrderWithoutMovingTheRows) {
    AddWorkFiles();
    // "-" is below "\" in byte order, so comparing whole paths byte by byte would put DOCS-2
    // between DOCS and DOCS\OLD. The lower-case "a" does the same for an order that minds case.
    AddFakeTree("C:\\WORK\\", {"DOCS-2\\E.TXT 7", "DOCS\\OLD\\X\\F.TXT 9", "a\\G.TXT 1"});
    for (int sort : {SortSizeDescending, SortNameAscending, SortGapAscending}) {
        Settings.Sort = sort;
        Scan("C:\\WORK");
        std::vector<const char*> before;
        // Rows count from 1 up to and including count. The vectors hold pointers, so their
        // comparison is of addresses and not of the letters.
        for (uint32_t i = 1; i <= DirTab.count; ++i) before.push_back(DirTab.rows[i].name);
        std::string text;
        TextSink sink = {&text, PutInString};
        ASSERT_EQ(WriteScanCsvInPathOrder(sink, "2024-05-06 07:08:09"), 0);
        std::vector<const char*> after;
        for (uint32_t i = 1; i <= DirTab.count; ++i) after.push_back(DirTab.rows[i].name);
        EXPECT_EQ(after, before) << sort;
        // Csv() runs only after the second list is taken, so whatever it does to the order of the
        // rows cannot disturb the check above.
        EXPECT_EQ(text, Csv()) << sort;
    }
}

TEST_F(CsvReportTest, ARootWithoutSubdirectoriesIsListedOnceAsItsOwnFiles) {
    AddFakeTree("C:\\WORK\\", {"A.TXT 5000"});
    Scan("C:\\WORK");
    ASSERT_EQ(DirTab.count, 3u);   // the root's row, "\." and "\TOTAL"
    EXPECT_EQ(Csv(), Mark + Lines({
        "Scanned,2024-05-06 07:08:09,C:\\WORK",
        Columns,
        ".,C:\\WORK,0,5000,3192,1,0,5000,3192,1,0",
        "TOTAL,C:\\WORK,0,5000,3192,1,0,,,,",
    }));
}

// The root has no files of its own, so its "." row is zero but for one subdirectory. Its path
// already ends in a backslash, and C:\DOCS must not get a second one.
TEST_F(CsvReportTest, ADriveRootKeepsItsBackslash) {
    AddFakeTree("C:\\", {"DOCS\\A.TXT 10"});
    Scan("C:\\");
    EXPECT_EQ(Csv(), Mark + Lines({
        "Scanned,2024-05-06 07:08:09,C:\\",
        Columns,
        ".,C:\\,0,0,0,0,1,0,0,0,1",
        "dir,C:\\DOCS,1,10,4086,1,0,10,4086,1,0",
        "TOTAL,C:\\,0,10,4086,1,1,,,,",
    }));
}

// Code page 932 writes 表 as 0x95 0x5C, and its second byte looks like a backslash: splitting the
// path byte by byte would cut the name in two. In UTF-8 it is the three bytes E8 A1 A8. Only the
// path with the comma is quoted, and the quotes go round the whole field.
TEST_F(CsvReportTest, NamesComeInUtf8AndFieldsWithCommasInQuotes) {
    // 表 ends in the byte 0x5C; ﾃﾞｰﾀ is half-width; the comma needs quotes.
    AddFakeTree("C:\\WORK\\", {"\x95\x5C\\A.TXT 1", "\xC3\xDE\xB0\xC0\\B.TXT 2", "A,B\\C.TXT 3"});
    Scan("C:\\WORK");
    EXPECT_EQ(Csv(), Mark + Lines({
        "Scanned,2024-05-06 07:08:09,C:\\WORK",
        Columns,
        ".,C:\\WORK,0,0,0,0,3,0,0,0,3",
        "dir,\"C:\\WORK\\A,B\",1,3,4093,1,0,3,4093,1,0",
        "dir,C:\\WORK\\\xE8\xA1\xA8,1,1,4095,1,0,1,4095,1,0",
        "dir,C:\\WORK\\\xEF\xBE\x83\xEF\xBE\x9E\xEF\xBD\xB0\xEF\xBE\x80,1,2,4094,1,0,2,4094,1,0",
        "TOTAL,C:\\WORK,0,6,12282,3,3,,,,",
    }));
}

TEST_F(CsvReportTest, PathsAreTrueNamesWhereTheCodePageLacksTheirCharacters) {
    // café and cafè both show as caf? in code page 932, 한글 as ??; cafe is itself.
    AddFakeTree(u"C:\\UNI\\", {u"caf\u00E9\\a.txt 10", u"caf\u00E8\\b.txt 20", u"cafe\\c.txt 30",
                                u"\uD55C\uAE00\\d.txt 40", u"\uD55C\uAE00\\\uC548\\e.txt 50"});
    Scan("C:\\UNI");
    std::string csv = Csv();
    std::vector<std::string> lines;
    // The search finds the "." row, and + 2 steps over the line end in front of it, so the first
    // line kept starts with the dot. Each turn takes the text up to the next line end and goes on
    // behind it.
    for (size_t start = csv.find("\r\n.,") + 2, end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(csv.substr(start, end - start));
    // Sorted by bytes, so the check does not depend on the order the report gives to names that
    // look alike in the code page. 한글 has 90 bytes: 40 of its own and 50 in the directory below
    // it.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{
        ".,C:\\UNI,0,0,0,0,4,0,0,0,4",
        "TOTAL,C:\\UNI,0,150,20330,5,5,,,,",
        "dir,C:\\UNI\\cafe,1,30,4066,1,0,30,4066,1,0",
        "dir,C:\\UNI\\caf\xC3\xA8,1,20,4076,1,0,20,4076,1,0",
        "dir,C:\\UNI\\caf\xC3\xA9,1,10,4086,1,0,10,4086,1,0",
        "dir,C:\\UNI\\\xED\x95\x9C\xEA\xB8\x80,1,90,8102,2,1,40,4056,1,1",
        "dir,C:\\UNI\\\xED\x95\x9C\xEA\xB8\x80\\\xEC\x95\x88,2,50,4046,1,0,50,4046,1,0",
    }));
}

// A comma, a quote, a CR or an LF calls for quotes; a space or a backslash does not. Quotes inside
// are doubled, so a field of one quote is written as four: the opening one, the doubled one and
// the closing one.
TEST(CsvField, QuotedExactlyWhenItMustBe) {
    struct Case {
        std::string field, written;
    };
    const Case cases[] = {
        {"", ""},
        {"C:\\WORK", "C:\\WORK"},
        {"a b", "a b"},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"cr\ronly", "\"cr\ronly\""},
    };
    for (const Case& c : cases) {
        std::string line;
        AppendCsvField(&line, c.field);
        EXPECT_EQ(line, c.written) << c.field;
    }
}

TEST_F(CsvReportTest, AFailedWriteIsReported) {
    AddWorkFiles();
    Scan("C:\\WORK");
    // RefuseBytes does not look at its context, so null will do here.
    TextSink refusing = {nullptr, RefuseBytes};
    EXPECT_EQ(WriteScanCsv(refusing, "2024-05-06 07:08:09"), -1);
}

}  // namespace
