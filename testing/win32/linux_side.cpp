/*
 * Lets a test running under Wine translate paths and run Linux programs. The translation uses
 * functions that Wine adds to kernel32; without them the helpers return an empty string or false.
 * RunHostTool starts a program and then polls a condition given by its caller, because the result
 * has to be seen in the file system: a directory gone, a result file present, a drive that
 * answers.
 */
#include "testing/win32/linux_side.h"
#include "testing/win32/test_files.h"
#include <cstdlib>

namespace {

typedef WCHAR*(CDECL* DosNameFn)(const char*);
typedef char*(CDECL* UnixNameFn)(LPCWSTR);

// Wine's own exports; absent on Windows.
template <typename Fn>
Fn WineExport(const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

}  // namespace

std::wstring UnixName(const std::string& path) {
    UnixNameFn unixName = WineExport<UnixNameFn>("wine_get_unix_file_name");
    if (!unixName) return L"";
    WCHAR w[1024];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, w, 1024);
    char* u = unixName(w);
    if (!u) return L"";
    WCHAR out[2048];
    // The Unix name comes back as UTF-8, while the path passed in was in the ANSI code page.
    MultiByteToWideChar(CP_UTF8, 0, u, -1, out, 2048);
    // Wine allocates the name on the process heap and leaves freeing it to the caller; by now it
    // has been copied to out.
    HeapFree(GetProcessHeap(), 0, u);
    return out;
}

std::string DosName(const std::string& unixPath) {
    DosNameFn dosName = WineExport<DosNameFn>("wine_get_dos_file_name");
    if (!dosName) return "";
    WCHAR* w = dosName(unixPath.c_str());
    if (!w) return "";
    char a[1024];
    WideCharToMultiByte(CP_ACP, 0, w, -1, a, sizeof a, nullptr, nullptr);
    HeapFree(GetProcessHeap(), 0, w);
    return a;
}

bool RunHostTool(const char* tool, const std::wstring& arguments, const std::function<bool()>& done,
                 DWORD timeout) {
    DosNameFn dosName = WineExport<DosNameFn>("wine_get_dos_file_name");
    if (!dosName) return false;
    WCHAR* path = dosName(tool);
    if (!path) return false;
    // The program to run is given by path, so this first word merely fills the place of argv[0].
    // The arguments proper follow it.
    std::wstring command = L"tool " + arguments;
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may write to its command line, hence the pointer into a string of our own and
    // not a literal.
    BOOL ok = CreateProcessW(path, &command[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi);
    HeapFree(GetProcessHeap(), 0, path);
    if (!ok) return false;
    // Nothing of pi is closed: for a Linux program Wine hands back no process handle,
    // and the thread's slot holds whatever was on its stack. Seen: 0xd, a handle the
    // C runtime wrote standard output through, so the test's output stopped there.
    // A loaded machine may take a while to start it.
    DWORD begun = GetTickCount();
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32 ms.
    while (GetTickCount() - begun < timeout) {
        if (done()) return true;
        Sleep(10);
    }
    // The time ran out before done() held. The program is not stopped and may still be running.
    return false;
}

bool RemoveHostTree(const std::string& dir) {
    std::wstring unixDir = UnixName(dir);
    if (unixDir.empty()) return false;
    // The quotes keep a path with spaces in one piece. The removal counts as finished once the
    // directory is gone as seen through the Windows path.
    return RunHostTool("/bin/rm", L"-rf \"" + unixDir + L"\"",
                       [&] { return GetFileAttributesA(dir.c_str()) == INVALID_FILE_ATTRIBUTES; });
}

// Both names must mean the same directory and end in their separator, since file names are
// appended directly. Returns the exit status of the script's last command, or -1 when no result
// could be read.
int RunOnLinux(const std::string& winDir, const std::string& unixDir, const std::string& script) {
    std::string rc = winDir + "rc";
    // A result left by an earlier run would make finished() true at once.
    DeleteFileA(rc.c_str());
    // The status goes to rc.tmp and is then renamed, so rc never appears before its number is
    // written in full.
    WriteTestFile(winDir + "check.sh",
                  script + "\necho $? > " + unixDir + "rc.tmp; mv " + unixDir + "rc.tmp " + unixDir + "rc\n");
    auto finished = [&] { return GetFileAttributesA(rc.c_str()) != INVALID_FILE_ATTRIBUTES; };
    std::wstring command(unixDir.begin(), unixDir.end());
    if (!RunHostTool("/bin/sh", command + L"check.sh", finished, 60000)) return -1;
    HANDLE h = CreateFileA(rc.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return -1;
    char buf[16] = "";
    DWORD n = 0;
    // One byte is left unread, and buf starts zeroed, so atoi finds a terminator.
    ReadFile(h, buf, sizeof buf - 1, &n, nullptr);
    CloseHandle(h);
    return std::atoi(buf);
}

std::string MakeSharedTempDirectory(const std::string& name, std::string* unixPath) {
    static int serial = 0;
    for (;;) {
        std::string leaf = "kestrel-" + name + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(serial++);
        std::string dir = "Z:\\tmp\\" + leaf + "\\";
        // Creating the directory is itself the test whether the name is free, so two processes
        // can't both get it. A taken name leads to the next serial number; another error ends the
        // loop, which would otherwise not stop.
        if (CreateDirectoryA(dir.c_str(), nullptr)) {
            *unixPath = "/tmp/" + leaf + "/";
            return dir;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) return "";
    }
}

std::string DriveCOnZ() {
    char prefix[1024];
    DWORD n = GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix);
    // On success n is the length without the terminator; if the buffer is too small it is the size
    // needed. Both n = 0 and n >= 1024 therefore mean no usable prefix.
    if (n == 0 || n >= sizeof prefix) return "";
    std::string drive = "Z:" + std::string(prefix) + "\\drive_c";
    for (char& c : drive)
        if (c == '/') c = '\\';
    return GetFileAttributesA((drive + "\\windows").c_str()) == INVALID_FILE_ATTRIBUTES ? "" : drive;
}

bool MapDrive(char letter, std::string* folder) {
    *folder = MakeTempDirectory(std::string("drive-") + letter);
    std::wstring c = UnixName("C:\\");   // .../dosdevices/c:/
    // The last "c:" is the drive's own link, so what stands before it is the directory where the
    // new link belongs.
    size_t at = c.rfind(L"c:");
    if (folder->empty() || at == std::wstring::npos) return false;
    const std::string root = std::string(1, letter) + ":\\";
    // Setting bit 0x20 makes the letter lower case, to match the name of the c: link: 'K' (0x4B)
    // becomes 'k' (0x6B).
    std::wstring link = c.substr(0, at) + static_cast<wchar_t>(letter | 0x20) + L":";
    // GetDriveTypeA gives 0 for an unknown type and 1 for a missing root, so a value above 1 shows
    // that the drive is there.
    return RunHostTool("/bin/ln", L"-s \"" + UnixName(*folder) + L"\" \"" + link + L"\"",
                       [&] { return GetDriveTypeA(root.c_str()) > 1; });
}
