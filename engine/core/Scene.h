#pragma once

#include <string>
#include <vector>

namespace ff {

class GameObject;

// A loaded scene: its name and build index, and its root objects in order.
class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    [[nodiscard]] const std::vector<GameObject*>& roots() const { return roots_; }
    [[nodiscard]] bool isLoaded() const { return loaded_; }

private:
    friend class World;
    friend class Transform;
    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<GameObject*> roots_;
};

}  // namespace ff
