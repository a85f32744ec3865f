// Tables as a finished scan leaves them, built in memory, and the report as a string.
#pragma once
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "reports/report_text.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include "view/list_contents.h"
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

struct ReportDir {
    std::string name;
    int32_t depth;
    uint32_t subdirsOwn, subdirsTree, filesOwn, filesTree;
    uint64_t sizeOwn, sizeTree, gapOwn, gapTree;
};

struct ReportExt {
    const char* text;
    uint32_t count;
    uint64_t size, gap;
};

// Lines joined with CR LF after each, as the reports end their lines.
inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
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

class ReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        saved = Settings;
        std::memset(&Settings, 0, sizeof Settings);
        Settings.Sort = SortNameAscending;
        Settings.DspExt = DirectoryMode;
        Settings.DspByte = UnitByte;
        Settings.DRVFlag = 1;
        Settings.CurClipCopy = 1;
        Settings.CutPathCopy = 1;
        CurrentLevel = 1;
        CompareMode = ByComponent;
        ScanDriveCapacity = 0;
        DotRowIndex = -1;
        SetRoot("C:\\WORK\\");
        SetDirs({});
        SetExts({});
    }
    void TearDown() override {
        DirTab = DirTable{};
        ExtTab = ExtTable{};
        Settings = saved;
        CurrentLevel = 1;
        DotRowIndex = -1;
        ScanRoot[0] = CurrentPath[0] = '\0';
    }

    void SetRoot(const char* root) {
        std::strcpy(ScanRoot, root);
        std::strcpy(CurrentPath, root);
    }

    void SetDirs(const std::vector<ReportDir>& rows) {
        names.assign(rows.size() + 1, std::vector<char>());
        dirs.assign(rows.size() + 1, DirRecord{});
        for (size_t i = 0; i < rows.size(); ++i) {
            const ReportDir& f = rows[i];
            names[i + 1].assign(f.name.begin(), f.name.end());
            names[i + 1].push_back('\0');
            dirs[i + 1] = DirRecord{names[i + 1].data(), f.depth, f.subdirsOwn, f.subdirsTree,
                                    f.filesOwn, f.filesTree, f.sizeOwn, f.sizeTree, f.gapOwn, f.gapTree};
        }
        DirTab = DirTable{dirs.data(), static_cast<uint32_t>(rows.size()),
                          static_cast<uint32_t>(dirs.size()), nullptr};
    }

    void SetExts(const std::vector<ReportExt>& rows) {
        exts.assign(rows.size() + 1, ExtRecord{});
        for (size_t i = 0; i < rows.size(); ++i) {
            std::strncpy(exts[i + 1].text, rows[i].text, sizeof exts[i + 1].text - 1);
            exts[i + 1].count = rows[i].count;
            exts[i + 1].size = rows[i].size;
            exts[i + 1].gap = rows[i].gap;
        }
        ExtTab = ExtTable{exts.data(), static_cast<uint32_t>(rows.size()),
                          static_cast<uint32_t>(exts.size()), nullptr};
    }

    // The order the command gives the table before an all-directories report.
    void SortFor(ReportKind kind) { SortDirTable(ReportSortRequest(kind)); }

    // The report as measured and written; both must agree.
    std::string Report(ReportKind kind) {
        uint64_t length = MeasureReport(kind);
        std::vector<char> buffer(length + 1, 'x');
        EXPECT_EQ(WriteReport(kind, buffer.data(), buffer.size()), 0);
        EXPECT_EQ(std::strlen(buffer.data()), length);
        return std::string(buffer.data(), length);
    }

    SettingsRecord saved;
    std::vector<std::vector<char>> names;
    std::vector<DirRecord> dirs;
    std::vector<ExtRecord> exts;
};

// C:\WORK\ with a 100-byte file in the root, DOCS (1000 and 2000 bytes), DOCS\OLD
// (500 bytes) and SRC (4000, 4000 and 2000 bytes), 4096-byte clusters, in the order
// a finished scan leaves before its sort: the walk's post-order, "\." and "\TOTAL".
inline std::vector<ReportDir> WorkTree() {
    return {
        {"C:\\WORK\\DOCS\\OLD", 2, 0, 0, 1, 1, 500, 500, 3596, 3596},
        {"C:\\WORK\\DOCS", 1, 1, 1, 2, 3, 3000, 3500, 5192, 8788},
        {"C:\\WORK\\SRC", 1, 0, 0, 3, 3, 10000, 10000, 2288, 2288},
        {"\\.", 1, 2, 2, 1, 1, 100, 100, 3996, 3996},
        {"\\TOTAL", 1, 3, 3, 7, 7, 13600, 13600, 15072, 15072},
    };
}

// The same scan by extension: the files of DOCS and OLD are .TXT, the others .EXE.
inline std::vector<ReportExt> WorkExtensions() {
    return {
        {"EXE", 4, 10100, 6284},
        {"TXT", 3, 3500, 8788},
        {"***", 7, 13600, 15072},
    };
}
