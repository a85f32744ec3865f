/*
 * Composes the clipboard reports from the tables of the last scan. MeasureReport and WriteReport
 * both pass through ComposeReport, which picks a builder by display mode and report kind, and the
 * builders send their text through a ReportSink that counts and, when it has a dest, copies.
 * Tables, settings and order must stay the same between the two calls, and dest needs one byte
 * more than was measured. The tree also relies on path order, which ReportSortRequest asks for;
 * the sorting is left to the caller.
 */
#include "reports/report_text.h"
#include "engine/cp932.h"
#include "engine/path932.h"
#include "engine/true_paths.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "settings/settings.h"
#include "view/list_contents.h"
#include "view/row_text.h"
#include <cstdlib>
#include <cstring>

const char DirHeaderNumbers[] = " Size        Gap      Ratio   File  Dir";
const char DirHeaderName[] = " DirName";

namespace {

const char ExtHeaderNumbers[] = " Size        Gap      Ratio   File";
const char ExtHeaderName[] = " ExtName";

// Numbers of the tree report start in this column on every row.
const uint64_t TreeNameColumns = 35;

// Where the report goes: with dest null only the length is counted, so measuring and
// writing run the very same code and cannot disagree.
struct ReportSink {
    char* dest;
    uint64_t size;       // bytes of dest, terminator included
    uint64_t length;     // bytes produced so far
    bool overflow;
};

void Put(ReportSink* sink, const char* text, uint64_t n) {
    if (sink->dest != nullptr) {
        // The >= keeps a byte for the terminator: a size of 10 takes 9 bytes of text. Once a piece
        // is refused, length is at least size, so later pieces are refused too and no text follows
        // a hole.
        if (sink->length + n >= sink->size) {
            sink->overflow = true;
        } else {
            std::memcpy(sink->dest + sink->length, text, n);
        }
    }
    sink->length += n;
}

void Put(ReportSink* sink, const char* text) { Put(sink, text, std::strlen(text)); }

void PutSpaces(ReportSink* sink, uint64_t n) {
    static const char blanks[] = "                                ";
    while (n > 0) {
        uint64_t part = n < sizeof blanks - 1 ? n : sizeof blanks - 1;
        Put(sink, blanks, part);
        n -= part;
    }
}

// "%-Ns" and "%Ns": widths are minimums, a longer text is not cut.
void PutLeft(ReportSink* sink, const char* text, uint64_t width) {
    uint64_t n = std::strlen(text);
    Put(sink, text, n);
    if (n < width) PutSpaces(sink, width - n);
}

void PutRight(ReportSink* sink, const char* text, uint64_t width) {
    uint64_t n = std::strlen(text);
    if (n < width) PutSpaces(sink, width - n);
    Put(sink, text, n);
}

void PutLineEnd(ReportSink* sink) { Put(sink, "\r\n", 2); }

int TreeLevel(const char* path) { return PathLevel(path) + 1; }

bool ScanRowIsFinished() {
    if (DirTab.count < 2) return false;
    const char* name = DirTab.rows[DirTab.count].name;
    return name != nullptr && std::strcmp(name, "\\TOTAL") == 0;
}

bool ExtTableIsFinished() {
    if (ExtTab.count < 1) return false;
    // Four bytes take in the terminator, so a longer text that begins with *** does not match.
    return std::memcmp(ExtTab.rows[ExtTab.count].text, "***", 4) == 0;
}

void BuildExtensionReport(ReportSink* sink) {
    const uint32_t n = ExtTab.count;
    PutLeft(sink, ExtHeaderName, 0);
    PutRight(sink, " ", 11);
    Put(sink, ExtHeaderNumbers);
    PutLineEnd(sink);
    char line[RowLineSize];
    for (uint32_t i = 1; i <= n; ++i) {
        BuildRowLine(line, ListedLevel, static_cast<int32_t>(i - 1), false);
        if (i == n) {
            Put(sink, "  TOTAL");
            // Seven bytes and seven spaces make 14, like the 2, 3 and 9 of an extension row, so
            // the numbers line up.
            PutRight(sink, " ", 7);
        } else {
            // Copied with a zero byte added, so that PutLeft finds an end even when the text fills
            // its field.
            char text[sizeof ExtTab.rows[i].text + 1];
            std::memcpy(text, ExtTab.rows[i].text, sizeof ExtTab.rows[i].text);
            text[sizeof ExtTab.rows[i].text] = '\0';
            Put(sink, "  ");
            PutLeft(sink, text, 3);
            PutRight(sink, " ", 9);
        }
        Put(sink, line);
        PutLineEnd(sink);
    }
}

// Full-path report (all rows, own values when the option asks) and current-level report.
void BuildPathReport(ReportSink* sink, bool levelOnly) {
    const uint32_t n = DirTab.count;
    const bool relative = !levelOnly && CopyRelativePaths(Settings);
    if (relative) {
        Put(sink, "[Seach Directory] ");
        Put(sink, CurrentPath);
        Put(sink, "\r\n\n");
    }
    PutSpaces(sink, 4);
    Put(sink, DirHeaderNumbers);
    Put(sink, " ");
    Put(sink, DirHeaderName);
    PutLineEnd(sink);

    char line[RowLineSize];
    for (uint32_t i = 1; i <= n; ++i) {
        const DirRecord& row = DirTab.rows[i];
        if (levelOnly) {
            if (row.depth != CurrentLevel) continue;
            // Depth alone would let in rows of other branches, so from level 2 on a row must also
            // lie below the current path; with CurrentPath empty there, no row is listed.
            if (CurrentLevel >= 2 && (CurrentPath[0] == '\0' || !LiesBelow932(row.name, CurrentPath) ||
                                      !LossyRowPathLiesBelow(&DirTab, &row, &CurrentTruePath)))
                continue;
        }
        BuildRowLine(line, ListedLevel, static_cast<int32_t>(i - 1), !levelOnly);
        Put(sink, line);
        Put(sink, "  ");
        Put(sink, i == n ? "TOTAL" : levelOnly ? row.name : FullPathReportPath(row.name));
        PutLineEnd(sink);
    }
}

// Lines of the scan root's ancestors, the last one left open for the root files' numbers.
// Returns the byte length of that open line.
uint64_t PutAncestorLines(ReportSink* sink) {
    const size_t rootLength = std::strlen(ScanRoot);
    if (rootLength <= 3) return 0;
    char ancestor[PathBufferSize];
    uint64_t width = 0;
    bool first = true;
    // Stepped by character, because the second byte of a two-byte character in code page 932 can
    // have the value of a backslash.
    for (const char* c = ScanRoot; *c != '\0'; c = NextChar932(c)) {
        if (*c != '\\') continue;
        const size_t p = static_cast<size_t>(c - ScanRoot);
        if (!first) PutLineEnd(sink);
        first = false;
        if (p == 2) {
            char drive[4] = {ScanRoot[0], ':', '\\', '\0'};
            Put(sink, drive);
            width = 3;
            continue;
        }
        std::memcpy(ancestor, ScanRoot, p);
        ancestor[p] = '\0';
        const char* name = LastComponent932(ancestor);
        const uint64_t indent = 2 * static_cast<uint64_t>(PathLevel(ancestor));
        PutSpaces(sink, indent);
        Put(sink, "└");
        Put(sink, name);
        width = indent + std::strlen("└") + std::strlen(name);
    }
    return width;
}

// Rows of the table that the tree report draws with connectors.
bool HasPrefix(uint32_t i, uint32_t n) { return i != 1 && i != n && DirTab.rows[i].depth != 0; }

// Connector cells of every drawn row, in row order, one byte per column: 1 when a later
// row continues that column. Computed backwards in one pass, since asking each row's
// followers afresh is quadratic on wide trees. The caller frees the result.
unsigned char* ComputeConnectors(uint32_t n) {
    uint64_t cells = 0;
    int maxLevel = 0;
    for (uint32_t i = 2; i + 1 <= n; ++i) {
        int level = TreeLevel(DirTab.rows[i].name);
        if (level > maxLevel) maxLevel = level;
        if (HasPrefix(i, n)) cells += static_cast<uint64_t>(level);
    }
    // continued[l]: the first row after the current one whose level is at most l has level l.
    unsigned char* continued = static_cast<unsigned char*>(std::calloc(maxLevel + 2, 1));
    // One byte more, so that a table without drawn rows does not ask for zero bytes and take a
    // null answer for a failure.
    unsigned char* connectors = static_cast<unsigned char*>(std::malloc(cells + 1));
    if (continued == nullptr || connectors == nullptr) {
        std::free(continued);
        std::free(connectors);
        return nullptr;
    }
    // Filled from the end back, so that BuildTreeReport can read the cells forward in row order.
    uint64_t position = cells;
    int top = 0;
    // n is at least 2, as WriteReport checks the table first; with 0 the unsigned n - 1 would
    // wrap.
    for (uint32_t i = n - 1; i >= 2; --i) {
        const int level = TreeLevel(DirTab.rows[i].name);
        if (HasPrefix(i, n)) {
            position -= static_cast<uint64_t>(level);
            for (int j = 0; j < level; ++j) connectors[position + j] = continued[j + 1];
        }
        const int mark = level < 0 ? 0 : level;
        // A row closes the deeper columns for the rows above it and opens its own. Levels 1, 2, 1
        // from the top down yield the cells 1, then 1 0, then 0, drawn as ├, │└ and └.
        for (int l = mark + 1; l <= top; ++l) continued[l] = 0;
        continued[mark] = 1;
        top = mark;
    }
    std::free(continued);
    return connectors;
}

void PutTreeHeader(ReportSink* sink) {
    // 34 and 5 bytes make 39, four past TreeNameColumns, the same lead the path report gives this
    // caption over its numbers.
    PutLeft(sink, DirHeaderName, 34);
    PutRight(sink, " ", 5);
    Put(sink, DirHeaderNumbers);
    PutLineEnd(sink);
}

// The tree report; connectors null while measuring (every cell is two bytes either way).
void BuildTreeReport(ReportSink* sink, const unsigned char* connectors) {
    const uint32_t n = DirTab.count;
    PutTreeHeader(sink);
    const uint64_t openWidth = PutAncestorLines(sink);
    uint64_t position = 0;
    char line[RowLineSize];
    for (uint32_t i = 1; i <= n; ++i) {
        const DirRecord& row = DirTab.rows[i];
        if (row.depth == 0 && i != n) continue;
        uint64_t used = 0;
        const char* name;
        if (i == n) {
            name = "TOTAL";
        } else if (i == 1) {
            // For a root that is no bare drive the name is empty, since PutAncestorLines has
            // already written it on the line still open.
            name = IsDriveLetterRoot932(ScanRoot) ? nullptr : "";
        } else {
            const int level = TreeLevel(row.name);
            for (int j = 0; j < level; ++j) {
                const bool found = connectors != nullptr && connectors[position + j] != 0;
                // The last cell joins the row itself; those before it carry the lines of its
                // ancestors' later siblings.
                if (j == level - 1)
                    Put(sink, found ? "├" : "└");
                else
                    Put(sink, found ? "│" : "  ");
            }
            position += static_cast<uint64_t>(level);
            used = 2 * static_cast<uint64_t>(level);
            name = LastComponent932(row.name);
        }
        char drive[4] = {ScanRoot[0], ':', '\\', '\0'};
        if (name == nullptr) name = drive;
        Put(sink, name);
        used += std::strlen(name);
        // The open line's width counts as used: after 10 bytes, 25 spaces lead to the numbers.
        if (i == 1 && name[0] == '\0') used = openWidth;
        if (used < TreeNameColumns) PutSpaces(sink, TreeNameColumns - used);
        BuildRowLine(line, ListedLevel, static_cast<int32_t>(i - 1), true);
        Put(sink, line);
        PutLineEnd(sink);
    }
}

bool ComposeReport(ReportKind kind, ReportSink* sink, const unsigned char* connectors) {
    if (!DirectoryModeShown()) {
        // Extension mode has one layout, so the full-path and level reports come out the same
        // there.
        if (kind == TreeReport || !ExtTableIsFinished()) return false;
        BuildExtensionReport(sink);
        return true;
    }
    if (!ScanRowIsFinished()) {
        // No finished scan: only the tree report has something to show, its header.
        if (kind != TreeReport) return false;
        PutTreeHeader(sink);
        return true;
    }
    if (kind == TreeReport)
        BuildTreeReport(sink, connectors);
    else
        BuildPathReport(sink, kind == LevelReport);
    return true;
}

}  // namespace

