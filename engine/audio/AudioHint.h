#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ff {

// The "did you mean" part of the audio module's messages: the closest of the names, when
// close enough to be a likely typo.
class AudioHint {
public:
    // " (did you mean 'square'?)" or "".
    [[nodiscard]] static std::string DidYouMean(std::string_view wrong,
                                                const std::vector<std::string>& names);
};

}  // namespace ff
