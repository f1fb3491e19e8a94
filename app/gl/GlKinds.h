#pragma once

#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace ff::app {

// What a component is to a pass of the renderer, worked out once per C++ class: a frame walks
// hundreds of components, and a failed dynamic_cast walks the whole class tree by name.
template <class Kind>
class GlKinds {
public:
    // `classify` gives the kind of a component of a class not seen before.
    template <class Classify>
    Kind Of(const Component& component, Classify classify) {
        const std::type_info* type = &typeid(component);
        if (const auto it = kinds_.find(type); it != kinds_.end()) return it->second;
        return kinds_.emplace(type, classify(component)).first->second;
    }

private:
    std::unordered_map<const std::type_info*, Kind> kinds_;
};

}  // namespace ff::app
