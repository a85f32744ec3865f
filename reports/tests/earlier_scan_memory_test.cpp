// Memory running out while an earlier CSV is read is a result the caller can tell,
// never an exception that ends the program: every allocation of the reading is made to
// fail in turn.
#include "reports/earlier_scan.h"
#include "testing/failing_memory.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(EarlierScanMemory, EachAllocationThatFailsGivesNoMemoryAndAnEmptyScan) {
    std::string csv = "Scanned,2024-05-06 07:08:09,C:\\WORK\r\n"
                      "Kind,Path,Depth,Bytes,Gap,Files,Subdirectories,Own bytes,Own gap,Own files,Own subdirectories\r\n"
                      ".,C:\\WORK,0,100,3996,1,20,100,3996,1,20\r\n";
    for (int i = 0; i < 20; ++i)
        csv += "dir,C:\\WORK\\A directory of a longer name " + std::to_string(i) + ",1,5,0,1,0,5,0,1,0\r\n";
    csv += "TOTAL,C:\\WORK,0,200,0,21,20,,,,\r\n";
    long failures = 0;
    for (long n = 0;; ++n) {
        ASSERT_LT(n, 100000) << "the reading never completed";
        EarlierScan scan;
        TextSource text(&csv);
        FailAllocationsAfter(n);
        EarlierError error = ReadEarlierScan(text.source, &scan);
        FailAllocationsAfter(-1);
        if (error.problem == EarlierRead) {
            EXPECT_EQ(scan.rows.size(), 22u);
            break;
        }
        ASSERT_EQ(error.problem, EarlierNoMemory) << n;
        EXPECT_TRUE(scan.rows.empty() && scan.byPath.empty() && scan.root.empty()) << n;
        ++failures;
    }
    EXPECT_GT(failures, 20);
}

}  // namespace
