#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixerParameter.h"
#include "engine/core/Asset.h"

namespace ff {

// A mixer with named float parameters that game code sets (slider values, say) and that its
// groups read as their volume. The values are the world's: they last until the world ends,
// through scene loads.
class AudioMixer : public Asset {
    FF_CLASS(AudioMixer, Asset)
public:
    std::vector<AudioMixerParameter> parameters;

    std::string Prepare() override;

    // False (and logged, with the nearest name) for a name that is not exposed; a value that
    // is not a number is refused the same way.
    bool SetFloat(std::string_view name, float value);
    bool GetFloat(std::string_view name, float& value) const;
    // Back to the starting value.
    bool ClearFloat(std::string_view name);

    // The current value, for the groups: no log, `fallback` when absent.
    [[nodiscard]] float ValueOr(std::string_view name, float fallback) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const { return Index(name) >= 0; }
    [[nodiscard]] std::vector<std::string> parameterNames() const;

private:
    [[nodiscard]] int Index(std::string_view name) const;
    void ReportUnknown(std::string_view name) const;

    std::vector<float> values_;  // by index of `parameters`
};

}  // namespace ff
