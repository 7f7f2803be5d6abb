/*
 * Builds Huffman code lengths no longer than a limit and turns them into canonical codes,
 * bit-reversed for the deflate writer. codeLengths merges the two lightest nodes from a min-heap
 * until one root is left, then reads leaf depths from the root down. If any depth is over the
 * limit, it halves all used weights, rounding up, and builds again. canonicalCode gives
 * consecutive codes to the symbols of each length, in symbol order.
 */
#include "huffman_code.h"

#include <algorithm>
#include <functional>
#include <queue>

#include "deflate_tables.h"

namespace png::deflate {

std::vector<std::uint8_t> codeLengths(std::vector<std::uint32_t> frequencies, int limit) {
    const std::size_t n = frequencies.size();
    std::size_t used = static_cast<std::size_t>(std::count_if(frequencies.begin(), frequencies.end(),
                                                              [](std::uint32_t f) { return f > 0; }));
    // Unused symbols from index 0 up get weight 1 until two are used. An empty or one-symbol
    // alphabet therefore still yields a complete code of two 1-bit codes.
    for (std::size_t s = 0; used < 2 && s < n; ++s)
        if (frequencies[s] == 0) frequencies[s] = 1, ++used;

    for (;;) {
        struct Node {
            std::uint64_t weight;
            int left, right;  // -1 for a leaf
        };
        std::vector<Node> nodes;
        std::vector<int> leafOf(n, -1);
        using Entry = std::pair<std::uint64_t, int>;  // weight, node; ties go to the older node
        // std::greater makes this a min-heap. Equal weights fall back to the lower node index,
        // which is the older node.
        std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
        for (std::size_t s = 0; s < n; ++s) {
            if (frequencies[s] == 0) continue;
            leafOf[s] = static_cast<int>(nodes.size());
            nodes.push_back({frequencies[s], -1, -1});
            queue.push({frequencies[s], leafOf[s]});
        }
        while (queue.size() > 1) {
            auto [wa, a] = queue.top();
            queue.pop();
            auto [wb, b] = queue.top();
            queue.pop();
            nodes.push_back({wa + wb, a, b});
            queue.push({wa + wb, static_cast<int>(nodes.size()) - 1});
        }
        // Depths from the root down (children always precede their parent).
        std::vector<int> depth(nodes.size(), 0);
        int deepest = 0;
        // Each parent is appended after its children, so walking backwards from the root sets a
        // node's depth before its children are reached.
        for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
            if (nodes[i].left < 0) {
                deepest = std::max(deepest, depth[i]);
                continue;
            }
            depth[nodes[i].left] = depth[nodes[i].right] = depth[i] + 1;
        }
        // If any leaf is too deep, weights are halved rounding up, which keeps each used weight at
        // least 1 and narrows the ratios (1 and 1000 become 1 and 500). Repeated rounds make the
        // tree shallower until it fits.
        if (deepest <= limit) {
            std::vector<std::uint8_t> lengths(n, 0);
            for (std::size_t s = 0; s < n; ++s)
                if (leafOf[s] >= 0) lengths[s] = static_cast<std::uint8_t>(depth[leafOf[s]]);
            return lengths;
        }
        // Too deep: flatten the distribution and build again.
        for (auto& f : frequencies)
            if (f > 0) f = (f + 1) / 2;
    }
}

Code canonicalCode(std::vector<std::uint8_t> lengths) {
    int count[maxCodeBits + 1] = {};
    for (auto length : lengths)
        if (length) ++count[length];
    int next[maxCodeBits + 1] = {};
    // next[bits] is the first code of that length: the previous first code plus the previous
    // length's count, shifted left. Lengths {2,1,3,3} give first codes 0, 2 and 6, so the symbols
    // get 10, 0, 110 and 111.
    for (int bits = 1, code = 0; bits <= maxCodeBits; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    Code result{std::move(lengths), {}};
    result.reversed.assign(result.lengths.size(), 0);
    for (std::size_t s = 0; s < result.lengths.size(); ++s) {
        int length = result.lengths[s];
        if (!length) continue;
        int code = next[length]++, reversed = 0;
        // Reverses the low `length` bits, so code 110 is stored as 011.
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1) << (length - 1 - i);
        result.reversed[s] = static_cast<std::uint16_t>(reversed);
    }
    return result;
}

}  // namespace png::deflate
