#include "console/win32/report_run.h"
#include "console/report_args.h"
#include "console/win32/console_host.h"
#include "console/win32/report_output.h"
#include "drive/drive_query.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/scan.h"
#include "engine/sort.h"
#include "engine/state.h"
#include "engine/tables.h"
#include "engine/true_paths.h"
#include "reports/csv_report.h"
#include "reports/growth.h"
#include "reports/report_text.h"
#include "reports/utf8.h"
#include "reports/win32/file_source.h"
#include "reports/win32/scan_time.h"
#include "res/resource.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "settings/win32/registry.h"
#include "shell/error_text.h"
#include "engine/win32/win32_host.h"
#include "view/row_text.h"
#include "settings/scan_options.h"
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const TrueText& text) { return std::wstring(text.begin(), text.end()); }

// A true text for a message; names the code page lacks show as "?".
std::string Shown(const TrueText& text) {
    bool lossy = false;
    return TextOfTruePath(text, &lossy);
}

void Say(const std::string& text) { WriteError((text + "\r\n").c_str()); }

// The message, two blanks and the detail, then the system's error line.
void SayFailure(const char* message, const std::string& detail, DWORD error) {
    Say(std::string(message) + "  " + detail);
    if (error == 0) return;
    char line[200];
    FormatErrorLine(line, sizeof line, error, SystemErrorText(error).c_str());
    Say(line);
}

int BadUsage(ArgumentProblem problem, const std::vector<TrueText>& args, int at) {
    std::string text = ArgumentProblemText(problem);
    if (at >= 0) text += "  " + Shown(args[static_cast<size_t>(at)]);
    Say(text);
    WriteError("\r\n");
    WriteError(ReportUsage);
    return ExitBadUsage;
}

// Memory ran out: message 11, and the run ends as a scan that could not be made.
int NoMemory() {
    Window->ShowStringMessage(MSG_NOMEMORY, nullptr);
    return ExitCannotScan;
}

