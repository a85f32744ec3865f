/*
 * Stands in for the platform by keeping everything in one state object that the small functions
 * here read and write through a file-scope pointer. Those functions are gathered into tables, and
 * InstallFakeHost points the engine's globals at them after replacing the state. It has to run
 * before anything else here, since the pointer is null until then. A test next fills the state,
 * partly through AddFakeTree, runs the engine code, and reads back the recorded texts, events and
 * errors.
 */
#include "testing/fake_host.h"
#include "engine/walk_crew.h"
#include "engine/cp932.h"
#include "engine/file_system.h"
#include "engine/path932.h"
#include <cstring>
#include <memory>
#include <string>

namespace {

FakeHostState* state = nullptr;

// On success gives the length without the terminator; when the buffer is too small, leaves it
// untouched and gives the size needed with the terminator. "C:\\WORK" yields 7 for a buffer of 8,
// and 8 for a buffer of 7.
uint32_t FakeCurrentDirectory(char* buffer, uint32_t size) {
    const std::string& d = state->currentDirectory;
    if (d.size() + 1 > size) return static_cast<uint32_t>(d.size() + 1);
    std::memcpy(buffer, d.c_str(), d.size() + 1);
    return static_cast<uint32_t>(d.size());
}

void FakeCharUpper(char* text) { UpperCase932(text); }

// lstrcmpiA as the fakes see it: ASCII letters folded, double-byte characters as they are
// (a trail byte may look like a letter). The key is the folded text.
std::string FoldedText(const char* text) {
    std::string folded;
    for (const char* p = text; *p;) {
        const char* next = NextChar932(p);
        if (next - p == 1) folded += static_cast<char>(FoldAscii932(*p));
        else folded.append(p, next);
        p = next;
    }
    return folded;
}

int FakeCompareNoCase(const char* a, const char* b) { return std::strcmp(FoldedText(a).c_str(), FoldedText(b).c_str()); }

// Unlike FakeCurrentDirectory, the count includes the terminator, and 0 means the key did not fit.
// Built on the same folding as FakeCompareNoCase, so names that compare equal get equal keys.
uint32_t FakeNoCaseKey(const char* text, char* key, uint32_t size) {
    std::string folded = FoldedText(text);
    if (folded.size() + 1 > size) return 0;
    std::memcpy(key, folded.c_str(), folded.size() + 1);
    return static_cast<uint32_t>(folded.size() + 1);
}

bool FakeDiskFreeSpace(const char* root, uint32_t* spc, uint32_t* bps, uint32_t* fc, uint32_t* tc) {
    auto it = state->disks.find(root);
    if (it == state->disks.end()) { state->lastError = 21; return false; }
    *spc = it->second.sectorsPerCluster;
    *bps = it->second.bytesPerSector;
    *fc = it->second.freeClusters;
    *tc = it->second.totalClusters;
    return true;
}

bool FakeVolumeLabel(const char* root, char* label, uint32_t size) {
    auto it = state->disks.find(root);
    if (it == state->disks.end() || size == 0) return false;
    // strncpy writes no terminator when the label fills the space, hence the explicit one below. A
    // size of 0 is turned away above because size - 1 would wrap.
    std::strncpy(label, it->second.label.c_str(), size - 1);
    label[size - 1] = '\0';
    return true;
}

void FakeSetStatusText(const char* text) { state->status.push_back(text); }

bool FakeDrainMessages() {
    // Drains count from 0, so quitAtDrain = 0 quits at the first. The callback runs before the
    // comparison and can still set quitAtDrain to its own number.
    uint64_t n = state->drains++;
    if (state->onDrain) state->onDrain(n);
    return static_cast<int64_t>(n) == state->quitAtDrain;
}

void FakeWaitMessage() { state->events.push_back("wait"); }
// The step is added before the value is returned: with a step of 10 the first call gives 10.
uint32_t FakeTickCount() { return state->clock += state->clockStep; }

void FakeLogError(uint32_t e, const char* text) {
    // Callers may pass on a listing's normal end without checking, as the reference walk does.
    if (e == 0 || e == ErrorNoMoreFiles) return;
    state->log.push_back({e, text});
}

void FakeClearErrorList() { state->log.clear(); state->events.push_back("clear-errors"); }
void FakeSetListRedraw(bool on) { state->events.push_back(on ? "redraw:1" : "redraw:0"); }
void FakeInvalidateList() { state->events.push_back("invalidate"); }
void FakeFocusList() { state->events.push_back("focus"); }
void FakeMinimiseMain() { state->minimised = true; state->events.push_back("minimise"); }
bool FakeIsMainMinimised() { return state->minimised; }
void FakeRestoreMain() { state->minimised = false; state->events.push_back("restore"); }
void FakeFlashMain() {
    state->events.push_back("flash");
    // Starting from 2, the second flash reaches 0 and restores the window, with no "restore" event
    // recorded. At 0 or below nothing is counted.
    if (state->restoreAfterFlashes > 0 && --state->restoreAfterFlashes == 0) state->minimised = false;
}
void FakePlayWave(const char* path) { state->events.push_back(std::string("wave:") + path); }
void FakeBeep() { state->events.push_back("beep"); }
void FakeShowStringMessage(int id, const char* detail) {
    state->messages.push_back({id, detail ? detail : ""});
}
void FakeDestroyMainWindow() { state->events.push_back("destroy"); }

const MessagePump fakePump = {FakeDrainMessages, FakeWaitMessage, FakeTickCount};
const DriveQueries fakeDrives = {FakeCurrentDirectory, FakeDiskFreeSpace, FakeVolumeLabel};
const LocaleRules fakeLocale = {FakeCharUpper, FakeCompareNoCase, FakeNoCaseKey};
// Filled by position: swapping two steps of the same signature would still compile.
const WindowSteps fakeWindow = {
    FakeSetStatusText, FakeSetListRedraw, FakeInvalidateList, FakeFocusList, FakeMinimiseMain, FakeIsMainMinimised,
    FakeRestoreMain,   FakeFlashMain,     FakePlayWave,       FakeBeep,      FakeShowStringMessage, FakeDestroyMainWindow,
};
const RunObserver fakeObserver = {FakeSetStatusText, FakeLogError, FakeClearErrorList};

}  // namespace

