// kestrel-report on its own: the CSV as Python's csv module reads it, the growth
// listing between two scans, the exit codes, output that cannot be written, and the
// registry left as it was.
#include "console/tests/win32/report_process.h"
#include "shell/tests/win32/shell_fixture.h"
#include "settings/win32/registry.h"
#include "testing/win32/linux_side.h"
#include "testing/win32/test_files.h"
#include "testing/win32/true_tree.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Runs kestrel-report as a process through RunReport and checks its exit code, both output streams
// and the files it leaves. The fixture gives each test a fresh tree to scan and a separate
// directory for output. A CSV goes through PythonRows, which has Python parse it, and Records,
// which keys the fields by column name; a full-path growth listing goes through GrowthLines.
// Growth tests need an order: a first run writes the earlier CSV, the tree or that CSV is changed,
// and a second run gets it with /D.
typedef std::vector<std::string> Row;

// Changes ASCII letters only. The bytes of other characters in UTF-8 are 0x80 or above, so they
// pass through unharmed.
std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return text;
}

// The CSV at csv (a Windows path) as Python's csv module reads it: "bom" or "no bom",
// then the rows.
std::vector<Row> PythonRows(const std::string& csv) {
    const std::string result = csv + ".rows";
    // The wait below ends when the result file exists, so one left by an earlier call would be
    // taken for the new result.
    DeleteFileA(result.c_str());
    const std::wstring script = WideOf(KESTREL_SOURCE_DIR "/console/tests/win32/csv_rows.py");
    // Python runs on the Linux side, so both file names are handed over in their Unix form.
    const std::wstring arguments = L"\"" + script + L"\" \"" + UnixName(csv) + L"\" \"" + UnixName(result) + L"\"";
    EXPECT_TRUE(RunHostTool("/usr/bin/python3", arguments, [&] { return FileExists(WideOf(result)); }, 60000));
    const std::string text = ReadTestFile(result);
    std::vector<Row> rows;
    size_t start = 0;
    // A line counts only once its line feed is there; text after the last one is dropped.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        Row row;
        const std::string line = text.substr(start, end - start);
        size_t from = 0;
        // Fields are parted by the byte 0x1F, so a comma inside a field, as in the directory A,B,
        // does not split it again.
        for (size_t cut; (cut = line.find('\x1f', from)) != std::string::npos; from = cut + 1)
            row.push_back(line.substr(from, cut - from));
        // The last field has no separator after it. An empty line thus gives a row with one empty
        // field.
        row.push_back(line.substr(from));
        rows.push_back(row);
    }
    return rows;
}

// The rows after the two heading lines, each as column name -> field.
std::vector<std::map<std::string, std::string>> Records(const std::vector<Row>& rows) {
    std::vector<std::map<std::string, std::string>> records;
    // Row 0 tells of the byte order mark, row 1 is the Scanned line and row 2 holds the column
    // names. With fewer than four rows the loop does not run and rows[2] is not touched.
    for (size_t r = 3; r < rows.size(); ++r) {
        std::map<std::string, std::string> record;
        // Stops at the shorter of the two rows. A column the row lacks stays out of the map, and
        // at() then throws in the test that asks for it.
        for (size_t c = 0; c < rows[2].size() && c < rows[r].size(); ++c) record[rows[2][c]] = rows[r][c];
        records.push_back(record);
    }
    return records;
}

// An empty field counts as 0, as does a column missing from the TOTAL record, which operator[]
// supplies as empty text.
uint64_t Number(const std::string& text) { return text.empty() ? 0 : std::stoull(text); }

// The path of a record below root, or "" for the root itself, in UTF-8.
std::string Below(const std::string& path, const std::string& root) {
    // The root comes without a final backslash, and the case of ASCII letters does not matter.
    // With the root C:\T\tree, 9 characters long, C:\T\tree\DOCS is cut from index 10 and gives
    // DOCS.
    if (Lower(path.substr(0, root.size())) != Lower(root)) return "<not below the root> " + path;
    return path.size() > root.size() ? path.substr(root.size() + 1) : "";
}