// The result points into path and lives as long as it does; no copy is made.
const char* FullPathReportPath(const char* path) {
    if (!CopyRelativePaths(Settings) || !LiesBelow932(path, ScanRoot)) return path;
    return path + std::strlen(ScanRoot);
}

bool HasFinishedScan() { return DirectoryModeShown() ? ScanRowIsFinished() : ExtTableIsFinished(); }

int ReportSortRequest(ReportKind kind) {
    if (kind == TreeReport) return PathOrder;
    int request = (Settings.Sort & SortCodeMask);
    if (kind == FullPathReport) {
        request |= FullPathNames;
        if (CopyOwnValues(Settings)) request |= OwnValues;
    }
    return request;
}

uint64_t MeasureReport(ReportKind kind) {
    ReportSink sink = {nullptr, 0, 0, false};
    if (!ComposeReport(kind, &sink, nullptr)) return 0;
    return sink.length;
}

int WriteReport(ReportKind kind, char* dest, uint64_t size) {
    if (dest == nullptr || size == 0) return -1;
    // Emptied at once, so that a failure to get the connectors leaves an empty string.
    dest[0] = '\0';
    unsigned char* connectors = nullptr;
    const bool tree = kind == TreeReport && DirectoryModeShown() && ScanRowIsFinished();
    if (tree) {
        connectors = ComputeConnectors(DirTab.count);
        if (connectors == nullptr) return -1;
    }
    ReportSink sink = {dest, size, 0, false};
    // When nothing is composed the length stays 0, so dest becomes an empty string and the result
    // is still 0.
    ComposeReport(kind, &sink, connectors);
    std::free(connectors);
    if (sink.overflow) {
        dest[0] = '\0';
        return -1;
    }
    dest[sink.length] = '\0';
    return 0;
}
