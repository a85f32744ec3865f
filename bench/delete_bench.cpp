// The deletion of a whole tree through the real main window (status bar, drains of a
// live message queue) beside a loop that makes the same checks and removals and
// nothing else, and beside a bare loop that removes by path with no check at all.
// Each run deletes a fresh copy of the same tree; the sides take turns.
// usage: delete_bench.exe <directory holding copies c01, c02, ... of one tree, Windows path>
#include "bench/host_profile.h"
#include "bench/rounds.h"
#include "engine/file_system.h"
#include "engine/state.h"
#include "ops/delete_tree.h"
#include "ops/win32/delete_tree_win32.h"
#include "ops/win32/link_removal.h"
#include "settings/defaults.h"
#include "settings/settings.h"
#include "shell/win32/app.h"
#include "shell/win32/deletion.h"
#include "shell/win32/host_shell.h"
#include "shell/win32/main_window.h"
#include "shell/win32/startup.h"
#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

unsigned removed = 0;
const DeleteOps ops = Win32DeleteOps();

// The deletion's own calls for one entry and its directory's: the link check, the
// relative open, a directory's identity asked through its handle and its mount, and the
// removal by the host's own call once the handle is closed, while the name holds the
// identity checked (under Wine; the benchmark runs there: a file's is the link check's).
void RemoveChecked(FsNode* parent, const char16_t* name, uint32_t listed) {
    uint64_t identity = 0;
    bool byBytes = false;
    uint32_t error = 0;
    int check = ops.CheckLink(parent, name, listed, true, &identity, &byBytes, &error);
    if (check == LinkEntry) {
        if (ops.RemoveLink(parent, name, nullptr) == 0) ++removed;
        return;
    }
    if (check != PlainEntry) return;
    bool directory = (listed & AttrDirectory) != 0;
    FsNode* node = nullptr;
    if (Fs->Open(parent, name, FsRemove | (directory ? FsList : FsExamine), &node) != 0) return;
    FsInfo info = {};
    info.attributes = listed;
    info.fileIndex = identity;
    if (directory && (Fs->Query(node, &info) != 0 || (identity && info.fileIndex != identity))) {
        Fs->Close(node);
        return;
    }
    uint64_t mount = 0;
    if (directory && Fs->MountOf(node, &mount) != 0) {
        Fs->Close(node);
        return;
    }
    if (directory) {
        std::vector<std::u16string> names;
        std::vector<uint32_t> attributes;
        FsEntry e;
        while (Fs->Next(node, &e) == 0) {
            std::u16string n(e.name, e.nameUnits);
            if (n == u"." || n == u"..") continue;
            names.push_back(n);
            attributes.push_back(e.attributes);
        }
        for (size_t i = 0; i < names.size(); ++i) RemoveChecked(node, names[i].c_str(), attributes[i]);
    }
    Fs->Close(node);
    if (ops.EnsureGone(parent, name, byBytes, info) == 0) ++removed;
}

void CheckedLoop(const std::string& tree) {
    TrueText path;
    Fs->ToTrue(tree.c_str(), &path);
    TrueText parentPath = path;
    CutTrueToParent(&parentPath);
    FsNode* parent = nullptr;
    if (Fs->Open(nullptr, parentPath.c_str(), FsList, &parent) != 0) return;
    RemoveChecked(parent, path.substr(parentPath.size()).c_str(), AttrDirectory);
    Fs->Close(parent);
}

void BareLoop(const std::wstring& dir) {
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring path = dir + L"\\" + name;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) BareLoop(path);
            else if (DeleteFileW(path.c_str())) ++removed;
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
    if (RemoveDirectoryW(dir.c_str())) ++removed;
}

int TimedCheckLink(FsNode* directory, const char16_t* name, uint32_t listed, bool listedAlone, uint64_t* identity,
                   bool* byBytes, uint32_t* error) {
    profile::Timer t(profile::LinkCheckOp);
    return CheckLink(directory, name, listed, listedAlone, identity, byBytes, error);
}

uint32_t TimedEnsureGone(FsNode* directory, const char16_t* name, bool byBytes, const FsInfo& removed) {
    profile::Timer t(profile::RemovalByNameOp);
    return EnsureGoneUnderWine(directory, name, byBytes, removed);
}

bool Yes(const char*, const char*) { return true; }
void NoRescan(const char*) {}
void NoTopLevel(const char*) {}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: delete_bench <directory of copies>\n");
        return 2;
    }
    std::string copies = argv[1];
    if (copies.back() != '\\') copies += '\\';
    AppInstance = GetModuleHandleA(nullptr);
    InitCommonControls();
    RegisterMainClass(AppInstance);
    InstallShellHost();
    ApplyDefaults(&Settings);
    if (!CreateMainWindow(SW_SHOWNORMAL)) return 1;
    SetScanRoot(copies.c_str(), ScanRootTruePath);
    SetCurrentPath(copies.c_str(), CurrentTruePath);

    DeleteOps full = WindowDeletion(DirFigures{0, 0, 0});
    full.Confirm = Yes;
    full.Rescan = NoRescan;
    full.ShowTopLevel = NoTopLevel;

    int next = 1;
    auto take = [&] {
        char name[16];
        std::snprintf(name, sizeof name, "c%02d", next++);
        std::string tree = copies + name;
        if (GetFileAttributesA(tree.c_str()) == INVALID_FILE_ATTRIBUTES) {
            std::fprintf(stderr, "no copy %s left\n", tree.c_str());
            std::exit(1);
        }
        return tree;
    };
    unsigned counted[3] = {0, 0, 0};
    auto bare = [&] {
        std::string tree = take();
        removed = 0;
        BareLoop(std::wstring(tree.begin(), tree.end()));
        counted[0] = removed;
    };
    auto checked = [&] {
        std::string tree = take();
        removed = 0;
        CheckedLoop(tree);
        counted[1] = removed;
    };
    RunPlatform run = ShellRun;
    auto deletion = [&] {
        std::string tree = take();
        DeleteTree(run, full, tree.c_str(), ScanRoot, 1);
        counted[2] = GetFileAttributesA(tree.c_str()) == INVALID_FILE_ATTRIBUTES;
    };
    std::printf("copies in %s\n", copies.c_str());
    std::printf("the loop with the deletion's checks (A) beside DeleteTree through the main window (B):\n");
    rounds::Compare("checked", checked, "DeleteTree", deletion, rounds::Count());
    std::printf("a bare DeleteFileW/RemoveDirectoryW loop (A) beside the loop with the checks (B):\n");
    rounds::Compare("bare", bare, "checked", checked, rounds::Count());
    std::printf("the bare loop (A) beside DeleteTree through the main window (B):\n");
    rounds::Compare("bare", bare, "DeleteTree", deletion, rounds::Count());
    std::printf("  entries removed: bare %u, checked %u; DeleteTree left %s\n", counted[0], counted[1],
                counted[2] ? "nothing" : "ENTRIES BEHIND");
    profile::Install(&run);
    full.CheckLink = TimedCheckLink;
    if (full.EnsureGone) full.EnsureGone = TimedEnsureGone;
    double profiled = rounds::Time(deletion);
    profile::Remove();
    std::printf("profile of one DeleteTree (wrapped calls, slower than the rounds):\n");
    profile::Print(profiled);
    DestroyWindow(MainWindow);
    return 0;
}