// The settings key and its three subkeys gone, as before a first run.
void DeleteSettingsKey() {
    // Subkeys go first, because RegDeleteKeyA refuses a key that still has some. Results are
    // ignored, as a key may not be there.
    for (const char* subkey : {"Position", "Display", "Option"})
        RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(SettingsKeyPath) + "\\" + subkey).c_str());
    RegDeleteKeyA(HKEY_CURRENT_USER, SettingsKeyPath);
}

// The scanned tree and the output directory are siblings under one temporary root, so files
// written by a test or a run do not change the figures of the next scan.
class ReportCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeTempDirectory("cli");
        // With an empty root, the paths below would be relative to the current directory.
        ASSERT_FALSE(root.empty());
        tree = root + "tree\\";
        CreateDirectoryA(tree.c_str(), nullptr);
        // Written beside the tree, never into it.
        output = root + "out\\";
        CreateDirectoryA(output.c_str(), nullptr);
    }
    void TearDown() override {
        // Removed by wide names, since tests put names into the tree that code page 932 cannot
        // express.
        std::wstring wide = WideOf(root);
        RemoveTrueTree(std::u16string(wide.begin(), wide.end()));
    }

    // The final backslash is dropped because, right before the closing quote, the usual Windows
    // argument rules read it as escaping that quote.
    std::wstring Tree() const { return L"\"" + WideOf(tree.substr(0, tree.size() - 1)) + L"\""; }
    // The quotes enclose the switch as well as the path, which keeps /O: and a path with blanks
    // one argument.
    std::wstring Out(const char* name) const { return L"\"/O:" + WideOf(output + name) + L"\""; }
    // The CSV is UTF-8 while the fixture's paths are code page text, so the path goes through
    // UTF-16. The first call only measures; with explicit lengths no terminator is counted or
    // written.
    std::string RootUtf8() const {
        std::wstring wide = WideOf(tree.substr(0, tree.size() - 1));
        int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        std::string utf8(static_cast<size_t>(n), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], n, nullptr, nullptr);
        return utf8;
    }

    // Each ends in a backslash, so a name can be appended directly.
    std::string root, tree, output;
};

