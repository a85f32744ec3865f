/*
 * Compresses a byte stream into -lh5- blocks by lazy LZ77 matching and Huffman tables made for
 * each block. After Lh5Begin, Lh5Feed copies input into the window; when that is full, Parse turns
 * it into tokens and Slide drops what matches can no longer reach. Tokens gather with their
 * frequencies until WriteBlock codes them through PutBits, which passes bytes to the sink in
 * chunks. Lh5Finish parses the rest and must come last. A refusal by the sink sets stopped, which
 * ends feeding and parsing.
 */
#include "unlha32/lh5_encoder.h"

#include <cstring>

#include "unlha32/huffman.h"

namespace {

// Parsing effort, about that of gzip -6.
const unsigned GoodLength = 8, LazyLength = 16, NiceLength = 128, MaxChain = 128;
// 260 bytes: a match at the cursor can then reach full length, and every position it covers still
// has the three bytes Insert needs.
const unsigned LookAhead = Lh5MaxMatch + Lh5MinMatch + 1;

// The mask cuts the sum to 15 bits, so different triples can share a slot; LongestMatch therefore
// compares the bytes themselves.
uint32_t HashAt(const uint8_t* p) {
    return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & (Lh5HashSize - 1);
}

void FlushOut(Lh5Encoder& e) {
    if (e.out.empty() || e.stopped) return;
    // A refused chunk is still counted in written and cleared; later calls return at the top.
    if (!e.sink(e.context, e.out.data(), e.out.size())) e.stopped = true;
    e.written += e.out.size();
    e.out.clear();
}

void PutBits(Lh5Encoder& e, int n, unsigned value) {
    if (n == 0) return;
    // Fewer than 8 bits are left over between calls, so even a 16-bit code fits the 32-bit store.
    // The mask lets callers pass a value with higher bits set.
    e.bits = (e.bits << n) | (value & ((1u << n) - 1));
    e.bitCount += n;
    while (e.bitCount >= 8) {
        e.bitCount -= 8;
        e.out.push_back(static_cast<uint8_t>(e.bits >> e.bitCount));
    }
    if (e.out.size() >= 65536) FlushOut(e);
}

// A length table of the position or length-code kind: count, then 3-bit lengths
// with a unary tail for 7 and up; after index `special`, a 2-bit run of zeros.
void WriteShortLengths(Lh5Encoder& e, const uint8_t* length, int n, int countBits, int special) {
    while (n > 0 && length[n - 1] == 0) n--;
    PutBits(e, countBits, n);
    int i = 0;
    while (i < n) {
        int k = length[i++];
        // Lengths up to 6 take three bits; 7 is written as 1110 and 8 as 11110, one more 1 for
        // each step.
        if (k <= 6) PutBits(e, 3, k);
        else PutBits(e, k - 3, (1u << (k - 3)) - 2);
        // With special = 3, once indexes 0 to 2 are written, zeros at 3 to 5 are skipped and their
        // number (0 to 3) is stored. With -1 this never applies, as i is at least 1 here.
        if (i == special) {
            while (i < 6 && i < n && length[i] == 0) i++;
            PutBits(e, 2, (i - special) & 3);
        }
    }
}

// Either a single code (count 0 then the symbol) or the lengths.
void WriteTable(Lh5Encoder& e, const uint8_t* length, int n, int used, int only, int countBits,
                int special) {
    if (used < 2) {
        PutBits(e, countBits, 0);
        PutBits(e, countBits, only);
    } else {
        WriteShortLengths(e, length, n, countBits, special);
    }
}

int LastUsed(const uint8_t* length, int n) {
    while (n > 0 && length[n - 1] == 0) n--;
    return n;
}

// Literal/length-code lengths, run-length coded through the 19-symbol length codes.
template <typename Emit>
void WalkCodeLengths(const uint8_t* length, int n, Emit emit) {
    int i = 0;
    while (i < n) {
        if (length[i] != 0) {
            // Symbols 0 to 2 stand for zero runs, so a real length is shifted by 2; the longest,
            // 16, becomes 18, the last of the 19 symbols.
            emit(length[i] + 2, 0, 0);
            i++;
            continue;
        }
        int run = 1;
        while (i + run < n && length[i + run] == 0) run++;
        i += run;
        // Four extra bits cover runs of 3 to 18 and nine bits start at 20, so a run of 19 goes out
        // as a single zero and a run of 18.
        if (run <= 2) {
            for (int k = 0; k < run; k++) emit(0, 0, 0);
        } else if (run <= 18) {
            emit(1, 4, run - 3);
        } else if (run == 19) {
            emit(0, 0, 0);
            emit(1, 4, 15);
        } else {
            emit(2, 9, run - 20);
        }
    }
}

// The number of significant bits: offset 0 gives 0, 5 gives 3, and the largest, 8191, gives 13,
// the last of the 14 codes.
int PositionCode(unsigned offset) {
    int c = 0;
    while (offset) c++, offset >>= 1;
    return c;
}

void WriteBlock(Lh5Encoder& e) {
    size_t count = e.code.size();
    if (count == 0) return;
    uint8_t cLen[Lh5LiteralCodes], pLen[Lh5PositionCodes], tLen[Lh5LengthCodes];
    uint16_t cCode[Lh5LiteralCodes], pCode[Lh5PositionCodes], tCode[Lh5LengthCodes];
    int cOnly, pOnly, tOnly;
    int cUsed = MakeCodeLengths(e.codeFreq, Lh5LiteralCodes, cLen, &cOnly);
    int pUsed = MakeCodeLengths(e.positionFreq, Lh5PositionCodes, pLen, &pOnly);
    MakeCodes(cLen, Lh5LiteralCodes, cCode);
    MakeCodes(pLen, Lh5PositionCodes, pCode);

    PutBits(e, 16, static_cast<unsigned>(count));
    // With a single distinct code the symbol itself is stored after empty tables. Its length is 0,
    // so the tokens below add no bits for it.
    if (cUsed < 2) {
        PutBits(e, 5, 0);
        PutBits(e, 5, 0);
        PutBits(e, 9, 0);
        PutBits(e, 9, cOnly);
    } else {
        int n = LastUsed(cLen, Lh5LiteralCodes);
        uint32_t tFreq[Lh5LengthCodes] = {};
        // The same walk runs twice, first to count the symbols and then to write them; both must
        // use the same n, or a symbol could be written that has no code.
        WalkCodeLengths(cLen, n, [&](int sym, int, unsigned) { tFreq[sym]++; });
        int tUsed = MakeCodeLengths(tFreq, Lh5LengthCodes, tLen, &tOnly);
        MakeCodes(tLen, Lh5LengthCodes, tCode);
        WriteTable(e, tLen, Lh5LengthCodes, tUsed, tOnly, 5, 3);
        PutBits(e, 9, n);
        WalkCodeLengths(cLen, n, [&](int sym, int extraBits, unsigned extra) {
            PutBits(e, tLen[sym], tCode[sym]);
            PutBits(e, extraBits, extra);
        });
    }
    WriteTable(e, pLen, Lh5PositionCodes, pUsed, pOnly, 4, -1);

    for (size_t i = 0; i < count; i++) {
        unsigned c = e.code[i];
        PutBits(e, cLen[c], cCode[c]);
        if (c >= 256) {
            unsigned o = e.offset[i];
            int p = PositionCode(o);
            PutBits(e, pLen[p], pCode[p]);
            // The code already implies the top bit, so only the lower ones follow: offset 5 (101)
            // is code 3 and then 01.
            if (p > 1) PutBits(e, p - 1, o);
        }
    }
    e.code.clear();
    e.offset.clear();
    std::memset(e.codeFreq, 0, sizeof e.codeFreq);
    std::memset(e.positionFreq, 0, sizeof e.positionFreq);
}

void AddToken(Lh5Encoder& e, unsigned c, unsigned o) {
    e.code.push_back(static_cast<uint16_t>(c));
    // Literals store an offset of 0 too, so that code and offset keep the same index.
    e.offset.push_back(static_cast<uint16_t>(o));
    e.codeFreq[c]++;
    if (c >= 256) e.positionFreq[PositionCode(o)]++;
    if (e.code.size() >= Lh5BlockTokens) WriteBlock(e);
}

void Literal(Lh5Encoder& e, uint32_t pos) { AddToken(e, e.window[pos - e.base], 0); }

void Match(Lh5Encoder& e, uint32_t length, uint32_t distance) {
    // Length 3 becomes code 256 and length 256 becomes 509; distance 1 is stored as offset 0.
    AddToken(e, 256 + length - Lh5MinMatch, distance - 1);
}

void Insert(Lh5Encoder& e, uint32_t pos) {
    if (e.filled - pos < 3) return;
    uint32_t h = HashAt(&e.window[pos - e.base]);
    e.prev[pos & 0xFFFF] = e.head[h];
    // Positions are stored plus one so that 0 can mark the end of a chain.
    e.head[h] = pos + 1;
}

// Longest earlier match for the bytes at pos, not longer than the data left.
uint32_t LongestMatch(const Lh5Encoder& e, uint32_t pos, uint32_t atLeast, uint32_t* distance) {
    // Relies on Parse having called Insert for pos, since the search starts from prev. Returns 0
    // unless a match longer than atLeast is found, and sets *distance only then.
    uint32_t limit = e.filled - pos;
    if (limit > Lh5MaxMatch) limit = Lh5MaxMatch;
    if (limit < Lh5MinMatch || atLeast >= limit) return 0;
    unsigned chain = atLeast >= GoodLength ? MaxChain / 4 : MaxChain;
    const uint8_t* cur = &e.window[pos - e.base];
    uint32_t best = atLeast;
    uint32_t link = e.prev[pos & 0xFFFF];   // pos was just inserted; start with its predecessor
    while (link != 0 && chain-- > 0) {
        uint32_t cand = link - 1;
        // Each link leads further back, so the first candidate out of reach ends the search.
        if (pos - cand > Lh5DictSize) break;
        const uint8_t* c = &e.window[cand - e.base];
        // A candidate can only beat best if it also agrees at index best, so this one byte rejects
        // most of them before the full comparison. best stays below limit, which keeps the index
        // within the data.
        if (c[best] == cur[best] && c[0] == cur[0] && c[1] == cur[1]) {
            uint32_t len = 2;
            while (len < limit && c[len] == cur[len]) len++;
            if (len > best) {
                best = len;
                *distance = pos - cand;
                if (len >= limit || len >= NiceLength) break;
            }
        }
        link = e.prev[cand & 0xFFFF];
    }
    return best > atLeast ? best : 0;
}

// Parses up to the point where a full-length match may still need unread data.
void Parse(Lh5Encoder& e, bool final) {
    while (!e.stopped) {
        uint32_t left = e.filled - e.cursor;
        if (left == 0 || (!final && left < LookAhead)) break;
        uint32_t pos = e.cursor;
        Insert(e, pos);
        uint32_t length = 0, distance = 0;
        // A pending match of 16 or more is taken without a search: length stays 0 and the next
        // branch emits it.
        if (!e.pending || e.pendingLength < LazyLength)
            length = LongestMatch(e, pos, e.pending && e.pendingLength >= Lh5MinMatch ? e.pendingLength : Lh5MinMatch - 1,
                                  &distance);
        if (e.pending && e.pendingLength >= Lh5MinMatch && length == 0) {
            // The match at pos - 1 stands; its remaining positions go into the hash.
            Match(e, e.pendingLength, e.pendingDistance);
            // Positions pos - 1 and pos are hashed already. For a match of 5 found at 99, pos is
            // 100, end is 104, and 101 to 103 are inserted.
            uint32_t end = pos - 1 + e.pendingLength;
            for (uint32_t p = pos + 1; p < end; p++) Insert(e, p);
            e.cursor = end;
            e.pending = false;
            continue;
        }
        // The byte before goes out as a literal, either because it had no match or because the one
        // at pos is longer. The new position then waits in turn, with pendingLength 0 if nothing
        // was found.
        if (e.pending) Literal(e, pos - 1);
        e.pending = true;
        e.pendingLength = length;
        e.pendingDistance = distance;
        e.cursor = pos + 1;
    }
}

// Keeps the last window's worth before the cursor and makes room after it.
void Slide(Lh5Encoder& e) {
    uint32_t keep = e.cursor - e.base;
    // 8193 bytes are enough for the farthest match distance and for the pending byte at cursor -
    // 1, which Literal may still read. Positions are absolute, so head and prev stay valid and
    // only base moves.
    if (keep > Lh5DictSize + 1) keep = Lh5DictSize + 1;
    uint32_t newBase = e.cursor - keep;
    std::memmove(e.window.data(), &e.window[newBase - e.base], e.filled - newBase);
    e.base = newBase;
}

}  // namespace

