/*
 * Checks that work file names are built in one fixed form and recognized only in that form. The
 * first test builds names from a prefix, a process number and a serial; the second gives
 * IsWorkName near misses and reads the process number back from true matches.
 */
#include "engine/work_names.h"
#include <gtest/gtest.h>
#include <string>

namespace {

std::string Shown(const TrueText& text) { return std::string(text.begin(), text.end()); }

TEST(WorkNames, ANameHoldsItsPrefixProcessAndSerial) {
    // Both numbers are written as eight lower-case hex digits, padded with zeros.
    EXPECT_EQ(WorkName(u"kestrel-report-", 0x1a2b, 0xffffffffu), u"kestrel-report-00001a2b-ffffffff.tmp");
    EXPECT_EQ(WorkName(u"unlha32-", 0, 1), u"unlha32-00000000-00000001.tmp");
}

TEST(WorkNames, OnlyANameOfThePrefixsOwnFormIsOne) {
    // The name starting with "x" is one serial digit short, so it has the length of a valid name
    // and the length alone cannot rule it out.
    const struct {
        const char16_t* name;
        bool work;
        uint32_t process;
    } cases[] = {
        {u"kestrel-report-00001a2b-00000003.tmp", true, 0x1a2b},
        {u"kestrel-report-ffffffff-00000000.tmp", true, 0xffffffffu},
        {u"kestrel-report-00001A2B-00000003.tmp", false, 0},   // the digits are lower case
        {u"kestrel-report-00001a2b-0000003.tmp", false, 0},
        {u"kestrel-report-00001a2b-00000003.tmp.bak", false, 0},
        {u"kestrel-report-00001a2b_00000003.tmp", false, 0},
        {u"kestrel-report-00001a2g-00000003.tmp", false, 0},
        {u"kestrel-report-00001a2b-00000003.TMP", false, 0},
        {u"unlha32-00001a2b-00000003.tmp", false, 0},
        {u"xkestrel-report-00001a2b-0000003.tmp", false, 0},
        {u"", false, 0},
    };
    for (const auto& c : cases) {
        const TrueText name = c.name;
        uint32_t process = 0;
        EXPECT_EQ(IsWorkName(u"kestrel-report-", name.data(), name.size(), &process), c.work) << Shown(name);
        // The process number is checked only for a match; for a refused name the test asks nothing
        // of it.
        if (c.work) {
            EXPECT_EQ(process, c.process) << Shown(name);
        }
    }
}

}  // namespace
