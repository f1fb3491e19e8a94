#pragma once

// The median of paired timings, the figure the in-turns benchmarks report (0 for none). It
// reorders the values.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ff::bench {

inline double Median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

}  // namespace ff::bench
