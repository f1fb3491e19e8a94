/*
 * Keeps a current value beside each exposed parameter's default, the two lists matched by index.
 * Prepare checks the parameters and fills the values; the other methods look a name up through
 * Index and change only the values, so ClearFloat can return to the default. An unknown name is
 * logged and answered with false, except in ValueOr.
 */
#include "engine/audio/AudioMixer.h"

#include <cmath>

#include "engine/core/NearName.h"
#include "engine/core/World.h"

namespace ff {

FF_REGISTER(AudioMixer) {
    t.FF_FIELD(parameters);
}

std::string AudioMixer::Prepare() {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const AudioMixerParameter& p = parameters[i];
        if (p.name.empty()) return "exposed parameter " + std::to_string(i) + " has no name";
        if (!std::isfinite(p.value))
            return "exposed parameter '" + p.name + "' has a value that is not a number";
        // Looking only at earlier entries is enough, since each pair is met once.
        for (std::size_t j = 0; j < i; ++j)
            if (parameters[j].name == p.name) return "exposed parameter '" + p.name + "' is listed twice";
    }
    // Reached only when the whole list is valid, so a failed Prepare keeps the old values. A
    // successful one discards whatever SetFloat had stored.
    values_.clear();
    for (const AudioMixerParameter& p : parameters)
        values_.push_back(p.value);
    return {};
}

int AudioMixer::Index(std::string_view name) const {
    // The second bound matters before Prepare has run or after `parameters` has grown: such a name
    // counts as absent instead of indexing past the values.
    for (std::size_t i = 0; i < parameters.size() && i < values_.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> AudioMixer::parameterNames() const {
    std::vector<std::string> names;
    for (const AudioMixerParameter& p : parameters)
        names.push_back(p.name);
    return names;
}

void AudioMixer::ReportUnknown(std::string_view name) const {
    // Without a current world there is no log to write to, so the caller learns of the failure
    // only from the returned false.
    World* world = World::CurrentOrNull();
    if (world == nullptr) return;
    world->log().Error("audio mixer '" + id() + "' has no exposed parameter '" + std::string(name) + "'" +
                       DidYouMean(name, parameterNames()));
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    const int i = Index(name);
    if (i < 0) {
        ReportUnknown(name);
        return false;
    }
    if (!std::isfinite(value)) {
        if (World* world = World::CurrentOrNull())
            world->log().Error("audio mixer '" + id() + "': parameter '" + std::string(name) +
                               "' cannot be set to a value that is not a number; it stays " +
                               std::to_string(values_[static_cast<std::size_t>(i)]));
        return false;
    }
    values_[static_cast<std::size_t>(i)] = value;
    return true;
}

// On failure `value` is left as the caller set it.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const int i = Index(name);
    if (i < 0) {
        ReportUnknown(name);
        return false;
    }
    value = values_[static_cast<std::size_t>(i)];
    return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
    const int i = Index(name);
    if (i < 0) {
        ReportUnknown(name);
        return false;
    }
    values_[static_cast<std::size_t>(i)] = parameters[static_cast<std::size_t>(i)].value;
    return true;
}

// An absent name is an expected case here, so it gives the fallback without logging.
float AudioMixer::ValueOr(std::string_view name, float fallback) const {
    const int i = Index(name);
    return i < 0 ? fallback : values_[static_cast<std::size_t>(i)];
}

}  // namespace ff
