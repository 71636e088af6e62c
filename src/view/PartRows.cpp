#include "view/PartRows.h"

#include <algorithm>

std::vector<int> CutRowsByWork(const std::vector<double>& rowWork, int first, std::size_t count) {
    const int rows = static_cast<int>(rowWork.size());
    const int parts = static_cast<int>(std::clamp<std::size_t>(count, 1, std::max(rows, 1)));
    double total = 0.0;
    for (const double work : rowWork)
        total += work;
    std::vector<int> starts(static_cast<std::size_t>(parts) + 1, first + rows);
    starts[0] = first;
    double done = 0.0;
    int row = 0;
    for (int k = 1; k < parts; ++k) {
        int cut = 0;
        if (total > 0) {
            // The first row whose work brings the parts so far to their share.
            const double share = total * k / parts;
            while (row < rows && done + rowWork[static_cast<std::size_t>(row)] <= share)
                done += rowWork[static_cast<std::size_t>(row++)];
            // The row that crosses the share goes to the side nearer to it.
            cut = row;
            if (row < rows && share - done > done + rowWork[static_cast<std::size_t>(row)] - share)
                cut = row + 1;
        } else {
            cut = static_cast<int>(static_cast<long long>(rows) * k / parts);
        }
        // A row at least for this part and for every part after it.
        cut = std::clamp(cut, starts[static_cast<std::size_t>(k) - 1] - first + 1,
                         rows - (parts - k));
        starts[static_cast<std::size_t>(k)] = first + cut;
    }
    return starts;
}
