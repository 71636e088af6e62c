// The rows of a picture cut into parts that threads draw at once, each about
// as much work as the others, so that they finish together.
#pragma once

#include <cstddef>
#include <vector>

// Cuts rows first .. first + rowWork.size() - 1 into count parts (at most one
// a row) of about equal work, rowWork[r] being the work of row first + r.
// Returns where each part starts and, last, where the rows end. Every part
// has a row at least; rows without work are shared out as equal rows.
std::vector<int> CutRowsByWork(const std::vector<double>& rowWork, int first, std::size_t count);
