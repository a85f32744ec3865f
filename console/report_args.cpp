/*
 * Turns the arguments of kestrel-report into a ReportArguments, stopping at the first problem.
 * ParseReportArguments hands each argument that begins with a slash to TakeSwitch, which looks it
 * up in Kinds and then in Switches, whose take functions check a value and store it; any other
 * argument is the directory. A Given that lives for one parse remembers what has been seen, so
 * repeats are refused and the rule tying /D to the report kind can be checked after the loop.
 * Files and directories are not looked at here, only their names.
 */
#include "console/report_args.h"
#include "settings/settings.h"

// Fixed text, not built from the tables below: a switch added to Kinds or Switches has to be
// described here by hand.
const char ReportUsage[] =
    "使い方: kestrel-report [/P | /T | /L | /X | /CSV] [/U:B|K|M] [/S:0-5] [/A]\r\n"
    "                       [/O:ファイル] [/D:以前のCSV] ディレクトリ\r\n"
    "\r\n"
    "  /P    全ディレクトリをフルパス形式で出力します (省略時)\r\n"
    "  /T    全ディレクトリをツリー形式で出力します\r\n"
    "  /L    ディレクトリ直下の階層を出力します\r\n"
    "  /X    拡張子ごとの集計を出力します\r\n"
    "  /CSV  全ディレクトリを CSV (UTF-8) で出力します\r\n"
    "  /U    サイズの単位  B: バイト  K: キロバイト  M: メガバイト\r\n"
    "  /S    並べ順  0: 名前昇順  1: 名前降順  2: サイズ昇順  3: サイズ降順\r\n"
    "                4: ギャップ昇順  5: ギャップ降順\r\n"
    "  /A    比率をドライブ全体に対して求めます\r\n"
    "  /O    ファイルに出力します (省略時は標準出力)\r\n"
    "  /D    以前の CSV からの増減を大きい順に出力します (/CSV か /P と共に)\r\n"
    "\r\n"
    "単位・並べ順・比率の省略時の値は Kestrel の設定に従います。\r\n"
    "終了コード  0: 完了  1: エラーあり (エラーは標準エラー出力へ)  2: 使い方の誤り\r\n"
    "            3: ディレクトリを調査できない  4: 出力を書き込めない\r\n";

namespace {

// True when arg is the switch name, ASCII letters without case; with a value the
// name must be followed by a colon, whose text after it goes to value.
bool IsSwitch(const TrueText& arg, const char* name) {
    size_t i = 0;
    for (; name[i] != '\0'; ++i)
        if (i >= arg.size() || FoldAsciiUnit(arg[i]) != FoldAsciiUnit(static_cast<char16_t>(name[i]))) return false;
    // The argument must end where the name does, so "/CSVX" and "/P:1" match nothing.
    return i == arg.size();
}

bool HasValue(const TrueText& arg, const char* name, TrueText* value) {
    size_t i = 0;
    for (; name[i] != '\0'; ++i)
        if (i >= arg.size() || FoldAsciiUnit(arg[i]) != FoldAsciiUnit(static_cast<char16_t>(name[i]))) return false;
    // A bare "/O" still counts as the switch, with an empty value, so that its take function
    // reports the missing value instead of the switch being called unknown.
    if (i == arg.size()) {
        value->clear();
        return true;
    }
    // Only the first colon separates: "/O:C:\a.csv" gives "C:\a.csv", while "/Ox" is not this
    // switch.
    if (arg[i] != u':') return false;
    *value = arg.substr(i + 1);
    return true;
}

// 0 means no such unit, as for "KB", which fails on its length.
int UnitOf(const TrueText& value) {
    if (value.size() != 1) return 0;
    switch (FoldAsciiUnit(value[0])) {
    case u'b': return UnitByte;
    case u'k': return UnitKiloByte;
    case u'm': return UnitMegaByte;
    default: return 0;
    }
}

ArgumentProblem TakeDriveRatio(const TrueText&, ReportArguments* out) {
    out->driveRatio = true;
    return NoProblem;
}

ArgumentProblem TakeUnit(const TrueText& value, ReportArguments* out) {
    out->unit = UnitOf(value);
    return out->unit == 0 ? BadUnit : NoProblem;
}

ArgumentProblem TakeSort(const TrueText& value, ReportArguments* out) {
    // The length is tested first, so value[0] exists; "6" and "10" are both refused.
    if (value.size() != 1 || value[0] < u'0' || value[0] > u'5') return BadSortCode;
    out->sort = value[0] - u'0';
    return NoProblem;
}

ArgumentProblem TakeOutput(const TrueText& value, ReportArguments* out) {
    // An empty output means standard output in ReportArguments, so accepting "/O:" would silently
    // drop the wish for a file.
    if (value.empty()) return MissingFileName;
    out->output = value;
    return NoProblem;
}

ArgumentProblem TakeEarlier(const TrueText& value, ReportArguments* out) {
    // An empty name would read later as no growth listing asked for.
    if (value.empty()) return MissingFileName;
    out->earlier = value;
    return NoProblem;
}

// The switches besides the report kinds, each given at most once. A switch with a value
// takes it after a colon.
const struct {
    const char* name;
    bool value;
    ArgumentProblem (*take)(const TrueText& value, ReportArguments* out);
} Switches[] = {
    {"/A", false, TakeDriveRatio}, {"/U", true, TakeUnit},     {"/S", true, TakeSort},
    {"/O", true, TakeOutput},      {"/D", true, TakeEarlier},
};
// Also sizes Given::at, so a new row in Switches gets its slot by itself.
enum { SwitchCount = sizeof Switches / sizeof Switches[0] };

const struct {
    const char* name;
    ReportChoice choice;
} Kinds[] = {{"/P", ChoosePaths}, {"/T", ChooseTree}, {"/L", ChooseLevel}, {"/X", ChooseExtensions}, {"/CSV", ChooseCsv}};

// What the arguments have given so far.
struct Given {
    bool kind = false, directory = false;
    int at[SwitchCount];      // the argument of each switch, -1 while it is not given
    Given() {
        // 0 is the index of a real argument, so it can't stand for "not given".
        for (int& a : at) a = -1;
    }
};

// One argument that begins with "/": 0 when it is a switch taken, or the problem.
ArgumentProblem TakeSwitch(const TrueText& arg, int n, ReportArguments* out, Given* given) {
    for (const auto& kind : Kinds) {
        if (!IsSwitch(arg, kind.name)) continue;
        // Even the same kind twice, as in "/P /P", ends here and not as a RepeatedSwitch.
        if (given->kind) return SecondReportKind;
        out->choice = kind.choice;
        given->kind = true;
        return NoProblem;
    }
    for (int i = 0; i < SwitchCount; ++i) {
        TrueText value;
        if (Switches[i].value ? !HasValue(arg, Switches[i].name, &value) : !IsSwitch(arg, Switches[i].name)) continue;
        // Tested before take runs, so a second value can't overwrite the first.
        if (given->at[i] >= 0) return RepeatedSwitch;
        if (ArgumentProblem problem = Switches[i].take(value, out)) return problem;
        given->at[i] = n;
        return NoProblem;
    }
    return UnknownSwitch;
}

// The argument /D was given in, or -1.
int EarlierAt(const Given& given) {
    // Found by its function and not by a fixed index, so the rows of Switches can be reordered
    // freely.
    for (int i = 0; i < SwitchCount; ++i)
        if (Switches[i].take == TakeEarlier) return given.at[i];
    return -1;
}

}  // namespace

