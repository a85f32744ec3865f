// Level-2 headers of LHA archives.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct LzhEntry {
    char method[6];                   // "-lh5-", "-lh0-" or "-lhd-" for a directory
    uint32_t packedSize, originalSize;
    uint32_t unixTime;                // last write, seconds since 1970 (UTC)
    uint64_t created, modified, accessed;   // Windows file times (100 ns since 1601)
    uint16_t crc;                     // CRC-16 of the original data
    uint16_t attributes;              // MS-DOS attributes
    std::vector<std::string> dirs;    // directory components, code page 932 bytes
    std::string name;                 // file name; empty for a directory entry
};

// The header bytes for entry. Its length depends only on the names, so a header
// written before the data can be rewritten in place once the sizes are known.
// Empty when the names are too long for the header's 16-bit sizes.
std::vector<uint8_t> BuildLevel2Header(const LzhEntry& entry);

// Seconds since 1970 from a Windows file time, and back.
uint32_t UnixTimeFromFileTime(uint64_t fileTime);
uint64_t FileTimeFromUnixTime(int64_t unixTime);
