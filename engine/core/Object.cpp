/*
 * The tracker is freed by whichever goes last, the object or its final Ref, so surviving Refs can
 * read a null target.
 */
#include "engine/core/Object.h"

namespace ff {

Object::~Object() {
    if (tracker_ == nullptr) return;
    tracker_->object = nullptr;
    if (tracker_->refs == 0) delete tracker_;
}

LifeTracker* Object::tracker() {
    if (tracker_ == nullptr) tracker_ = new LifeTracker{this, 0};
    return tracker_;
}

std::string Object::DebugName() const {
    return "object";
}

}  // namespace ff