ArgumentProblem ParseReportArguments(const std::vector<TrueText>& args, ReportArguments* out, int* at) {
    *out = ReportArguments();
    *at = -1;
    Given given;
    for (size_t n = 0; n < args.size(); ++n) {
        const TrueText& arg = args[n];
        *at = static_cast<int>(n);
        // Must come before arg[0] is read; an empty argument can come from a pair of quotes on the
        // command line.
        if (arg.empty()) return MissingDirectory;
        if (arg[0] != u'/') {
            if (given.directory) return SecondDirectory;
            out->directory = arg;
            given.directory = true;
        } else if (IsSwitch(arg, "/?")) {
            // Ends the parse at once: later arguments are not read, but a problem in an earlier
            // one has already been returned, so "/Z /?" reports the unknown switch.
            out->help = true;
            *at = -1;
            return NoProblem;
        } else if (ArgumentProblem problem = TakeSwitch(arg, static_cast<int>(n), out, &given)) {
            return problem;
        }
    }
    // Has to wait for the end of the loop, since the kind may follow, as in "/D:a.csv /T". With no
    // kind given, choice is still ChoosePaths and /D is accepted.
    if (EarlierAt(given) >= 0 && out->choice != ChoosePaths && out->choice != ChooseCsv) {
        *at = EarlierAt(given);
        return GrowthNeedsPathsOrCsv;
    }
    *at = -1;
    if (!given.directory) return MissingDirectory;
    return NoProblem;
}

const char* ArgumentProblemText(ArgumentProblem problem) {
    switch (problem) {
    case NoProblem: return "";
    case UnknownSwitch: return "知らないスイッチです";
    case SecondReportKind: return "出力の形式は一つだけ指定して下さい";
    case RepeatedSwitch: return "同じスイッチが二度指定されています";
    case BadUnit: return "/U には B, K, M のいずれかを指定して下さい";
    case BadSortCode: return "/S には 0 から 5 までの数を指定して下さい";
    case MissingFileName: return "ファイル名を指定して下さい";
    case GrowthNeedsPathsOrCsv: return "/D は /CSV か /P と共に指定して下さい";
    case MissingDirectory: return "調査するディレクトリを指定して下さい";
    case SecondDirectory: return "ディレクトリは一つだけ指定して下さい";
    }
    // Reached only by a value outside the enumeration; leaving out a default lets compilers warn
    // when a new problem has no text.
    return "";
}
