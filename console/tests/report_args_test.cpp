// The command line of kestrel-report: what each form of argument asks for, and every
// way of getting it wrong.
#include "console/report_args.h"
#include "settings/settings.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Feeds argument vectors straight to ParseReportArguments, with no process started. One table
// holds command lines that are accepted and compares the parsed options, another holds refused
// ones and compares the problem with the index of the argument blamed. Each row gets a fresh
// ReportArguments, so what a line leaves out must show its default. Narrow cuts each character to
// one byte, which does for the ASCII options and failure messages here; the directory with other
// characters is compared as TrueText.
std::string Narrow(const TrueText& text) { return std::string(text.begin(), text.end()); }

TEST(ReportArguments, EachSwitchSetsItsOption) {
    struct Case {
        std::vector<TrueText> args;
        ReportChoice choice;
        // Unit 0 and sort -1 are what a line without /U and /S gives. Sort cannot use 0 for this,
        // since /S:0 is a valid code.
        int unit, sort;
        bool driveRatio;
        const char* output;
        const char* earlier;
    };
    const Case cases[] = {
        {{u"C:\\WORK"}, ChoosePaths, 0, -1, false, "", ""},
        {{u"/P", u"C:\\WORK"}, ChoosePaths, 0, -1, false, "", ""},
        {{u"/t", u"C:\\WORK"}, ChooseTree, 0, -1, false, "", ""},
        {{u"C:\\WORK", u"/L"}, ChooseLevel, 0, -1, false, "", ""},
        {{u"/X", u"C:\\WORK"}, ChooseExtensions, 0, -1, false, "", ""},
        {{u"/csv", u"C:\\WORK"}, ChooseCsv, 0, -1, false, "", ""},
        {{u"/U:B", u"C:\\WORK"}, ChoosePaths, UnitByte, -1, false, "", ""},
        {{u"/u:k", u"C:\\WORK"}, ChoosePaths, UnitKiloByte, -1, false, "", ""},
        {{u"/U:M", u"C:\\WORK"}, ChoosePaths, UnitMegaByte, -1, false, "", ""},
        {{u"/S:0", u"C:\\WORK"}, ChoosePaths, 0, 0, false, "", ""},
        {{u"/S:5", u"C:\\WORK"}, ChoosePaths, 0, 5, false, "", ""},
        {{u"/A", u"C:\\WORK"}, ChoosePaths, 0, -1, true, "", ""},
        {{u"/a", u"C:\\WORK"}, ChoosePaths, 0, -1, true, "", ""},
        {{u"/O:out.txt", u"C:\\WORK"}, ChoosePaths, 0, -1, false, "out.txt", ""},
        {{u"/o:D:\\a b\\r.csv", u"/CSV", u"C:\\WORK"}, ChooseCsv, 0, -1, false, "D:\\a b\\r.csv", ""},
        {{u"/CSV", u"/D:last.csv", u"C:\\WORK"}, ChooseCsv, 0, -1, false, "", "last.csv"},
        {{u"/D:last.csv", u"C:\\WORK"}, ChoosePaths, 0, -1, false, "", "last.csv"},
        {{u"/T", u"/U:K", u"/S:3", u"/A", u"/O:t.txt", u"C:\\"}, ChooseTree, UnitKiloByte, 3, true, "t.txt", ""},
    };
    for (const Case& c : cases) {
        ReportArguments args;
        // 99 is neither -1 nor an index into these rows, so the check below fails unless the
        // parser writes -1 on success too.
        int at = 99;
        // The first refused row ends the test, because the options compared below mean little
        // after a failed parse.
        ASSERT_EQ(ParseReportArguments(c.args, &args, &at), NoProblem) << Narrow(c.args[0]);
        EXPECT_EQ(at, -1);
        EXPECT_EQ(args.choice, c.choice) << Narrow(c.args[0]);
        EXPECT_EQ(args.unit, c.unit) << Narrow(c.args[0]);
        EXPECT_EQ(args.sort, c.sort) << Narrow(c.args[0]);
        EXPECT_EQ(args.driveRatio, c.driveRatio) << Narrow(c.args[0]);
        EXPECT_EQ(Narrow(args.output), c.output) << Narrow(c.args[0]);
        EXPECT_EQ(Narrow(args.earlier), c.earlier) << Narrow(c.args[0]);
        EXPECT_FALSE(args.help);
    }
}

TEST(ReportArguments, TheDirectoryKeepsItsTrueName) {
    ReportArguments args;
    int at = 0;
    ASSERT_EQ(ParseReportArguments({u"/CSV", u"C:\\caf\u00E9\\\uD55C\uAE00"}, &args, &at), NoProblem);
    // Compared unconverted: cut to one byte, U+D55C would become 0x5C, a backslash, and the
    // difference between two names could be lost.
    EXPECT_EQ(args.directory, u"C:\\caf\u00E9\\\uD55C\uAE00");
}