TEST_F(ReportCliTest, TheCsvReadByPythonSumsToItsTotalRow) {
    // A name that ends in a backslash makes an empty directory. These six files hold 13057 bytes
    // and the three below 66, which gives the 13123 bytes and 9 files expected of TOTAL.
    MakeTree(tree, {"README.TXT 100", "DOCS\\A.TXT 1000", "DOCS\\OLD\\B.TXT 5000", "DOCS\\EMPTY\\", "A,B\\C.DAT 300",
                    "表\\データ.TXT 2560", "ﾃﾞｰﾀ\\D.TXT 4097"});
    // Names code page 932 lacks: the CSV holds them as they are.
    std::wstring wide = WideOf(tree);
    MakeTrueTree(std::u16string(wide.begin(), wide.end()),
                 {u"caf\u00E9\\E.TXT 11", u"\uD55C\uAE00\\F.TXT 22", u"\uD55C\uAE00\\\uC548\\G.TXT 33"});
    ReportRun run = RunReport(L"/CSV " + Out("scan.csv") + L" " + Tree());
    ASSERT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_EQ(run.out, "");
    std::vector<Row> rows = PythonRows(output + "scan.csv");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], Row{"bom"});
    ASSERT_EQ(rows[1].size(), 3u);
    EXPECT_EQ(rows[1][0], "Scanned");
    EXPECT_EQ(Lower(rows[1][2]), Lower(RootUtf8()));
    EXPECT_EQ(rows[2], (Row{"Kind", "Path", "Depth", "Bytes", "Gap", "Files", "Subdirectories", "Own bytes",
                            "Own gap", "Own files", "Own subdirectories"}));

    // Two independent sums that must both reach TOTAL: own adds each directory's own figures, top
    // adds the subtree figures of the first level.
    std::map<std::string, uint64_t> own, top;
    std::map<std::string, std::string> total;
    std::vector<std::string> paths;
    for (const auto& record : Records(rows)) {
        const std::string& kind = record.at("Kind");
        paths.push_back(kind + " " + Below(record.at("Path"), RootUtf8()));
        if (kind == "TOTAL") {
            total = record;
            continue;
        }
        for (const char* column : {"bytes", "gap", "files", "subdirectories"}) {
            // Subtracting 32 makes the first letter a capital: bytes becomes Bytes, the subtree
            // column, while the own column is spelled Own bytes.
            std::string name = std::string(1, static_cast<char>(column[0] - 32)) + (column + 1);
            own[name] += Number(record.at(std::string("Own ") + column));
            // Deeper rows are left out because their parents include them: DOCS has 6000 bytes, of
            // which 5000 are those of DOCS\OLD. The row "." holds the files directly in the root,
            // so it is added.
            if (kind == "." || record.at("Depth") == "1") top[name] += Number(record.at(name));
        }
    }
    // Path order is the order of the code page texts: café and 한글 come as caf? and ??.
    EXPECT_EQ(paths, (std::vector<std::string>{". ", "dir \xED\x95\x9C\xEA\xB8\x80",
                                               "dir \xED\x95\x9C\xEA\xB8\x80\\\xEC\x95\x88", "dir A,B",
                                               "dir caf\xC3\xA9", "dir DOCS",
                                               "dir DOCS\\EMPTY", "dir DOCS\\OLD", "dir \xE8\xA1\xA8",
                                               "dir \xEF\xBE\x83\xEF\xBE\x9E\xEF\xBD\xB0\xEF\xBE\x80", "TOTAL "}));
    ASSERT_FALSE(total.empty());
    EXPECT_EQ(total["Bytes"], "13123");
    EXPECT_EQ(total["Files"], "9");
    for (const char* name : {"Bytes", "Gap", "Files", "Subdirectories"}) {
        EXPECT_EQ(own[name], Number(total[name])) << name;
        EXPECT_EQ(top[name], Number(total[name])) << name;
    }
}

// The lines of a full-path growth listing as (change, path), the heading left out.
std::vector<std::pair<std::string, std::string>> GrowthLines(const std::string& report) {
    std::vector<std::pair<std::string, std::string>> lines;
    size_t start = report.find("\r\n");
    // Text of the wrong shape comes back as a labelled pair, so the caller's comparison fails and
    // prints the text instead of an empty list.
    if (start == std::string::npos) return {{"<no heading>", report}};
    for (start += 2; start < report.size();) {
        size_t end = report.find("\r\n", start);
        if (end == std::string::npos) return {{"<line without CR LF>", report.substr(start)}};
        std::string line = report.substr(start, end - start);
        // The change is right-aligned in the first 13 columns, and its leading blanks are removed.
        // Thirteen blanks leave an empty string, as erase then gets npos.
        std::string change = line.substr(0, 13);
        change.erase(0, change.find_first_not_of(' '));
        // The path starts at column 59; a line with nothing there is marked as short.
        lines.emplace_back(change, line.size() > 59 ? line.substr(59) : "<short line> " + line);
        start = end + 2;
    }
    return lines;
}