// The earlier CSV into *earlier, read as a stream and checked; false once the reason is
// said with the file and its line. Memory running out ends the run as anywhere else.
bool ReadEarlierCsv(const TrueText& file, EarlierScan* earlier) {
    HANDLE h = CreateFileW(Wide(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        SayFailure("以前の CSV を読めません", Shown(file), GetLastError());
        return false;
    }
    EarlierError error = ReadEarlierScan(FileByteSource(&h), earlier);
    CloseHandle(h);
    if (error.problem == EarlierRead) return true;
    if (error.problem == EarlierNoMemory) throw std::bad_alloc();
    SayFailure(EarlierProblemText(error.problem), Shown(file) + "  " + std::to_string(error.line) + " 行目",
               error.systemError);
    return false;
}

// The settings as the window would start with them, the switches put over them. Nothing
// is written back.
void ApplySettings(const ReportArguments& args) {
    LoadSettings();
    if (!IsUserSortCode(Settings.Sort)) Settings.Sort = FindDwordSetting("Sort")->byDefault;
    if (args.unit != 0) Settings.DspByte = args.unit;
    if (args.sort >= 0) Settings.Sort = args.sort;
    if (args.driveRatio) Settings.DRVFlag = 0;
    Settings.DspExt = args.choice == ChooseExtensions ? ExtensionMode : DirectoryMode;
}

// The directory as the scan names its rows: full, code page 932, upper case, a closing
// backslash. False, with the reason said, when it cannot be scanned.
bool ScanPath(const TrueText& directory, char* path, TrueText* full) {
    std::wstring given = Wide(directory);
    DWORD n = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    std::vector<wchar_t> buffer(n + 1);
    if (n == 0 || GetFullPathNameW(given.c_str(), n + 1, buffer.data(), nullptr) == 0) {
        SayFailure("ディレクトリを調査できません", Shown(directory), GetLastError());
        return false;
    }
    full->assign(buffer.data(), buffer.data() + wcslen(buffer.data()));
    bool lossy = false;
    const std::string text = TextOfTruePath(*full, &lossy);
    if (text.size() >= PathBufferSize - 1) {
        SayFailure("ディレクトリを調査できません", Shown(*full), ERROR_FILENAME_EXCED_RANGE);
        return false;
    }
    std::strcpy(path, text.c_str());
    CharUpperA(path);
    AppendBackslash932(path, PathBufferSize);
    return true;
}

// What the window records before a scan; false, with message 23 or 20 said, when the
// drive cannot be queried or the path is no directory.
bool ReadyForScan(const char* path, const TrueText& full) {
    const char letter = static_cast<char>(path[0] & ~0x20);
    uint64_t capacity = 0, freeBytes = 0;
    if (letter < 'A' || letter > 'Z' || path[1] != ':' || !QueryClusterSize(letter - 64, &ScanDriveClusterSize) ||
        !QueryDriveSpace(letter - 64, &capacity, &freeBytes)) {
        std::string drive(path, path[1] == ':' ? 2 : 0);
        Window->ShowStringMessage(MSG_NODRIVEINFO, drive.empty() ? path : drive.c_str());
        return false;
    }
    ScanDriveCapacity = capacity;
    DWORD attributes = GetFileAttributesW(Wide(full).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        Window->ShowStringMessage(MSG_NOFILE, Shown(full).c_str());
        return false;
    }
    // A directory that cannot be listed would give a report of zeros that passes for an
    // empty tree, and a baseline that makes everything new the next time.
    FsNode* dir = nullptr;
    std::vector<FsEntry> entry(1);
    uint32_t error = Fs->Open(nullptr, full.c_str(), FsList, &dir);
    if (error == 0) {
        error = Fs->Next(dir, entry.data());
        Fs->Close(dir);
    }
    // An empty drive root lists nothing at all: that is a scan, with its error line.
    if (error != 0 && error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES) {
        SayFailure("ディレクトリを調査できません", Shown(full), error);
        return false;
    }
    return true;
}

// The report as the window's clipboard command builds it, in the order it sorts first.
int PutClipboardReport(ReportKind kind, const TextSink& sink) {
    if (kind != LevelReport && DirectoryModeShown()) SortDirTable(*ConsoleRun().observer, ReportSortRequest(kind));
    uint64_t length = MeasureReport(kind);
    if (length == 0) return 0;
    std::vector<char> text(static_cast<size_t>(length) + 1);
    if (WriteReport(kind, text.data(), text.size()) != 0) return -1;
    return sink.Put(sink.context, text.data(), static_cast<size_t>(length)) ? 0 : -1;
}

int PutReport(const ReportArguments& args, EarlierScan* earlier, const std::string& scanTime, const TextSink& sink) {
    switch (args.choice) {
    case ChooseTree: return PutClipboardReport(TreeReport, sink);
    case ChooseLevel: return PutClipboardReport(LevelReport, sink);
    case ChooseExtensions: return PutClipboardReport(FullPathReport, sink);
    case ChoosePaths:
        if (!earlier) return PutClipboardReport(FullPathReport, sink);
        break;
    case ChooseCsv:
        break;
    }
    // The CSV and the growth listings go in path order, growth order on top of it.
    SortDirTable(*ConsoleRun().observer, PathOrder);
    if (!earlier) return WriteScanCsv(sink, scanTime.c_str());
    Comparison comparison;
    if (!CompareWithEarlierScan(std::move(*earlier), &comparison)) throw std::bad_alloc();
    std::vector<GrowthRow> growth;
    const bool own = args.choice == ChoosePaths && CopyOwnValues(Settings);
    if (!ListGrowth(comparison, own, &growth)) return -1;
    if (args.choice == ChooseCsv) return WriteGrowthCsv(sink, scanTime.c_str(), growth);
    return WriteGrowthPathReport(sink, growth, comparison.root, own);
}

// One run as its steps fill it in.
struct ReportRun {
    const std::vector<TrueText>& argv;
    ReportOutput* output;
    ReportArguments args;
    EarlierScan earlier;
    char path[PathBufferSize];   // the directory as the rows name it
    TrueText full;               // the same, full, as the platform reaches it
    std::string scanTime;
    DWORD error = 0;             // the system error of a step that failed
};

bool ReadArguments(ReportRun& r) {
    int at = -1;
    ArgumentProblem problem = ParseReportArguments(r.argv, &r.args, &at);
    if (problem != NoProblem) BadUsage(problem, r.argv, at);
    return problem == NoProblem;
}

// /? is answered with the usage text alone.
bool NoHelpAsked(ReportRun& r) {
    if (!r.args.help) return true;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), ReportUsage, static_cast<DWORD>(std::strlen(ReportUsage)), &written,
              nullptr);
    return false;
}

bool ReadEarlier(ReportRun& r) {
    ApplySettings(r.args);
    return r.args.earlier.empty() || ReadEarlierCsv(r.args.earlier, &r.earlier);
}

bool FindScanPath(ReportRun& r) { return ScanPath(r.args.directory, r.path, &r.full); }

bool DirectoryReady(ReportRun& r) {
    SetWalkRoot(r.path);
    return ReadyForScan(r.path, r.full);
}

