// Rows cut into parts of about equal work for the threads of the exact view.
#include "view/PartRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct Case {
    std::string what;
    std::vector<double> work;
    int first;
    std::size_t count;
    std::vector<int> starts;
};

TEST(PartRows, CutsTheRowsIntoPartsOfEqualWork) {
    const std::vector<Case> cases = {
        {"even work, even rows", {1, 1, 1, 1, 1, 1, 1, 1}, 0, 4, {0, 2, 4, 6, 8}},
        {"a band lower down keeps its rows", {1, 1, 1, 1}, 10, 2, {10, 12, 14}},
        {"the work at the bottom", {0, 0, 0, 0, 0, 0, 1, 1}, 0, 2, {0, 7, 8}},
        {"the work at the top", {5, 5, 1, 1, 1, 1, 1, 1}, 0, 2, {0, 2, 8}},
        {"a heavy row in the middle", {1, 1, 1, 10, 1, 1, 1}, 0, 2, {0, 3, 7}},
        {"all of it in one row: that row alone", {0, 0, 9, 0, 0}, 0, 3, {0, 2, 3, 5}},
        {"no work: equal rows", {0, 0, 0, 0, 0, 0}, 0, 3, {0, 2, 4, 6}},
        {"more parts than rows: one a row", {1, 2, 3}, 4, 8, {4, 5, 6, 7}},
        {"one part", {3, 1, 2}, 0, 1, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CutRowsByWork(c.work, c.first, c.count), c.starts);
    }
}

// However uneven the work, every part has a row, the parts follow each
// other, and none has much more than its share plus the row that crosses it.
TEST(PartRows, PartsCoverTheRowsAndShareTheWork) {
    std::vector<double> work(200);
    for (std::size_t r = 0; r < work.size(); ++r)
        work[r] = static_cast<double>((r * 37) % 11) * (r > 120 ? 4.0 : 1.0);
    double total = 0, heaviest = 0;
    for (const double w : work) {
        total += w;
        heaviest = std::max(heaviest, w);
    }
    for (const std::size_t count : {2u, 3u, 4u, 8u}) {
        const std::vector<int> starts = CutRowsByWork(work, 7, count);
        ASSERT_EQ(starts.size(), count + 1);
        EXPECT_EQ(starts.front(), 7);
        EXPECT_EQ(starts.back(), 207);
        for (std::size_t k = 0; k < count; ++k) {
            ASSERT_LT(starts[k], starts[k + 1]) << count;
            double part = 0;
            for (int r = starts[k]; r < starts[k + 1]; ++r)
                part += work[static_cast<std::size_t>(r - 7)];
            EXPECT_LE(part, total / static_cast<double>(count) + heaviest) << count << " " << k;
        }
    }
}

} // namespace