TEST_F(ReportCliTest, WhatGrewSinceTheEarlierCsvAfterFilesAreAddedGrownAndRemoved) {
    // The earlier totals: 100 in the root, 1500 in DOCS and 4000 in SRC, together 5600.
    MakeTree(tree, {"README.TXT 100", "DOCS\\A.TXT 1000", "DOCS\\OLD\\B.TXT 500", "SRC\\M.EXE 4000"});
    ReportRun first = RunReport(L"/CSV " + Out("earlier.csv") + L" " + Tree());
    ASSERT_EQ(first.exitCode, 0u) << first.err;

    // Adds to the tree that is there and rewrites A.TXT with 2000 bytes. With OLD deleted below,
    // the new total is 100 + 2000 + 7000 + 700 = 9800.
    MakeTree(tree, {"NEW\\X.TXT 700", "SRC\\N.EXE 3000", "DOCS\\A.TXT 2000"});
    ASSERT_TRUE(DeleteFileA((tree + "DOCS\\OLD\\B.TXT").c_str()));
    ASSERT_TRUE(RemoveDirectoryA((tree + "DOCS\\OLD").c_str()));

    // Carries a blank at both ends, so it can stand between two other arguments.
    const std::wstring earlier = L" \"/D:" + WideOf(output + "earlier.csv") + L"\" ";
    ReportRun csv = RunReport(L"/CSV" + earlier + Out("growth.csv") + L" " + Tree());
    ASSERT_EQ(csv.exitCode, 0u) << csv.err;
    std::vector<Row> rows = PythonRows(output + "growth.csv");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0], Row{"bom"});
    // The eleven columns of a plain CSV and three for growth. It must hold before the next line
    // steps to column 11.
    ASSERT_EQ(rows[2].size(), 14u);
    EXPECT_EQ(Row(rows[2].begin() + 11, rows[2].end()), (Row{"Earlier bytes", "Change", "State"}));
    std::vector<std::string> listed;
    for (const auto& record : Records(rows))
        listed.push_back(record.at("Kind") + " " + Below(record.at("Path"), RootUtf8()) + " " +
                         record.at("Bytes") + " " + record.at("Earlier bytes") + " " + record.at("Change") + " " +
                         record.at("State"));
    // Rows run from the largest growth to the largest loss. DOCS gained 1000 in A.TXT and lost the
    // 500 of OLD, so it shows 500. A new directory has empty earlier bytes and a removed one empty
    // bytes, not 0, hence the double blanks. TOTAL is 3000 + 700 + 500 + 0; the -500 of OLD is
    // already in DOCS.
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "dir SRC 7000 4000 3000 ",
                          "dir NEW 700  700 new",
                          "dir DOCS 2000 1500 500 ",
                          ".  100 100 0 ",
                          "dir DOCS\\OLD  500 -500 removed",
                          "TOTAL  9800 5600 4200 ",
                      }));

    ReportRun paths = RunReport(L"/P" + earlier + Tree());
    ASSERT_EQ(paths.exitCode, 0u) << paths.err;
    char upper[MAX_PATH];
    lstrcpyA(upper, tree.c_str());
    // The full-path report shows paths in capitals, while the CSV keeps the case of the disk.
    CharUpperA(upper);
    const std::string top = upper;
    // The same order as in the CSV. The state takes the place of the figure for new and removed
    // directories, 0 has no sign, and the root and TOTAL rows carry no full path.
    EXPECT_EQ(GrowthLines(paths.out), (std::vector<std::pair<std::string, std::string>>{
                                          {"+3,000", top + "SRC"},
                                          {"new", top + "NEW"},
                                          {"+500", top + "DOCS"},
                                          {"0", "\\."},
                                          {"removed", top + "DOCS\\OLD"},
                                          {"+4,200", "TOTAL"},
                                      }));
}

