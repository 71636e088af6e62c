// Sets of items tied in pairs that are alike or opposite (a sign, a side):
// a union-find that keeps each item's parity relative to the root of its set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class ParitySets {
  public:
    explicit ParitySets(std::size_t n) : parent_(n), parity_(n, 0) {
        for (std::size_t p = 0; p < n; ++p)
            parent_[p] = static_cast<std::uint32_t>(p);
    }
    // The root of p's set, and p's parity relative to it.
    std::pair<std::uint32_t, std::uint8_t> Find(std::uint32_t p) {
        std::uint32_t root = p;
        std::uint8_t parity = 0;
        while (parent_[root] != root) {
            parity ^= parity_[root];
            root = parent_[root];
        }
        for (std::uint8_t rest = parity; parent_[p] != p;) {
            const std::uint32_t next = parent_[p];
            const std::uint8_t own = parity_[p];
            parent_[p] = root;
            parity_[p] = rest;
            rest ^= own;
            p = next;
        }
        return {root, parity};
    }
    // Ties a and b: opposite signs when differ is 1. A tie that contradicts
    // earlier ones (the seam of a one-sided surface seen twice) is left out.
    void Tie(std::uint32_t a, std::uint32_t b, std::uint8_t differ) {
        const auto [rootA, parityA] = Find(a);
        const auto [rootB, parityB] = Find(b);
        if (rootA == rootB) return;
        parent_[rootB] = rootA;
        parity_[rootB] = parityA ^ parityB ^ differ;
    }

  private:
    std::vector<std::uint32_t> parent_;
    std::vector<std::uint8_t> parity_;
};
