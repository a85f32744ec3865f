#include "reports/growth.h"
#include "engine/file_system.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "reports/csv_report.h"
#include "reports/report_text.h"
#include "reports/utf8.h"
#include "settings/settings.h"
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
    if (row.state == GrowthNew) return NewState;
    if (row.state == GrowthRemoved) return RemovedState;
    uint64_t magnitude = row.change < 0 ? 0 - static_cast<uint64_t>(row.change) : static_cast<uint64_t>(row.change);
    char cell[FormatBufferSize];
    FormatSizeCell(magnitude, Settings.DspByte, cell);
    std::string text = row.change > 0 ? "+" : row.change < 0 ? "-" : "";
    return text + cell;
}

std::string PadLeft(const std::string& text, size_t width) {
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

// The earlier path in code page 932 as the full-path report shows paths: below the
// root, the scan's own text of the root and the rest converted.
std::string EarlierPathText(const std::string& path, const std::string& root) {
    std::string text = ScanRoot;
    std::string rest = path;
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

bool ListGrowth(const EarlierScan& earlier, bool own, std::vector<GrowthRow>* out) {
    out->clear();
    std::vector<bool> matched(earlier.rows.size(), false);
    GrowthRow total = {0, nullptr, 0, GrowthNew};
    std::string path;
    for (uint32_t i = 1; i <= DirTab.count; ++i) {
        const char* kind = CsvRowKind(i);
        if (kind == nullptr) continue;
        if (!CsvRowPath(i, &path)) return false;
        GrowthRow row = {i, nullptr, static_cast<int64_t>(CurrentBytes(i, own && kind != CsvKindTotal)), GrowthNew};
        const EarlierRow* found = FindEarlierRow(earlier, kind, path);
        if (found && !matched[static_cast<size_t>(found - earlier.rows.data())]) {
            matched[static_cast<size_t>(found - earlier.rows.data())] = true;
            row.earlier = found;
            row.change = static_cast<int64_t>(CurrentBytes(i, own && kind != CsvKindTotal) -
                                              EarlierBytes(*row.earlier, own));
            row.state = GrowthKept;
        }
        if (kind == CsvKindTotal)
            total = row;
        else
            out->push_back(row);
    }
    for (size_t i = 0; i < earlier.rows.size(); ++i) {
        if (matched[i] || earlier.rows[i].kind != CsvKindDirectory) continue;
        out->push_back(GrowthRow{0, &earlier.rows[i], -static_cast<int64_t>(EarlierBytes(earlier.rows[i], own)),
                                 GrowthRemoved});
    }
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
            AppendCsvField(&line, row.earlier->kind);
            line.push_back(',');
            AppendCsvField(&line, row.earlier->path);
            line += "," + std::to_string(row.earlier->depth) + ",,,,,,,,";
        } else if (!AppendCsvRowFields(&line, row.row)) {
            return -1;
        }
        line.push_back(',');
        if (row.earlier != nullptr) line += std::to_string(row.earlier->bytes);
        line += "," + std::to_string(row.change) + ",";
        if (row.state == GrowthNew) line += NewState;
        if (row.state == GrowthRemoved) line += RemovedState;
        line += "\r\n";
        SinkPut(&writer, line);
    }
    return SinkFlush(&writer) ? 0 : -1;
}

int WriteGrowthPathReport(const TextSink& sink, const std::vector<GrowthRow>& rows, const EarlierScan& earlier,
                          bool own) {
    SinkWriter writer = {&sink, std::string(), false};
    const size_t ChangeWidth = 13;
    if (Settings.CutPathCopy == 0) SinkPut(&writer, std::string("[Seach Directory] ") + ScanRoot + "\r\n\n");
    SinkPut(&writer, PadLeft("Change", ChangeWidth) + "     " + DirHeaderNumbers + " " + DirHeaderName + "\r\n");
    char line[RowLineSize];
    for (const GrowthRow& row : rows) {
        std::string text = PadLeft(ChangeCell(row), ChangeWidth) + " ";
        if (row.state == GrowthRemoved) {
            char size[FormatBufferSize];
            FormatSizeCell(EarlierBytes(*row.earlier, own), Settings.DspByte, size);
            // The size where the size column is, the other columns left blank.
            text += PadLeft(size, 13) + std::string(30, ' ') + "  " + EarlierPathText(row.earlier->path, earlier.root);
        } else {
            BuildRowLine(line, static_cast<int32_t>(row.row - 1), true);
            text += line;
            text += "  ";
            text += row.row == DirTab.count ? "TOTAL" : FullPathReportPath(DirTab.rows[row.row].name);
        }
        SinkPut(&writer, text + "\r\n");
    }
    return SinkFlush(&writer) ? 0 : -1;
}
