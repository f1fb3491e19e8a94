/*
 * Picks the candidate that needs the fewest single-letter edits to match a mistyped name, and
 * wraps it for an error message.
 */
#include "engine/core/NearName.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace ff {

namespace {

// Levenshtein distance ignoring case, keeping one row of the table: row[j] is the cost of turning
// the first i letters of a into the first j of b. "Updte" to "update" costs 1.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before being overwritten, since the old row[j] is the diagonal for the next
            // column.
            std::size_t up = row[j];
            char ca = static_cast<char>(std::tolower(static_cast<unsigned char>(a[i - 1])));
            char cb = static_cast<char>(std::tolower(static_cast<unsigned char>(b[j - 1])));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (ca == cb ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

}  // namespace

std::string NearestName(std::string_view wrong, const std::vector<std::string>& names) {
    std::string best;
    std::size_t bestDistance = SIZE_MAX;
    for (const std::string& n : names) {
        std::size_t d = EditDistance(wrong, n);
        // Strictly less, so the earlier name wins a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = n;
        }
    }
    // Up to 8 letters allow 2 edits and 12 letters allow 4. With no names the distance stays
    // SIZE_MAX and the result is empty.
    std::size_t limit = std::max<std::size_t>(2, wrong.size() / 3);
    return bestDistance <= limit ? best : std::string();
}

std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& names) {
    std::string near = NearestName(wrong, names);
    return near.empty() ? std::string() : " (did you mean '" + near + "'?)";
}

}  // namespace ff
