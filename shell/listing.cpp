/*
 * Moves the listed directory and its level through the shared CurrentPath, CurrentTruePath and
 * CurrentLevel, and keeps the flag that allows going up. Opening a level adds one to the level and
 * going up takes one off; a finished scan sets it back to 1 and, when complete, records the scan
 * root that the top-level steps return to.
 */
#include "shell/listing.h"
#include "engine/host.h"
#include "engine/path932.h"
#include "engine/state.h"
#include "engine/true_paths.h"
#include <cstring>

namespace {

bool canGoUp = false;
void (*observer)() = nullptr;

}  // namespace

void AllowUp(bool on) {
    // An unchanged flag returns early, so the observer hears only real changes; the flag is stored
    // first, so CanGoUp already gives the new value inside the call.
    if (on == canGoUp) return;
    canGoUp = on;
    if (observer) observer();
}

bool CanGoUp() { return canGoUp; }

void SetCanGoUpObserver(void (*changed)()) { observer = changed; }

bool ListedAtDriveRoot() { return std::strlen(CurrentPath) <= 3; }

void BeginListing(const char* directory) {
    // A directory chosen before this call is kept.
    if (CurrentPath[0] == '\0') SetCurrentPath(directory);
    AllowUp(false);
}

void ChooseDirectory(const char* path) { SetCurrentPath(path); }

void ChooseDirectory(const char* text, const TrueText& truePath) { SetCurrentPath(text, truePath); }

void AllowUpUnlessAtRoot() { AllowUp(!ListedAtDriveRoot()); }

void OpenLevel(const char* path, const TrueText& truePath) {
    char text[PathBufferSize];
    // The size is one byte short to leave room for the backslash appended next.
    CopyWholeChars932(text, PathBufferSize - 1, path);
    std::strcat(text, "\\");
    SetCurrentPath(text, truePath + u"\\");
    SetCurrentLevel(CurrentLevel + 1);
    AllowUp(true);
}

UpStep GoUp() {
    if (ListedAtDriveRoot()) return UpNowhere;
    SetCurrentLevel(CurrentLevel - 1);
    char text[PathBufferSize];
    std::strcpy(text, CurrentPath);
    ParentDirectory932(text);
    TrueText truePath = CurrentTruePath;
    CutTrueToParent(&truePath);
    SetCurrentPath(text, truePath);
    // The level has already been lowered: from 2 it is now 1, the scan's root; from 1 it is 0,
    // above that root.
    if (CurrentLevel == 1) {
        if (ListedAtDriveRoot()) AllowUp(false);
        return UpToTop;
    }
    return CurrentLevel >= 2 ? UpToLevel : UpAboveRoot;
}

void ShowTop() {
    SetCurrentLevel(1);
    CurrentPathToScanRoot();
}

void ShowTopOf(const char* root) {
    SetCurrentLevel(1);
    // The last test compares addresses: when root is CurrentPath itself, the path and its true
    // spelling stay as they are.
    if (std::strcmp(root, ScanRoot) == 0) CurrentPathToScanRoot();
    else if (root != CurrentPath) SetCurrentPath(root);
}

void BeforeScan() {
    TrueText truePath = CurrentTruePath;
    AppendTrueBackslash(&truePath);
    SetCurrentPath(CurrentPath, truePath);
}

void CutToDrive() {
    char drive[3] = {CurrentPath[0], CurrentPath[1], '\0'};
    SetCurrentPath(drive);
}

void UpperCaseCurrentPathText() {
    char text[PathBufferSize];
    std::strcpy(text, CurrentPath);
    Locale->CharUpper(text);
    SetCurrentPath(text, CurrentTruePath);
}

void ScannedAs(const char* text) { SetCurrentPath(text, CurrentTruePath); }

void AfterScan(bool complete) {
    SetCurrentLevel(1);
    if (complete) SetScanRoot(CurrentPath, CurrentTruePath);
}
