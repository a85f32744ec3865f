#include "unlha32/lzh_header.h"

#include <cstring>

#include "unlha32/crc16.h"

namespace {

const uint64_t FileTimeAt1970 = 116444736000000000ull;

void Put16(std::vector<uint8_t>& h, size_t at, unsigned v) {
    h[at] = static_cast<uint8_t>(v);
    h[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Append16(std::vector<uint8_t>& h, unsigned v) {
    h.push_back(static_cast<uint8_t>(v));
    h.push_back(static_cast<uint8_t>(v >> 8));
}

void Append32(std::vector<uint8_t>& h, uint32_t v) {
    for (int i = 0; i < 4; i++) h.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Append64(std::vector<uint8_t>& h, uint64_t v) {
    for (int i = 0; i < 8; i++) h.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One extended header: its type and data, then (filled in later) the next one's size.
void AppendExtended(std::vector<uint8_t>& h, uint8_t type, const std::vector<uint8_t>& data) {
    // The size field before this header (the previous one's tail) gets this header's size.
    Put16(h, h.size() - 2, static_cast<unsigned>(1 + data.size() + 2));
    h.push_back(type);
    h.insert(h.end(), data.begin(), data.end());
    Append16(h, 0);
}

}  // namespace

std::vector<uint8_t> BuildLevel2Header(const LzhEntry& e) {
    std::vector<uint8_t> h;
    Append16(h, 0);                       // whole header size, set below
    h.insert(h.end(), e.method, e.method + 5);
    Append32(h, e.packedSize);
    Append32(h, e.originalSize);
    Append32(h, e.unixTime);
    h.push_back(0x20);
    h.push_back(2);                       // header level
    Append16(h, e.crc);
    h.push_back('w');                     // Windows: DOS attributes and Windows file times
    Append16(h, 0);                       // first extended header size

    AppendExtended(h, 0x00, {0, 0});      // header CRC, set below
    size_t crcAt = h.size() - 4;
    if (!e.name.empty()) AppendExtended(h, 0x01, std::vector<uint8_t>(e.name.begin(), e.name.end()));
    if (!e.dirs.empty()) {
        std::vector<uint8_t> path;
        for (const std::string& d : e.dirs) {
            path.insert(path.end(), d.begin(), d.end());
            path.push_back(0xFF);
        }
        AppendExtended(h, 0x02, path);
    }
    AppendExtended(h, 0x40, {static_cast<uint8_t>(e.attributes), static_cast<uint8_t>(e.attributes >> 8)});
    std::vector<uint8_t> times;
    Append64(times, e.created);
    Append64(times, e.modified);
    Append64(times, e.accessed);
    AppendExtended(h, 0x41, times);

    // A header size with a zero low byte would read as the end of the archive.
    if ((h.size() & 0xFF) == 0) h.push_back(0);
    // Every size in the header is 16-bit.
    if (h.size() > 0xFFFF) return {};
    Put16(h, 0, static_cast<unsigned>(h.size()));
    Put16(h, crcAt, UpdateCrc16(0, h.data(), h.size()));
    return h;
}

uint32_t UnixTimeFromFileTime(uint64_t fileTime) {
    if (fileTime <= FileTimeAt1970) return 0;
    uint64_t s = (fileTime - FileTimeAt1970) / 10000000u;
    return s > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(s);
}

uint64_t FileTimeFromUnixTime(int64_t unixTime) {
    if (unixTime < 0) unixTime = 0;
    return FileTimeAt1970 + static_cast<uint64_t>(unixTime) * 10000000u;
}