TEST_F(ReportCliTest, EachExitCodeWithWhatItSaysOnStandardError) {
    MakeTree(tree, {"README.TXT 100", "DOCS\\A.TXT 1000"});
    // Readable as CSV but without the headings of a scan; the next file has them, but names a
    // different root.
    WriteTestFile(output + "not-a-scan.csv", "a,b\r\n1,2\r\n");
    WriteTestFile(output + "other-root.csv",
                  "Scanned,2024-05-06 07:08:09,C:\\ELSEWHERE\r\nKind,Path,Bytes\r\nTOTAL,C:\\ELSEWHERE,0\r\n");
    const std::wstring file = L"\"" + WideOf(tree + "README.TXT") + L"\"";
    struct Case {
        const char* label;
        std::wstring arguments;
        DWORD code;
        std::string said;     // a part of standard error; "" for nothing at all
    };
    // Code 2 is for bad arguments, an unusable earlier CSV included, 3 for a directory that cannot
    // be scanned and 4 for output that cannot be written. Code 1, a report with directories that
    // could not be read, has its own tests below.
    const Case cases[] = {
        {"done", L"/T " + Tree(), 0, ""},
        {"usage asked for", L"/?", 0, ""},
        {"unknown switch", L"/Q " + Tree(), 2, "使い方"},
        {"no directory", L"/CSV", 2, "調査するディレクトリを指定して下さい"},
        {"sort code out of range", L"/S:9 " + Tree(), 2, "/S:9"},
        {"growth of the tree report", L"/T /D:x.csv " + Tree(), 2, "/D は /CSV か /P と共に指定して下さい"},
        {"earlier CSV missing", L"/CSV \"/D:" + WideOf(output + "none.csv") + L"\" " + Tree(), 2,
         "以前の CSV を読めません"},
        {"earlier file no scan", L"/CSV \"/D:" + WideOf(output + "not-a-scan.csv") + L"\" " + Tree(), 2,
         "調査結果の CSV ではありません"},
        {"earlier CSV of another root", L"/P \"/D:" + WideOf(output + "other-root.csv") + L"\" " + Tree(), 2,
         "以前の CSV は別のディレクトリの調査結果です  " + output + "other-root.csv"},
        {"no such directory", L"\"" + WideOf(tree + "NONE") + L"\"", 3, "指定のファイルが存在しません"},
        {"a file", file, 3, "指定のファイルが存在しません"},
        {"a drive without information", L"Q:\\X", 3, "ドライブ情報が取得出来ませんでした  Q:"},
        {"output below a file", L"\"/O:" + WideOf(tree + "README.TXT\\out.txt") + L"\" " + Tree(), 4,
         "出力ファイルを作れません"},
        {"output onto a directory", L"\"/O:" + WideOf(tree + "DOCS") + L"\" " + Tree(), 4,
         "出力ファイルを作れません  " + tree + "DOCS"},
    };
    for (const Case& c : cases) {
        ReportRun run = RunReport(c.arguments);
        EXPECT_EQ(run.exitCode, c.code) << c.label << "\n" << run.err;
        if (c.said.empty()) {
            EXPECT_EQ(run.err, "") << c.label;
        } else {
            EXPECT_NE(run.err.find(c.said), std::string::npos) << c.label << "\n" << run.err;
        }
        // A run that fails with one of these codes must not leave part of a report on standard
        // output.
        if (c.code != 0) {
            EXPECT_EQ(run.out, "") << c.label;
        }
    }
    // Here the report meets a standard output that cannot be written, and the message names 標準出力
    // where a file name would stand.
    ReportRun refused = RunReport(L"/X " + Tree(), true);
    EXPECT_EQ(refused.exitCode, 4u) << refused.err;
    EXPECT_NE(refused.err.find("出力を書き込めません  標準出力"), std::string::npos) << refused.err;
    // Two cases aimed /O into the tree itself, so neither an output nor a temporary file may be
    // left there.
    EXPECT_EQ(TestFileNames(tree), (std::vector<std::string>{"DOCS", "README.TXT"})) << "a file was left in the tree";
    // DOCS was the target of /O in the last case and must still be a directory with its file.
    EXPECT_TRUE(FileExists(WideOf(tree + "DOCS\\A.TXT")));
}

// The lines of text, each with its CR LF.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 2) {
        end = text.find("\r\n", start);
        // An unfinished last line is taken up to the end and gets a CR LF too.
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start) + "\r\n");
    }
    return lines;
}

// Joins the lines from index from up to but not including to. Joined(lines, 4, 6) is thus the
// fifth and sixth line of the file.
std::string Joined(const std::vector<std::string>& lines, size_t from, size_t to) {
    std::string text;
    for (size_t i = from; i < to && i < lines.size(); ++i) text += lines[i];
    return text;
}

