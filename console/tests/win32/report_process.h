// kestrel-report.exe run from a Windows test: its exit code, standard output and
// standard error, each as bytes.
#pragma once
#include "testing/win32/test_files.h"
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// exitCode keeps its starting value when the program does not start or does not end in time, and
// no test expects that value.
struct ReportRun {
    DWORD exitCode = 0xFFFFFFFF;
    std::string out, err;
};

// The program is built beside the test programs.
inline std::wstring ReportProgram() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring program(path, n);
    return program.substr(0, program.find_last_of(L'\\') + 1) + L"kestrel-report.exe";
}

inline std::wstring WideOf(const std::string& text, UINT codePage = CP_ACP) {
    // The first call measures, the second fills. The length is passed, so no terminator is
    // counted, and an empty text gives 0 and skips the second call.
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    if (n > 0) MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

// Characters the ANSI code page lacks are replaced, so this suits only paths that it can hold.
inline std::string NarrowOf(const std::wstring& text) {
    int n = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(n), '\0');
    if (n > 0) WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &narrow[0], n, nullptr, nullptr);
    return narrow;
}

// True for a directory as well as a file.
inline bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Runs the program with arguments (the command line after its name), standard output and
// standard error going to files, and waits at most a minute. With unwritableOutput its
// standard output is a handle that refuses to be written.
inline ReportRun RunReport(const std::wstring& arguments, bool unwritableOutput = false) {
    ReportRun run;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id keeps test programs running at the same time apart, and the serial number
    // keeps the runs within one program apart.
    static int serial = 0;
    const std::wstring base = std::wstring(temp) + L"kestrel-report-run-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(++serial);
    const std::wstring outPath = base + L".out", errPath = base + L".err";
    // TRUE marks the handles as inheritable. Without it the child could not use them, even though
    // CreateProcessW is told to pass handles on.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileW(outPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    // The file was made above so that OPEN_EXISTING finds it; a handle opened with GENERIC_READ
    // alone makes each WriteFile on it fail.
    if (unwritableOutput) {
        CloseHandle(out);
        out = CreateFileW(outPath.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0, nullptr);
    }
    HANDLE err = CreateFileW(errPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    si.hStdOutput = out;
    si.hStdError = err;
    PROCESS_INFORMATION pi = {};
    const std::wstring program = ReportProgram();
    std::wstring command = L"\"" + program + L"\" " + arguments;
    // CreateProcessW may change the command line in place, so it gets a writable buffer.
    BOOL started = CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  nullptr, &si, &pi);
    // The child has its own copies. These must be closed for the files to be deleted at the end.
    CloseHandle(out);
    CloseHandle(err);
    if (started) {
        if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &run.exitCode);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    run.out = ReadTestFile(NarrowOf(outPath));
    run.err = ReadTestFile(NarrowOf(errPath));
    DeleteFileW(outPath.c_str());
    DeleteFileW(errPath.c_str());
    // An ASSERT cannot stand here, as it returns without a value.
    EXPECT_TRUE(started) << "kestrel-report.exe not started";
    return run;
}
