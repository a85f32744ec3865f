// Tables as a finished scan leaves them, built in memory, and the report as a string.
#pragma once
#include "engine/scan.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "reports/csv_report.h"
#include "reports/report_text.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include "testing/scan_setup.h"
#include "testing/table_fixture.h"
#include "view/list_contents.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

// Lines joined with CR LF after each, as the reports end their lines.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A report as the clipboard holds it: its text and the terminator.
inline std::string ClipboardBlock(const std::string& text) { return text + std::string(1, '\0'); }

// The reports of the worked example (WorkTree, C:\WORK\ scanned), sorted by size ascending
// as each report sorts the table: what every way of making them must give.
inline std::string WorkFullPathReport() {
    return Lines({
        R"(     Size        Gap      Ratio   File  Dir  DirName)",
        R"(          100       3,996   0.74%    1/   2  \.)",
        R"(        3,500       8,788  25.74%    3/   1  C:\WORK\DOCS)",
        R"(          500       3,596   3.68%    1/   0  C:\WORK\DOCS\OLD)",
        R"(       10,000       2,288  73.53%    3/   0  C:\WORK\SRC)",
        R"(       13,600      15,072 100.00%    7/   3  TOTAL)",
    });
}
inline std::string WorkTreeReport() {
    return Lines({
        R"( DirName                                Size        Gap      Ratio   File  Dir)",
        R"(C:\)",
        R"(└WORK                                       100       3,996   0.74%    1/   2)",
        R"(  ├DOCS                                   3,500       8,788  25.74%    3/   1)",
        R"(  │└OLD                                    500       3,596   3.68%    1/   0)",
        R"(  └SRC                                   10,000       2,288  73.53%    3/   0)",
        R"(TOTAL                                     13,600      15,072 100.00%    7/   3)",
    });
}
inline std::string WorkExtensionReport() {
    return Lines({
        R"( ExtName            Size        Gap      Ratio   File)",
        R"(  TXT                 3,500       8,788  25.74%    3)",
        R"(  EXE                10,100       6,284  74.26%    4)",
        R"(  TOTAL              13,600      15,072 100.00%    7)",
    });
}

// The column where a path starts in the full-path and current-level reports:
// "%13s %11s %7s %4s/%4s" and two blanks.
inline const size_t PathColumn = 45;

// The paths of a full-path or current-level report, header and opening lines left out.
inline std::vector<std::string> ReportPaths(const std::string& report) {
    std::vector<std::string> paths;
    size_t start = report.find(" DirName\r\n");
    if (start == std::string::npos) return {"<no header>"};
    start += std::strlen(" DirName\r\n");
    while (start < report.size()) {
        size_t end = report.find("\r\n", start);
        if (end == std::string::npos) return {"<line without CR LF>"};
        std::string line = report.substr(start, end - start);
        paths.push_back(line.size() > PathColumn ? line.substr(PathColumn) : "<short line>");
        start = end + 2;
    }
    return paths;
}

class ReportTest : public TableFixture {
protected:
    void SetUp() override {
        TableFixture::SetUp();
        Settings.Sort = SortNameAscending;
        Settings.CutPathCopy = 1;
        SetRoot("C:\\WORK\\");
    }
    void TearDown() override {
        TableFixture::TearDown();
        SetScanRoot("", ScanRootTruePath);
        SetCurrentPath("", CurrentTruePath);
    }

    void SetRoot(const char* root) {
        SetScanRoot(root, ScanRootTruePath);
        SetCurrentPath(root, CurrentTruePath);
    }

    // The order the command gives the table before an all-directories report.
    void SortFor(ReportKind kind) { SortDirTable(FakeObserver(), ReportSortRequest(kind)); }

    // The report as measured and written; both must agree.
    std::string Report(ReportKind kind) {
        uint64_t length = MeasureReport(kind);
        std::vector<char> buffer(length + 1, 'x');
        EXPECT_EQ(WriteReport(kind, buffer.data(), buffer.size()), 0);
        EXPECT_EQ(std::strlen(buffer.data()), length);
        return std::string(buffer.data(), length);
    }
};

// The same over tables that a scan of the fake platform has filled.
class ScannedReportTest : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        ASSERT_EQ(ReadyFakeScan(), 0);
    }
    void TearDown() override {
        EndFakeScan();
        ReportTest::TearDown();
    }

    // Scans root as the scan command does and keeps it as the scan root.
    void Scan(const char* root) {
        char path[PathBufferSize];
        std::strcpy(path, root);
        ScanWithSettings(FakeRun(), path);
        SetRoot(path);
    }

    // The CSV of the scan in path order, as kestrel-report writes it, with a fixed time.
    std::string Csv() {
        std::string text;
        TextSink sink = {&text, PutInString};
        SortDirTable(FakeObserver(), PathOrder);
        EXPECT_EQ(WriteScanCsv(sink, "2024-05-06 07:08:09"), 0);
        return text;
    }

    static bool PutInString(void* context, const char* bytes, size_t n) {
        static_cast<std::string*>(context)->append(bytes, n);
        return true;
    }
};

// WorkTree by extension, EXE first: the files of DOCS and OLD are .TXT, the others .EXE.
inline std::vector<FixtureExt> WorkExtensions() {
    return {
        {"EXE", 4, 10100, 6284},
        {"TXT", 3, 3500, 8788},
        {"***", 7, 13600, 15072},
    };
}