void Lh5Begin(Lh5Encoder& e, Lh5Sink sink, void* context) {
    e.sink = sink;
    e.context = context;
    e.stopped = false;
    e.window.assign(Lh5BufferSize + Lh5MaxMatch, 0);
    e.base = e.filled = e.cursor = 0;
    e.head.assign(Lh5HashSize, 0);
    e.prev.assign(65536, 0);
    e.pending = false;
    e.pendingLength = e.pendingDistance = 0;
    e.code.clear();
    e.offset.clear();
    e.code.reserve(Lh5BlockTokens);
    e.offset.reserve(Lh5BlockTokens);
    std::memset(e.codeFreq, 0, sizeof e.codeFreq);
    std::memset(e.positionFreq, 0, sizeof e.positionFreq);
    e.bits = 0;
    e.bitCount = 0;
    e.out.clear();
    e.written = 0;
}

bool Lh5Feed(Lh5Encoder& e, const uint8_t* data, size_t size) {
    while (size > 0 && !e.stopped) {
        uint32_t room = Lh5BufferSize - (e.filled - e.base);
        // Parsing waits until the buffer is full and more data is at hand, so a small input is
        // only copied here and a refusal by the sink may first show in Lh5Finish.
        if (room == 0) {
            Parse(e, false);
            Slide(e);
            continue;
        }
        uint32_t n = size < room ? static_cast<uint32_t>(size) : room;
        std::memcpy(&e.window[e.filled - e.base], data, n);
        e.filled += n;
        data += n;
        size -= n;
    }
    return !e.stopped;
}