TEST(ReportArguments, HelpIsAskedForWhateverFollows) {
    ReportArguments args;
    int at = 0;
    EXPECT_EQ(ParseReportArguments({u"/?"}, &args, &at), NoProblem);
    EXPECT_TRUE(args.help);
    // /Q alone is an UnknownSwitch, and a line without a directory is a mistake too. /? outweighs
    // both, even as the second argument.
    EXPECT_EQ(ParseReportArguments({u"/X", u"/?", u"/Q"}, &args, &at), NoProblem);
    EXPECT_TRUE(args.help);
}

TEST(ReportArguments, EachMistakeIsNamedWithItsArgument) {
    struct Case {
        std::vector<TrueText> args;
        ArgumentProblem problem;
        // Index of the argument at fault, or -1 when there is none to point at, as for a line with
        // no directory.
        int at;
    };
    // Of two arguments that clash, the later is blamed: /P /T gives 1. GrowthNeedsPathsOrCsv
    // points at /D wherever it stands, so 1 after /T but 0 before /L. A leading minus makes no
    // switch: -P is taken as the directory, and C:\WORK becomes the second one. An empty argument
    // is a missing directory, yet has an index, 0.
    const Case cases[] = {
        {{}, MissingDirectory, -1},
        {{u"/CSV"}, MissingDirectory, -1},
        {{u"/Q", u"C:\\WORK"}, UnknownSwitch, 0},
        {{u"/PX", u"C:\\WORK"}, UnknownSwitch, 0},
        {{u"/CSVX", u"C:\\WORK"}, UnknownSwitch, 0},
        {{u"/A:1", u"C:\\WORK"}, UnknownSwitch, 0},
        // A value follows its switch's colon, never the name itself.
        {{u"/UK", u"C:\\WORK"}, UnknownSwitch, 0},
        {{u"/S3", u"C:\\WORK"}, UnknownSwitch, 0},
        {{u"/Oout.txt", u"C:\\WORK"}, UnknownSwitch, 0},
        {{u"/Dlast.csv", u"/CSV", u"C:\\WORK"}, UnknownSwitch, 0},
        {{u"-P", u"C:\\WORK"}, SecondDirectory, 1},
        {{u"/P", u"/T", u"C:\\WORK"}, SecondReportKind, 1},
        {{u"/CSV", u"/csv", u"C:\\WORK"}, SecondReportKind, 1},
        {{u"/U:K", u"/U:M", u"C:\\WORK"}, RepeatedSwitch, 1},
        {{u"/A", u"/A", u"C:\\WORK"}, RepeatedSwitch, 1},
        {{u"/S:1", u"/S:1", u"C:\\WORK"}, RepeatedSwitch, 1},
        {{u"/O:a", u"/O:b", u"C:\\WORK"}, RepeatedSwitch, 1},
        {{u"/D:a", u"/D:b", u"C:\\WORK"}, RepeatedSwitch, 1},
        {{u"/U:G", u"C:\\WORK"}, BadUnit, 0},
        {{u"/U:", u"C:\\WORK"}, BadUnit, 0},
        {{u"/U", u"C:\\WORK"}, BadUnit, 0},
        {{u"/U:KB", u"C:\\WORK"}, BadUnit, 0},
        {{u"/S:6", u"C:\\WORK"}, BadSortCode, 0},
        {{u"/S:-1", u"C:\\WORK"}, BadSortCode, 0},
        {{u"/S:/", u"C:\\WORK"}, BadSortCode, 0},   // one character, just below 0
        {{u"/S:12", u"C:\\WORK"}, BadSortCode, 0},
        {{u"/S", u"C:\\WORK"}, BadSortCode, 0},
        {{u"/O:", u"C:\\WORK"}, MissingFileName, 0},
        {{u"/O", u"C:\\WORK"}, MissingFileName, 0},
        {{u"/D:", u"/CSV", u"C:\\WORK"}, MissingFileName, 0},
        {{u"/T", u"/D:a.csv", u"C:\\WORK"}, GrowthNeedsPathsOrCsv, 1},
        {{u"/D:a.csv", u"/L", u"C:\\WORK"}, GrowthNeedsPathsOrCsv, 0},
        {{u"/D:a.csv", u"/X", u"C:\\WORK"}, GrowthNeedsPathsOrCsv, 0},
        {{u"C:\\WORK", u"D:\\"}, SecondDirectory, 1},
        {{u""}, MissingDirectory, 0},
    };
    for (const Case& c : cases) {
        ReportArguments args;
        int at = 99;
        std::string shown;
        // The whole line goes into the message, since the first row has no args[0] to show.
        for (const TrueText& arg : c.args) shown += Narrow(arg) + " ";
        // Rows are independent, so a failed one does not stop the rest.
        EXPECT_EQ(ParseReportArguments(c.args, &args, &at), c.problem) << shown;
        EXPECT_EQ(at, c.at) << shown;
        EXPECT_STRNE(ArgumentProblemText(c.problem), "") << shown;
    }
}

}  // namespace
