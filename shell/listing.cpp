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
    if (on == canGoUp) return;
    canGoUp = on;
    if (observer) observer();
}

bool CanGoUp() { return canGoUp; }

void SetCanGoUpObserver(void (*changed)()) { observer = changed; }

bool ListedAtDriveRoot() { return std::strlen(CurrentPath) <= 3; }

void BeginListing(const char* directory) {
    if (CurrentPath[0] == '\0') SetCurrentPath(directory);
    AllowUp(false);
}

void ChooseDirectory(const char* path) { SetCurrentPath(path); }

void ChooseDirectory(const char* text, const TrueText& truePath) { SetCurrentPath(text, truePath); }

void AllowUpUnlessAtRoot() { AllowUp(!ListedAtDriveRoot()); }

void OpenLevel(const char* path, const TrueText& truePath) {
    CopyWholeChars932(CurrentPath, PathBufferSize - 1, path);
    std::strcat(CurrentPath, "\\");
    CurrentTruePath = truePath + u"\\";
    CurrentLevel += 1;
    AllowUp(true);
}

UpStep GoUp() {
    if (ListedAtDriveRoot()) return UpNowhere;
    CurrentLevel -= 1;
    ParentDirectory932(CurrentPath);
    CutTrueToParent(&CurrentTruePath);
    if (CurrentLevel == 1) {
        if (ListedAtDriveRoot()) AllowUp(false);
        return UpToTop;
    }
    return CurrentLevel >= 2 ? UpToLevel : UpAboveRoot;
}

void ShowTop() {
    CurrentLevel = 1;
    CurrentPathToScanRoot();
}

void ShowTopOf(const char* root) {
    CurrentLevel = 1;
    if (std::strcmp(root, ScanRoot) == 0) CurrentPathToScanRoot();
    else if (root != CurrentPath) SetCurrentPath(root);
}

void BeforeScan() {
    FollowCurrentPath();
    if (CurrentTruePath.empty() || CurrentTruePath.back() != u'\\') CurrentTruePath.push_back(u'\\');
}

void CutToDrive() { CurrentPath[2] = '\0'; }

void UpperCaseCurrentPathText() { Locale->CharUpper(CurrentPath); }

void AfterScan(bool complete) {
    CurrentLevel = 1;
    if (!complete) return;
    std::memmove(ScanRoot, CurrentPath, std::strlen(CurrentPath) + 1);
    ScanRootTruePath = CurrentTruePath;
}
