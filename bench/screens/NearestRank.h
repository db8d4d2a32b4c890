#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// The nearest-rank percentile of frame times (fraction 0..1); -1 for no values.
inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    const auto rank = std::size_t(std::ceil(fraction * double(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}
