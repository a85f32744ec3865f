/*
 * Turns symbol frequencies into code lengths, and lengths into canonical codes that a decoder can
 * rebuild from the lengths alone. MakeCodeLengths gathers the used symbols and has TreeDepths
 * build a tree over them, again with flatter frequencies while it is too deep. MakeCodes then
 * numbers the codes without needing the tree.
 */
#include "unlha32/huffman.h"

#include <algorithm>
#include <vector>

namespace {

// Plain Huffman lengths, unlimited depth; used[] holds the symbols with a frequency.
int TreeDepths(const std::vector<uint32_t>& freq, const std::vector<int>& used, std::vector<int>& depth) {
    // Nodes: leaves 0..m-1, inner nodes after; two sorted queues give O(m log m).
    size_t m = used.size();
    std::vector<uint64_t> weight(2 * m);
    std::vector<int> parent(2 * m, -1);
    std::vector<int> leaves(m);
    for (size_t i = 0; i < m; i++) leaves[i] = static_cast<int>(i), weight[i] = freq[used[i]];
    std::stable_sort(leaves.begin(), leaves.end(), [&](int a, int b) { return weight[a] < weight[b]; });
    size_t nextLeaf = 0, nextInner = m, innerEnd = m;
    auto take = [&]() {
        // Inner nodes are created in rising weight, so the lighter of the two queue heads is the
        // lightest node left. On a tie the leaf goes first, which keeps the tree shallower.
        if (nextLeaf < m && (nextInner >= innerEnd || weight[leaves[nextLeaf]] <= weight[nextInner]))
            return leaves[nextLeaf++];
        return static_cast<int>(nextInner++);
    };
    for (size_t k = 0; k + 1 < m; k++) {
        int a = take(), b = take();
        weight[innerEnd] = weight[a] + weight[b];
        parent[a] = parent[b] = static_cast<int>(innerEnd);
        innerEnd++;
    }
    depth.assign(innerEnd, 0);
    int deepest = 0;
    // A parent has a higher index than its children, so going down from the root (the last node,
    // depth 0) finds each parent's depth ready.
    for (size_t i = innerEnd - 1; i-- > 0;) {
        depth[i] = depth[parent[i]] + 1;
        if (i < m) deepest = std::max(deepest, depth[i]);
    }
    return deepest;
}

}  // namespace

int MakeCodeLengths(const uint32_t* freq, int n, uint8_t* length, int* only) {
    std::vector<int> used;
    for (int i = 0; i < n; i++) {
        length[i] = 0;
        if (freq[i]) used.push_back(i);
    }
    *only = used.empty() ? 0 : used[0];
    if (used.size() < 2) return static_cast<int>(used.size());
    // The flattening works on a copy; (f + 1) / 2 turns 5 into 3 but leaves 1 at 1, so no used
    // symbol drops out.
    std::vector<uint32_t> f(freq, freq + n);
    std::vector<int> depth;
    // Too deep a tree: flatten the frequencies until it fits; rare and cheap.
    while (TreeDepths(f, used, depth) > MaxCodeLength)
        for (int s : used) f[s] = (f[s] + 1) / 2;
    for (size_t i = 0; i < used.size(); i++) length[used[i]] = static_cast<uint8_t>(depth[i]);
    return static_cast<int>(used.size());
}

void MakeCodes(const uint8_t* length, int n, uint16_t* code) {
    unsigned count[MaxCodeLength + 2] = {};
    for (int i = 0; i < n; i++) count[length[i]]++;
    count[0] = 0;
    unsigned start[MaxCodeLength + 2] = {};
    // The first code of each length follows the last shorter one, shifted: lengths 1, 2, 2 give
    // start[1] = 0 and start[2] = 2, so the codes are 0, 10, 11.
    for (int len = 1; len <= MaxCodeLength; len++) start[len + 1] = (start[len] + count[len]) << 1;
    for (int i = 0; i < n; i++) code[i] = length[i] ? static_cast<uint16_t>(start[length[i]]++) : 0;
}