bool EarlierOfTheSameRoot(ReportRun& r) {
    TrueText root = r.full;
    TrimTrueBackslash(&root);
    return r.args.earlier.empty() || SameScanRoot(r.earlier, Utf8Of(root));
}

// The obvious mistakes are told before a long scan; the file itself is made after it,
// so that a file written into the scanned tree is not counted half-made.
bool OutputCanBePlaced(ReportRun& r) { return ReportOutputPlace(r.args.output, &r.error); }

bool Scan(ReportRun& r) {
    CatchConsoleBreak(ExitCannotScan);
    if (CreateTables(&DirTab, &ExtTab) != 0) throw std::bad_alloc();
    r.scanTime = ScanTimeNow();
    // The rows take the upper-cased text, as in the window; the platform is asked by the
    // spelling given, which the CSV's paths keep.
    ScanDirectory(ConsoleRun(), r.path, &r.full, ScanOptionsFrom(Settings, ScanDriveClusterSize));
    EndProgress();
    if (AbortFlag || QuitPending || TablesReleased) return false;
    // As the window keeps them after a complete scan, for the reports that read them.
    TrueText root = r.full;
    AppendTrueBackslash(&root);
    SetScanRoot(r.path, root);
    CurrentPathToScanRoot();
    return true;
}

bool OpenOutput(ReportRun& r) {
    bool open = OpenReportOutput(r.args.output, r.args.choice == ChooseCsv ? CP_UTF8 : 932, r.output);
    r.error = r.output->error;
    return open;
}

bool WriteOutput(ReportRun& r) {
    int built = PutReport(r.args, r.args.earlier.empty() ? nullptr : &r.earlier, r.scanTime, r.output->sink);
    if (built == 0 && CommitReportOutput(r.output)) return true;
    DiscardReportOutput(r.output);
    r.error = r.output->error;
    return false;
}

// What the message of a failed step names.
enum StepDetail {
    SaysItself,     // the step has said why, in its own words
    MessageAlone,
    EarlierFile,    // the earlier CSV
    OutputFile,     // the output file, with the step's system error
    OutputOrStandard,   // the same, or standard output
};

// The run, step by step: the first that fails ends it with its message and exit code.
const struct {
    bool (*step)(ReportRun& r);
    const char* message;
    StepDetail detail;
    ReportExitCode exit;
} Steps[] = {
    {ReadArguments, nullptr, SaysItself, ExitBadUsage},
    {NoHelpAsked, nullptr, SaysItself, ExitDone},
    {ReadEarlier, nullptr, SaysItself, ExitBadUsage},
    {FindScanPath, nullptr, SaysItself, ExitCannotScan},
    {DirectoryReady, nullptr, SaysItself, ExitCannotScan},
    {EarlierOfTheSameRoot, "以前の CSV は別のディレクトリの調査結果です", EarlierFile, ExitBadUsage},
    {OutputCanBePlaced, "出力ファイルを作れません", OutputFile, ExitCannotWrite},
    {Scan, "中断", MessageAlone, ExitCannotScan},
    {OpenOutput, "出力ファイルを作れません", OutputFile, ExitCannotWrite},
    {WriteOutput, "出力を書き込めません", OutputOrStandard, ExitCannotWrite},
};

void SayWhyTheRunEnds(const ReportRun& r, const char* message, StepDetail detail) {
    switch (detail) {
    case SaysItself: break;
    case MessageAlone: Say(message); break;
    case EarlierFile: SayFailure(message, Shown(r.args.earlier), 0); break;
    case OutputFile: SayFailure(message, Shown(r.args.output), r.error); break;
    case OutputOrStandard:
        SayFailure(message, r.args.output.empty() ? std::string("標準出力") : Shown(r.args.output), r.error);
        break;
    }
}

int Run(const std::vector<TrueText>& argv, ReportOutput* output) {
    ReportRun run{argv, output, {}, {}, {}, {}, {}, 0};
    for (const auto& s : Steps) {
        if (s.step(run)) continue;
        SayWhyTheRunEnds(run, s.message, s.detail);
        return s.exit;
    }
    return LoggedErrors() > 0 ? ExitDoneWithErrors : ExitDone;
}

}  // namespace

int RunKestrelReport(const std::vector<TrueText>& argv) {
    InstallConsoleHost();
    ReportOutput output;
    int code;
    try {
        code = Run(argv, &output);
    } catch (const std::bad_alloc&) {
        // Whatever ran out of memory, the run ends with a message and leaves no file.
        DiscardReportOutput(&output);
        EndProgress();
        code = NoMemory();
    }
    // A scan stopped by Ctrl+C may have left a worker in a platform call; the report is
    // written or discarded by now.
    return ExitPastStoppedWalks(code);
}
