#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ff {

// Suggestions for a mistyped name in error messages (a field, a type, an operation, a word of
// a clip definition). Case is ignored; "close" means a typo or two for the name's length.

// The closest of `names` to `wrong`, or "" when none is close enough to suggest.
[[nodiscard]] std::string NearestName(std::string_view wrong, const std::vector<std::string>& names);
// " (did you mean 'x'?)" or "".
[[nodiscard]] std::string DidYouMean(std::string_view wrong, const std::vector<std::string>& names);

}  // namespace ff
