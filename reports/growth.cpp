/*
 * Joins the rows of the present scan with a comparison's vanished directories into one list sorted
 * by change, and writes that list as CSV or as a path report. ListGrowth runs first: its rows keep
 * table indexes and pointers into comparison.vanished, so the directory table and the comparison
 * must stand unchanged until a writer is done. Both writers gather text in a SinkWriter and return
 * 0 when the last flush succeeds, else -1.
 */
#include "reports/growth.h"
#include "engine/earlier_figures.h"
#include "engine/file_system.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "reports/csv_report.h"
#include "reports/report_text.h"
#include "reports/utf8.h"
#include "settings/settings.h"
#include "view/list_contents.h"
#include "view/format.h"
#include "view/row_text.h"
#include <algorithm>
#include <cstring>

namespace {

const char RemovedState[] = "removed";
const char NewState[] = "new";

uint64_t CurrentBytes(uint32_t row, bool own) {
    const DirRecord& record = DirTab.rows[row];
    return own ? record.sizeOwn : record.sizeTree;
}

uint64_t EarlierBytes(const EarlierRow& row, bool own) {
    return own && row.kind != CsvKindTotal ? row.ownBytes : row.bytes;
}

// The change cell of the full-path listing: sign and size in the current unit.
std::string ChangeCell(const GrowthRow& row) {
    if (row.state == GrowthRemoved) return RemovedState;
    char cell[FormatBufferSize];
    FormatChangeCell(row.change, row.state == GrowthNew, Settings.DspByte, cell);
    return cell;
}

std::string PadLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The earlier path in code page 932 as the full-path report shows paths: below the
// root, the scan's own text of the root and the rest converted.
std::string EarlierPathText(const std::string& path, const std::string& root) {
    std::string text = ScanRoot;
    std::string rest = path;
    // The byte after the prefix has to be a backslash, unless root ends in one itself; otherwise
    // C:\WORK2 would pass as lying below C:\WORK.
    if (!root.empty() && FoldedPath(path.substr(0, root.size())) == FoldedPath(root) && path.size() > root.size() &&
        (path[root.size()] == '\\' || root.back() == '\\')) {
        rest = path.substr(root.size() + (path[root.size()] == '\\' ? 1 : 0));
    } else {
        text.clear();
    }
    TrueText wide;
    char part[PathBufferSize * 2];
    bool lossy = false;
    if (!TrueOfUtf8(rest, &wide) || !Fs->ToText(wide.data(), wide.size(), part, sizeof part, &lossy)) return "?";
    text += part;
    return FullPathReportPath(text.c_str());
}

}  // namespace

bool ListGrowth(const Comparison& comparison, bool own, std::vector<GrowthRow>* out) {
    out->clear();
    // Kept out of the sort so that it ends last whatever its change; row 0 means none was met,
    // since table rows start at 1.
    GrowthRow total = {0, nullptr, 0, 0, GrowthNew};
    std::string path;
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const char* kind = CsvRowKind(i);
        if (kind == nullptr) continue;
        if (!CsvRowPath(i, &path)) return false;
        // The total's own figures would be the whole tree's: it compares its subtree.
        const bool ownFigures = own && kind != CsvKindTotal;
        const uint64_t now = CurrentBytes(i, ownFigures);
        GrowthRow row = {i, nullptr, 0, static_cast<int64_t>(now), GrowthNew};
        EarlierFigures then;
        if (EarlierFiguresOf(&DirTab, &DirTab.rows[i], &then)) {
            row.earlierBytes = then.bytes;
            // Subtracted unsigned and then read as signed, so a loss comes out negative: 14300 now
            // and 14650 then give -350.
            row.change = static_cast<int64_t>(now - (ownFigures ? then.ownBytes : then.bytes));
            row.state = GrowthKept;
        }
        if (kind == CsvKindTotal)
            total = row;
        else
            out->push_back(row);
    }
    // earlierBytes stays the subtree's while change follows own: with 600 bytes in all and 100 of
    // its own, a vanished directory changes by -600, or by -100 when own.
    for (const EarlierRow& gone : comparison.vanished)
        out->push_back(GrowthRow{0, &gone, gone.bytes, -static_cast<int64_t>(EarlierBytes(gone, own)), GrowthRemoved});
    // Stable, so rows of equal change keep table order, with the vanished ones after them.
    std::stable_sort(out->begin(), out->end(),
                     [](const GrowthRow& a, const GrowthRow& b) { return a.change > b.change; });
    if (total.row != 0) out->push_back(total);
    return true;
}

int WriteGrowthCsv(const TextSink& sink, const char* scanTime, const std::vector<GrowthRow>& rows) {
    SinkWriter writer = {&sink, std::string(), false};
    std::string root;
    if (!CsvRootPath(&root)) return -1;
    PutCsvHeading(&writer, scanTime, root, true);
    std::string line;
    for (const GrowthRow& row : rows) {
        line.clear();
        if (row.state == GrowthRemoved) {
            AppendCsvField(&line, row.removed->kind);
            line.push_back(',');
            AppendCsvField(&line, row.removed->path);
            // Eight empty fields stand for the figures from Bytes to Own subdirectories, so that
            // the three growth columns come after the eleven of the scan's CSV.
            line += "," + std::to_string(row.removed->depth) + ",,,,,,,,";
        } else if (!AppendCsvRowFields(&line, row.row)) {
            return -1;
        }
        line.push_back(',');
        // Left empty for a new directory, which tells it from one that was there and held 0 bytes.
        if (row.state != GrowthNew) line += std::to_string(row.earlierBytes);
        line += "," + std::to_string(row.change) + ",";
        if (row.state == GrowthNew) line += NewState;
        if (row.state == GrowthRemoved) line += RemovedState;
        line += "\r\n";
        SinkPut(&writer, line);
    }
    return SinkFlush(&writer) ? 0 : -1;
}

int WriteGrowthPathReport(const TextSink& sink, const std::vector<GrowthRow>& rows, const std::string& earlierRoot,
                          bool own) {
    SinkWriter writer = {&sink, std::string(), false};
    const size_t ChangeWidth = 13;
    if (CopyRelativePaths(Settings)) SinkPut(&writer, std::string("[Seach Directory] ") + ScanRoot + "\r\n\n");
    // The five spaces are the one after the change cell and the four that BuildPathReport sets
    // before the same caption.
    SinkPut(&writer, PadLeft("Change", ChangeWidth) + "     " + DirHeaderNumbers + " " + DirHeaderName + "\r\n");
    char line[RowLineSize];
    for (const GrowthRow& row : rows) {
        std::string text = PadLeft(ChangeCell(row), ChangeWidth) + " ";
        if (row.state == GrowthRemoved) {
            char size[FormatBufferSize];
            FormatSizeCell(EarlierBytes(*row.removed, own), Settings.DspByte, size);
            // The size where the size column is, the other columns left blank.
            text += PadLeft(size, 13) + std::string(30, ' ') + "  " + EarlierPathText(row.removed->path, earlierRoot);
        } else {
            // Table rows count from 1, BuildRowLine's places from 0.
            BuildRowLine(line, ListedLevel, static_cast<int32_t>(row.row - 1), true);
            text += line;
            text += "  ";
            text += row.row == DirTab.count ? "TOTAL" : FullPathReportPath(DirTab.rows[row.row].name);
        }
        SinkPut(&writer, text + "\r\n");
    }
    return SinkFlush(&writer) ? 0 : -1;
}