// An earlier CSV that is not a sound scan is bad usage, said with the file and its line,
// and nothing of it reaches a report.
TEST_F(ReportCliTest, AnEarlierCsvThatIsNoSoundScanIsBadUsageNamingItsLine) {
    MakeTree(tree, {"README.TXT 100", "DOCS\\A.TXT 1000", "SRC\\M.EXE 4000"});
    ReportRun first = RunReport(L"/CSV " + Out("earlier.csv") + L" " + Tree());
    ASSERT_EQ(first.exitCode, 0u) << first.err;
    const std::vector<std::string> lines = LinesOf(ReadTestFile(output + "earlier.csv"));
    ASSERT_EQ(lines.size(), 6u);   // the two heading lines, \., DOCS, SRC, TOTAL
    ASSERT_NE(lines[3].find("DOCS"), std::string::npos);
    std::string latin1 = lines[3], nul = lines[4];
    // 0xD6 opens a two-byte UTF-8 sequence, but the C after it is no continuation byte. The
    // literal is split because C is also a hex digit and would be read as part of the escape.
    latin1.replace(latin1.find("DOCS"), 4, "D\xD6" "CS");
    nul.insert(nul.find("SRC"), 1, '\0');
    const struct {
        const char* name;
        std::string text;
        std::string said;
    } cases[] = {
        {"latin1.csv", Joined(lines, 0, 3) + latin1 + Joined(lines, 4, 6), "UTF-8 のテキストではありません"},
        {"with-a-nul.csv", Joined(lines, 0, 4) + nul + lines[5], "UTF-8 のテキストではありません"},
        {"cut.csv", Joined(lines, 0, 5), "TOTAL の行がありません (途中で切れています)"},
        {"cut-in-a-row.csv", Joined(lines, 0, 4) + lines[4].substr(0, 12), "CSV の行が読めません"},
        {"heading.csv", Joined(lines, 0, 2), "TOTAL の行がありません (途中で切れています)"},
        {"twice.csv", Joined(lines, 0, 4) + lines[3] + Joined(lines, 4, 6), "同じディレクトリが二度あります"},
    };
    const size_t line[] = {4, 5, 6, 5, 3, 5};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const auto& c = cases[i];
        WriteTestFile(output + c.name, c.text);
        // Keeps a file written by a previous failing case from failing this one as well.
        DeleteFileA((output + "growth.csv").c_str());
        ReportRun run = RunReport(L"/CSV \"/D:" + WideOf(output + c.name) + L"\" " + Out("growth.csv") + L" " + Tree());
        EXPECT_EQ(run.exitCode, 2u) << c.name << "\n" << run.err;
        EXPECT_NE(run.err.find(c.said + "  " + output + c.name + "  " + std::to_string(line[i]) + " 行目"),
                  std::string::npos)
            << c.name << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_FALSE(FileExists(WideOf(output + "growth.csv"))) << c.name;
    }
}

