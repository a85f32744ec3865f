// The -lh5- compressor: LZ77 over an 8 KiB window, matches of 3 to 256 bytes,
// coded in blocks with static Huffman tables. The data is fed in pieces; the
// compressed bytes go to a sink, which may stop the work by returning false
// (as the archive writer does once compression no longer pays).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

enum {
    Lh5DictSize = 8192,
    Lh5MinMatch = 3,
    Lh5MaxMatch = 256,
    Lh5LiteralCodes = 256 + Lh5MaxMatch - Lh5MinMatch + 1,   // 510
    Lh5PositionCodes = 14,
    Lh5LengthCodes = 19,
    Lh5BufferSize = 65536,
    Lh5HashSize = 1 << 15,
    Lh5BlockTokens = 32768,
};

typedef bool (*Lh5Sink)(void* context, const uint8_t* data, size_t size);

struct Lh5Encoder {
    Lh5Sink sink;
    void* context;
    bool stopped;              // the sink said no: nothing more is done

    // Window: byte at stream position p is window[p - base]; positions are absolute.
    std::vector<uint8_t> window;
    uint32_t base, filled, cursor;  // cursor: next position to parse
    std::vector<uint32_t> head;     // hash of 3 bytes -> last position + 1
    std::vector<uint32_t> prev;     // position & 0xFFFF -> previous position + 1 of that hash

    // Lazy matching: the match found at cursor - 1, waiting to see if cursor does better.
    bool pending;
    uint32_t pendingLength, pendingDistance;

    // Tokens of the block being gathered: code < 256 literal, else length code + offset.
    std::vector<uint16_t> code, offset;
    uint32_t codeFreq[Lh5LiteralCodes];
    uint32_t positionFreq[Lh5PositionCodes];

    // Bit output, most significant bit first.
    uint32_t bits;
    int bitCount;
    std::vector<uint8_t> out;
    uint64_t written;
};

void Lh5Begin(Lh5Encoder& e, Lh5Sink sink, void* context);
// false once the sink has stopped the work.
bool Lh5Feed(Lh5Encoder& e, const uint8_t* data, size_t size);
// Codes what is left and flushes the last bits; false when the sink stopped the work.
bool Lh5Finish(Lh5Encoder& e);

// Convenience for tests and small data: the whole of data compressed.
std::vector<uint8_t> Lh5Compress(const uint8_t* data, size_t size);
