// The scan in the tables compared with an earlier scan of the same root: each row's
// figures then kept beside the table (engine/earlier_figures.h), and the directories that
// have vanished since. The window reads the earlier CSV as a stream into it, holding for
// each directory of the scan its figures and nothing of the file; kestrel-report hands over
// the earlier scan it read before its own.
#pragma once
#include "reports/earlier_scan.h"
#include <cstdint>
#include <string>
#include <vector>

struct Comparison {
    std::string time, root;              // the earlier scan's, from its first line
    std::vector<EarlierRow> vanished;    // directories it listed that the scan lacks, in its order
    uint64_t vanishedBytes = 0;          // their subtrees' bytes then, nested ones counted once
};

// Compares the scan in DirTab with the earlier CSV of source, which must be of the scan's
// root (ASCII letters without case). Returns EarlierRead when the tables keep the
// comparison; on a problem the tables keep the one they had, if any, and *out is untouched.
EarlierError CompareWithEarlierCsv(const ByteSource& source, Comparison* out);

// The same with an earlier scan read before, moved into *out. False when memory ran out.
bool CompareWithEarlierScan(EarlierScan&& earlier, Comparison* out);

// Ends the comparison: the tables keep no earlier figures, *c holds nothing.
void EndComparison(Comparison* c);