FakeHostState& InstallFakeHost() {
    // A worker of a walk stopped in the last test may still be in a call on the old fake.
    EndStoppedWalks();
    static std::unique_ptr<FakeHostState> holder;
    // Destroys the previous state, so references from an earlier InstallFakeHost or Fake call
    // dangle.
    holder = std::make_unique<FakeHostState>();
    state = holder.get();
    Pump = &fakePump;
    Drives = &fakeDrives;
    Locale = &fakeLocale;
    Window = &fakeWindow;
    Fs = &FakeFileSystem();
    return *state;
}

const RunObserver& FakeObserver() { return fakeObserver; }

RunPlatform FakeRun() { return {&FakeFileSystem(), &fakeObserver}; }

FakeHostState& Fake() { return *state; }

// Calls add to what is there. The root gets no entry in its own parent's listing, and a file line
// given twice lists the file twice.
void AddFakeTree(const std::string& root, const std::vector<std::string>& lines) {
    if (!state->dirs.count(root)) {
        // Drive roots list no "." and "..", other directories do.
        if (root.size() > 3) state->dirs[root] = {{".", AttrDirectory, 0, 0}, {"..", AttrDirectory, 0, 0}};
        else state->dirs[root];
    }
    for (const std::string& line : lines) {
        std::string path = line;
        uint64_t size = 0;
        // The last space parts name from size, so a file name containing spaces must be followed
        // by a size, or stoull throws on the name's tail.
        size_t space = line.rfind(' ');
        bool isDir = !line.empty() && line.back() == '\\';
        if (!isDir && space != std::string::npos) {
            path = line.substr(0, space);
            size = std::stoull(line.substr(space + 1));
        }
        // Walk the components, creating directories on the way.
        std::string dir = root;
        size_t start = 0;
        while (true) {
            // Component boundaries in CP932: skip trail bytes.
            size_t slash;
            const char* base = path.c_str();
            const char* p = base + start;
            const char* found = nullptr;
            // The bytes 0x95 0x5C are one character whose second byte equals a backslash; a plain
            // search would split the name there.
            for (; *p; p = NextChar932(p))
                if (*p == '\\') { found = p; break; }
            slash = found ? static_cast<size_t>(found - base) : std::string::npos;
            std::string comp = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            if (slash == std::string::npos) {
                // Empty after a closing backslash: "DIR\\SUB\\" ends here with both directories
                // made and no file added.
                if (!comp.empty()) state->dirs[dir].push_back({comp, 0x20, size, size});
                break;
            }
            std::string sub = dir + comp + "\\";
            // Tested by full path, so a directory shared by several lines is listed once in its
            // parent and keeps its earlier entries.
            if (!state->dirs.count(sub)) {
                state->dirs[dir].push_back({comp, AttrDirectory, 0, 0});
                state->dirs[sub] = {{".", AttrDirectory, 0, 0}, {"..", AttrDirectory, 0, 0}};
            }
            dir = sub;
            start = slash + 1;
        }
    }
}
