// The pixels of a line, row by row: the one stepping rule behind both the
// line rasteriser and the triangle filler's outline, so that a mesh edge
// drawn over a filled triangle falls exactly on the fill's border.
#pragma once

#include "core/Types.h"

#include <cstdint>
#include <utility>

// Calls run(y, from, to) for each row y that the line from P1 to P2 passes,
// with the columns from..to (from <= to) of its pixels in that row. The rows
// come in drawing order; the pixels are those of the all-integer incremental
// algorithm, drawn from the left end to the right end:
//
// - one pixel per value of the major coordinate, the one nearest the ideal
//   line; on a tie, the one whose minor coordinate is nearer the left end's;
// - the same pixels whichever end is given first.
//
// Differences and decision values are 64-bit so that no coordinates can
// overflow them.
template <class Run>
[[gnu::always_inline]] inline void LineRuns(TPixelPoint P1, TPixelPoint P2, Run&& run) {
    if (P2.x < P1.x) std::swap(P1, P2);
    const std::int32_t x1 = P1.x, y1 = P1.y, x2 = P2.x, y2 = P2.y;
    const std::int64_t dx = std::int64_t{x2} - x1;
    const std::int64_t dy = std::int64_t{y2} - y1;

    if (dy == 0) {
        run(y1, x1, x2);
    } else if (dx == 0) {
        const std::int32_t step = dy > 0 ? 1 : -1;
        for (std::int32_t y = y1;; y += step) {
            run(y, x1, x1);
            if (y == y2) break;
        }
    } else if (dy == dx || dy == -dx) {
        const std::int32_t step = dy > 0 ? 1 : -1;
        for (std::int32_t x = x1, y = y1; x <= x2; ++x, y += step)
            run(y, x, x);
    } else if (dy > dx) { // steep, downward
        std::int64_t e = 2 * dx - dy;
        std::int32_t x = x1;
        run(y1, x, x);
        for (std::int32_t y = y1 + 1; y <= y2; ++y) {
            if (e > 0) {
                ++x;
                e += 2 * (dx - dy);
            } else {
                e += 2 * dx;
            }
            run(y, x, x);
        }
    } else if (-dy > dx) { // steep, upward
        // The decision value carries the opposite sign of the downward rule,
        // so x stays while e >= 0: a tie keeps the left end's column here too.
        const std::int64_t a = -dy;
        std::int64_t e = a - 2 * dx;
        std::int32_t x = x1;
        run(y1, x, x);
        for (std::int32_t y = y1 - 1; y >= y2; --y) {
            if (e >= 0) {
                e -= 2 * dx;
            } else {
                ++x;
                e += 2 * (a - dx);
            }
            run(y, x, x);
        }
    } else { // shallow, downward or upward: a run of columns per row
        // Stepping column by column, the row moves at column x1 + k when
        // 2·a·k > dx·(2·m − 1) for the row offset m it moves to; so row m's
        // run starts at k = floor(dx·(2·m − 1) / (2·a)) + 1. The quotients
        // are carried from row to row (adding 2·dx each time), so each row
        // costs a few additions instead of a step per column.
        const std::int32_t step = dy > 0 ? 1 : -1;
        const std::int64_t a = dy > 0 ? dy : -dy;
        const std::int64_t twoA = 2 * a;
        const std::int64_t rowQuotient = 2 * dx / twoA; // 2·dx = rowQuotient·2a + rowRemainder
        const std::int64_t rowRemainder = 2 * dx % twoA;
        std::int64_t quotient = dx / twoA; // of dx·(2·m − 1) by 2·a, for m = 1
        std::int64_t remainder = dx % twoA;
        std::int32_t y = y1;
        std::int32_t from = x1;
        for (std::int64_t m = 1; m <= a; ++m) {
            const auto next = static_cast<std::int32_t>(x1 + quotient + 1);
            run(y, from, next - 1);
            y += step;
            from = next;
            quotient += rowQuotient;
            remainder += rowRemainder;
            if (remainder >= twoA) {
                ++quotient;
                remainder -= twoA;
            }
        }
        run(y, from, x2);
    }
}
