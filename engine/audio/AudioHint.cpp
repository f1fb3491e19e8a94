/*
 * Suggests the name with the smallest edit distance to a mistyped one, ignoring case.
 */
#include "engine/audio/AudioHint.h"

#include <algorithm>
#include <cctype>

namespace ff {

namespace {

std::size_t Distance(std::string_view a, std::string_view b) {
    // One row stands in for the whole table: row[j] is the distance from the part of `a` read so
    // far to the first j characters of `b`, and `diagonal` saves the value about to be
    // overwritten.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            const std::size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string AudioHint::DidYouMean(std::string_view wrong, const std::vector<std::string>& names) {
    std::string best;
    std::size_t bestDistance = 0;
    for (const std::string& n : names) {
        const std::size_t d = Distance(wrong, n);
        // On a tie the earlier name stays.
        if (best.empty() || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    // Beyond a third of the word it is another word, not a typo.
    const std::size_t limit = std::max<std::size_t>(1, std::max(wrong.size(), best.size()) / 3);
    // For "sqare" and "square" the distance is 1 and the limit 6 / 3 = 2, so it is suggested.
    if (best.empty() || bestDistance > limit) return {};
    return " (did you mean '" + best + "'?)";
}

}  // namespace ff
