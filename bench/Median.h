#pragma once

// For the benchmarks that time two sides in turns: the median of paired timings, the figure
// they report (0 for none; it reorders the values), and which side goes first.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ff::bench {

inline double Median(std::vector<double>& v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Which side of a pair goes first, alternating from one pair to the next. A benchmark's own
// iteration count cannot serve: it does not move while its loop runs.
class Turns {
public:
    bool FirstGoesFirst() { return pairs_++ % 2 == 0; }

private:
    long pairs_ = 0;
};

}  // namespace ff::bench
