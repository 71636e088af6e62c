// Surface points already evaluated in this pass, keyed by the exact bits of
// (r, s).
//
// Every layer sweeps the same grid again, so the same parameter pairs come
// back layer after layer. The formulas depend on nothing but r and s (the
// other letters never change), so a point found here is bit for bit the one
// the formulas would give again. Only evaluations that succeeded are kept.
// The table is allocated once per pass; when it is full, points are simply
// evaluated again.
#pragma once

#include "core/Types.h"

#include <bit>
#include <cstdint>
#include <vector>

class PointCache {
  public:
    explicit PointCache(std::uint32_t capacityPow2 = 1u << 13)
        : mask_(capacityPow2 - 1), limit_(capacityPow2 / 4 * 3), slots_(capacityPow2) {}

    bool Find(double r, double s, TVec3& point) const {
        const std::uint64_t kr = std::bit_cast<std::uint64_t>(r);
        const std::uint64_t ks = std::bit_cast<std::uint64_t>(s);
        for (std::uint32_t i = Hash(kr, ks);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (!slot.used) return false;
            if (slot.r == kr && slot.s == ks) {
                point = slot.point;
                return true;
            }
        }
    }

    void Store(double r, double s, const TVec3& point) {
        if (count_ >= limit_) return;
        const std::uint64_t kr = std::bit_cast<std::uint64_t>(r);
        const std::uint64_t ks = std::bit_cast<std::uint64_t>(s);
        std::uint32_t i = Hash(kr, ks);
        while (slots_[i].used) {
            if (slots_[i].r == kr && slots_[i].s == ks) return;
            i = (i + 1) & mask_;
        }
        slots_[i] = Slot{kr, ks, point, true};
        ++count_;
    }

  private:
    struct Slot {
        std::uint64_t r = 0;
        std::uint64_t s = 0;
        TVec3 point;
        bool used = false;
    };

    std::uint32_t Hash(std::uint64_t r, std::uint64_t s) const {
        std::uint64_t h =
            r * 0x9E3779B97F4A7C15ull ^ (s + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        return static_cast<std::uint32_t>(h) & mask_;
    }

    std::uint32_t mask_;
    std::uint32_t limit_;
    std::uint32_t count_ = 0;
    std::vector<Slot> slots_;
};
