/*
 * Checks the two steps that turn symbol counts into prefix codes: MakeCodeLengths picks the bit
 * lengths, then MakeCodes numbers them. The lengths must be ready first, since the second step
 * takes no counts.
 */
#include <gtest/gtest.h>

#include <vector>

#include "unlha32/huffman.h"

namespace {

// Lengths must form a complete prefix code no deeper than 16 bits, however skewed the counts.
TEST(Huffman, CompleteCodesOfAtMostSixteenBits) {
    std::vector<std::vector<uint32_t>> cases;
    std::vector<uint32_t> fib(30);
    fib[0] = fib[1] = 1;
    for (size_t i = 2; i < fib.size(); i++) fib[i] = fib[i - 1] + fib[i - 2];
    cases.push_back(fib);                           // would want depth 29 unlimited
    cases.push_back({5, 5});
    cases.push_back({1, 0, 0, 1000000, 0, 1});
    std::vector<uint32_t> flat(510, 3);
    cases.push_back(flat);
    for (const std::vector<uint32_t>& freq : cases) {
        int n = static_cast<int>(freq.size());
        std::vector<uint8_t> len(n);
        std::vector<uint16_t> code(n);
        int only;
        int used = MakeCodeLengths(freq.data(), n, len.data(), &only);
        MakeCodes(len.data(), n, code.data());
        double kraft = 0;
        for (int i = 0; i < n; i++) {
            EXPECT_EQ(freq[i] != 0, len[i] != 0) << i;
            EXPECT_LE(len[i], 16);
            // A code of length L uses up 1/2^L of the code space. Counts {5, 5} give lengths 1 and
            // 1, so 0.5 + 0.5 = 1, a complete code.
            if (len[i]) kraft += 1.0 / (1 << len[i]);
        }
        EXPECT_GE(used, 2);
        EXPECT_DOUBLE_EQ(1.0, kraft);
        // No code is a prefix of another.
        for (int a = 0; a < n; a++)
            for (int b = 0; b < n; b++)
                if (a != b && len[a] && len[b] && len[a] <= len[b]) {
                    // Shifting keeps the first len[a] bits of b's code: 101 against a one-bit code
                    // is compared as 1.
                    EXPECT_NE(code[a], code[b] >> (len[b] - len[a])) << a << " " << b;
                }
    }
}

TEST(Huffman, OneOrNoSymbolGivesTheSingleCodeForm) {
    uint32_t one[5] = {0, 0, 7, 0, 0}, none[5] = {};
    uint8_t len[5];
    int only;
    EXPECT_EQ(1, MakeCodeLengths(one, 5, len, &only));
    // The index of the lone symbol, not its count of 7; its length stays 0.
    EXPECT_EQ(2, only);
    for (uint8_t l : len) EXPECT_EQ(0, l);
    EXPECT_EQ(0, MakeCodeLengths(none, 5, len, &only));
}

}  // namespace
