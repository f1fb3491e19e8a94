/*
 * Hashes names and compares a given name with the two hashes a snapshot holds.
 */
#include "engine/anim/AnimatorStateInfo.h"

#include <cstdint>

namespace ff {

int AnimatorStateInfo::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Without the unsigned cast, a negative char would sign-extend and change the upper bits.
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int h = StringToHash(name);
    return h == fullPathHash_ || h == shortNameHash_;
}

}  // namespace ff