bool Lh5Finish(Lh5Encoder& e) {
    Parse(e, true);
    // Only a lone byte can be pending here: a match at cursor - 1 would cover at least two more
    // bytes, and Parse would have gone on to settle it.
    if (e.pending && !e.stopped) {
        // The last position had no match worth taking.
        Literal(e, e.cursor - 1);
        e.pending = false;
    }
    if (e.stopped) return false;
    WriteBlock(e);
    // Fills the last byte with zero bits; PutBits emits whole bytes only, so this must precede the
    // flush.
    if (e.bitCount > 0) PutBits(e, 8 - e.bitCount, 0);
    FlushOut(e);
    return !e.stopped;
}

std::vector<uint8_t> Lh5Compress(const uint8_t* data, size_t size) {
    std::vector<uint8_t> result;
    Lh5Encoder* e = new Lh5Encoder;
    Lh5Begin(*e, [](void* ctx, const uint8_t* p, size_t n) {
        static_cast<std::vector<uint8_t>*>(ctx)->insert(static_cast<std::vector<uint8_t>*>(ctx)->end(), p, p + n);
        return true;
    }, &result);
    // The sink above always accepts, so neither result needs checking.
    Lh5Feed(*e, data, size);
    Lh5Finish(*e);
    delete e;
    return result;
}