TEST_F(ReportCliTest, UnreadableDirectoriesGiveTheErrorLinesAndExitCodeOne) {
    // Past the 1023 bytes of a row's path a directory is logged, not walked.
    std::u16string deep = TrueTempDirectory("cli-deep");
    std::u16string path = u"LIST\\";
    // Each name stays below the usual limit of 255 characters, but five of them with their
    // backslashes make 1105, past the 1023.
    for (int i = 0; i < 5; ++i) path += std::u16string(220, static_cast<char16_t>(u'a' + i)) + u"\\";
    MakeTrueTree(deep, {u"LIST\\A.TXT 10", path + u"FAR.TXT 20"});
    // Leaves out the final backslash, for the same reason as Tree().
    const std::wstring directory = L"\"" + std::wstring(deep.begin(), deep.end() - 1) + L"\"";
    ReportRun run = RunReport(L"/P " + directory);
    EXPECT_EQ(run.exitCode, 1u) << run.err;
    // 206 is the Windows error ERROR_FILENAME_EXCED_RANGE. The report itself is still written,
    // down to its TOTAL line.
    EXPECT_NE(run.err.find("ErrorCode=206"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("\\LIST\r\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  TOTAL\r\n"), std::string::npos) << run.out;
    // This tree is not below the fixture's root, so TearDown would not remove it.
    RemoveTrueTree(deep);
}

// An empty drive root lists nothing at all: its listing's error is logged, as any other.
TEST_F(ReportCliTest, AnEmptyDriveRootGivesItsErrorLineAndExitCodeOne) {
    std::string folder;
    ASSERT_TRUE(MapDrive('T', &folder));
    ReportRun run = RunReport(L"/P T:\\");
    EXPECT_EQ(run.exitCode, 1u) << run.err;
    // Other directories list at least "." and "..", which a drive root lacks. The search in an
    // empty one therefore fails with error 2, file not found.
    EXPECT_NE(run.err.find("ErrorCode=2 : The system cannot find the file specified.\r\n   \"T:\\*.*\""),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.out.find("  TOTAL\r\n"), std::string::npos) << run.out;
    RemoveTestTree(folder);
}

TEST_F(ReportCliTest, AReportThatCannotBeWrittenLeavesNoFile) {
    MakeTree(tree, {"A.TXT 10"});
    WriteTestFile(output + "kept.txt", "the earlier report");
    // A file held open without sharing cannot be replaced.
    HANDLE held = CreateFileW(WideOf(output + "kept.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ReportRun run = RunReport(Out("kept.txt") + L" " + Tree());
    // Closed before the checks, since the handle shares nothing and would keep ReadTestFile out as
    // well.
    CloseHandle(held);
    EXPECT_EQ(run.exitCode, 4u) << run.err;
    EXPECT_NE(run.err.find("出力を書き込めません"), std::string::npos) << run.err;
    EXPECT_EQ(ReadTestFile(output + "kept.txt"), "the earlier report");
    // The name list also shows that no temporary file stayed behind after the failed replacement.
    EXPECT_EQ(TestFileNames(output), std::vector<std::string>{"kept.txt"});

    // Written when nothing stands in the way: the file is replaced whole.
    run = RunReport(Out("kept.txt") + L" " + Tree());
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(ReadTestFile(output + "kept.txt").find("  TOTAL\r\n"), std::string::npos);
    EXPECT_EQ(TestFileNames(output), std::vector<std::string>{"kept.txt"});
}

// Windows refuses to replace a read-only file; so does the report, before its scan.
TEST_F(ReportCliTest, AReadOnlyFileIsNotWritten) {
    MakeTree(tree, {"A.TXT 10"});
    WriteTestFile(output + "kept.txt", "the earlier report");
    ASSERT_TRUE(SetFileAttributesA((output + "kept.txt").c_str(), FILE_ATTRIBUTE_READONLY));
    ReportRun run = RunReport(Out("kept.txt") + L" " + Tree());
    EXPECT_EQ(run.exitCode, 4u) << run.err;
    // The message is the one for a file that cannot be made, not the one for a failed write as in
    // the test above, which tells that the run stopped early.
    EXPECT_NE(run.err.find("出力ファイルを作れません  " + output + "kept.txt\r\nErrorCode=5 : Access is denied."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(ReadTestFile(output + "kept.txt"), "the earlier report");
    EXPECT_EQ(TestFileNames(output), std::vector<std::string>{"kept.txt"});
    // A read-only file cannot be deleted, so the attribute is cleared for TearDown.
    SetFileAttributesA((output + "kept.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
}

// A run that is killed leaves its temporary file; the next one writing there removes
// such leftovers, and only them.
TEST_F(ReportCliTest, ALeftoverOfAKilledRunIsRemovedAndNothingElse) {
    MakeTree(tree, {"A.TXT 10"});
    WriteTestFile(root + "victim.txt", "outside");
    char self[16];
    // The id of this test process, which is running for the whole test, as eight lower-case hex
    // digits like those in the temporary names.
    std::snprintf(self, sizeof self, "%08lx", static_cast<unsigned long>(GetCurrentProcessId()));
    // Matches the full pattern: prefix, eight lower-case hex digits of a process id, eight more
    // digits and .tmp. It is the one file here that the run must delete.
    const std::string gone = "kestrel-report-fffffff0-00000001.tmp";
    // The later names each miss the pattern in one way: capital digits, a further suffix, no
    // second number, another prefix, or no likeness at all.
    const std::vector<std::string> kept = {
        "kestrel-report-fffffff0-00000002.tmp",                    // held open, as a live run holds it
        std::string("kestrel-report-") + self + "-00000003.tmp",   // of a process that still runs
        "kestrel-report-FFFFFFF0-00000006.tmp", "kestrel-report-fffffff0-00000007.tmp.bak",
        "kestrel-report-fffffff0.tmp", "krp1A2B.tmp", "other.txt"};
    WriteTestFile(output + gone, "half a report");
    for (const std::string& name : kept) WriteTestFile(output + name, "someone's");
    // Sharing is for reading only, so Windows refuses to delete the file while this handle is
    // open. It is closed only after the run.
    HANDLE held = CreateFileA((output + kept[0]).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Both names fit the pattern, but one is a directory and the other a symbolic link. Neither
    // may be removed, and the file the link points to must keep its text.
    const std::string directory = "kestrel-report-fffffff0-00000004.tmp", link = "kestrel-report-fffffff0-00000005.tmp";
    ASSERT_TRUE(CreateDirectoryA((output + directory).c_str(), nullptr));
    ASSERT_TRUE(RunHostTool("/bin/ln", L"-s \"" + UnixName(root + "victim.txt") + L"\" \"" + UnixName(output) +
                                           WideOf(link) + L"\"",
                            [&] { return FileExists(WideOf(output + link)); }));

    ReportRun run = RunReport(Out("new.txt") + L" " + Tree());
    CloseHandle(held);
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    std::vector<std::string> expected = kept;
    // The new report joins the survivors, and the list is sorted to compare equal with the
    // directory's names.
    expected.insert(expected.end(), {directory, link, "new.txt"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(TestFileNames(output), expected);
    EXPECT_EQ(ReadTestFile(root + "victim.txt"), "outside");
    EXPECT_EQ(ReadTestFile(output + kept[1]), "someone's");
    RemoveHostTree(output);
}

TEST_F(ReportCliTest, TheRegistryIsReadAndNeverWritten) {
    MakeTree(tree, {"A.TXT 3000"});
    // Starts without the key, so that finding one after the run would show that the run made it.
    DeleteSettingsKey();
    ReportRun run = RunReport(Tree());
    EXPECT_EQ(run.exitCode, 0u) << run.err;
    EXPECT_NE(run.out.find("        3,000"), std::string::npos) << run.out;
    HKEY key = nullptr;
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS)
        << "the settings key was made";
    // The key is still null when the open failed, as it should.
    if (key) RegCloseKey(key);

    // Hides the fixture's root, which is a path; from here on root is the registry key.
    HKEY root = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, SettingsKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root,
                              nullptr),
              ERROR_SUCCESS);
    // The same 3000 bytes must now come as 3K and not 3,000, which proves that the stored value
    // was read.
    WriteDwordValue(root, "Display", "DspByte", 103);
    run = RunReport(Tree());
    EXPECT_NE(run.out.find("           3K"), std::string::npos) << run.out;
    DWORD values = 0, subkeys = 0;
    RegQueryInfoKeyA(root, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                     nullptr);
    // Display came from the write above; a second subkey could only come from the run.
    EXPECT_EQ(subkeys, 1u) << "only the subkey this test made";
    RegCloseKey(root);
    DeleteSettingsKey();
}

}  // namespace
