// The scans the window keeps: each complete scan's CSV in a folder of the user's, named
// "<root's hash>-<time>.csv" (the hash of the root's true path, eight lower-case hex
// digits; the time the file was kept, UTC, "yyyymmdd-hhmmss-mmm", so that names of one
// root sort by age). A name only narrows the search: a file is a root's when its first
// line names that root. Which files go once one more is kept is decided here.
#pragma once
#include "engine/file_system.h"
#include <cstdint>
#include <string>
#include <vector>

enum : uint32_t { KeptScansPerRoot = 5 };
// What the kept scans may take in all: 200 MB.
const uint64_t KeptScansLimit = 200ull * 1024 * 1024;

// The hash a root's files are named by: of its true path as the CSV's first line gives it.
uint32_t KeptRootHash(const std::string& rootUtf8);

struct KeptStamp {
    uint16_t year, month, day, hour, minute, second, milliseconds;
};
TrueText KeptScanName(uint32_t rootHash, const KeptStamp& stamp);

// A name in the folder that is a kept scan's: its hash and its time as the name spells it
// (the 19 characters after the hash, which sort as the times do). False for any other name.
bool ParseKeptScanName(const char16_t* name, size_t units, uint32_t* rootHash, std::string* time);

struct KeptScan {
    TrueText name;
    std::string time;    // as ParseKeptScanName gives it
    uint64_t bytes;
    bool ofRoot;         // its first line names the root just kept
};

// The places in scans of those to remove once the newest of a root is kept: of that
// root's, all but the newest KeptScansPerRoot; a scan larger than the limit alone; then,
// oldest first, as many as it takes for the rest to be within KeptScansLimit.
std::vector<size_t> KeptScansToRemove(const std::vector<KeptScan>& scans);
