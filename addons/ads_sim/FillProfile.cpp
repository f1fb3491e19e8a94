/*
 * Converts fill profiles to and from their text through one shared table, so both directions
 * agree.
 */
#include "addons/ads_sim/FillProfile.h"

#include <array>
#include <utility>

namespace ff::ads {

namespace {

// A new profile needs a row here and a larger array size; without a row its name is "?" and its
// text does not parse.
constexpr std::array<std::pair<FillProfile, const char*>, 5> kNames{{{FillProfile::Fill, "fill"},
                                                                     {FillProfile::NoFill, "nofill"},
                                                                     {FillProfile::Slow, "slow"},
                                                                     {FillProfile::Flaky, "flaky"},
                                                                     {FillProfile::Offline, "offline"}}};

}  // namespace

const char* FillProfileName(FillProfile profile) {
    for (const auto& [p, name] : kNames)
        if (p == profile) return name;
    return "?";
}

std::optional<FillProfile> ParseFillProfile(std::string_view name) {
    // The match is exact, case included: "slow" parses, "Slow" and empty text do not.
    for (const auto& [p, n] : kNames)
        if (name == n) return p;
    return std::nullopt;
}

}  // namespace ff::ads
