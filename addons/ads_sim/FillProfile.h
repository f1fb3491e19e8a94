#pragma once

#include <optional>
#include <string_view>

namespace ff::ads {

// What the simulated ad networks answer. The player picks one with --ads; tests set it in code.
enum class FillProfile {
    Fill,    // everything loads and shows
    NoFill,  // every load fails with no fill
    Slow,    // everything loads, after seconds
    Flaky,   // a seeded share of loads and shows fail
    Offline  // the device has no network: every request fails as unreachable
};

[[nodiscard]] const char* FillProfileName(FillProfile profile);
// "fill", "nofill", "slow", "flaky", "offline"; nothing for any other text.
[[nodiscard]] std::optional<FillProfile> ParseFillProfile(std::string_view name);

}  // namespace ff::ads
