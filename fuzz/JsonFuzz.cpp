// Bytes -> the loader's parse, checked against a general JSON library's on the same text: a
// text one refuses the other refuses too (the loader also refuses keys written twice, nesting
// past its limit and anything after the value), and an accepted text reads as the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/data/LoadErrors.h"
#include "engine/data/detail/JsonDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ff::detail::JsonDocument::Problem problem;
    const std::optional<ff::detail::JsonDocument> ours = ff::detail::JsonDocument::Parse(text, 128, problem);
    const nlohmann::json theirs = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    using What = ff::detail::JsonDocument::Problem::What;
    if (!ours && problem.what != What::Syntax) return 0;  // the loader's own checks
    // The library stops at a NUL byte as if the text ended there; the loader refuses what
    // follows the value, that byte included.
    if (!ours && !theirs.is_discarded() && problem.at < text.size() && text[problem.at] == '\0') return 0;
    if (ours.has_value() == theirs.is_discarded()) {
        std::fprintf(stderr, "the parses disagree: ours %s, the library's %s\n", ours ? "accepts" : "refuses",
                     theirs.is_discarded() ? "refuses" : "accepts");
        std::abort();
    }
    if (ours && nlohmann::json::parse(ours->root().Dump()) != theirs) {
        std::fprintf(stderr, "the values differ: ours %s, the library's %s\n", ours->root().Dump().c_str(),
                     theirs.dump().c_str());
        std::abort();
    }
    return 0;
}
