#pragma once

#include <type_traits>

#include "engine/core/Errors.h"
#include "engine/core/Object.h"

namespace ff {

// The one reference type for objects, components and assets. Weak: it tests false once its
// target has been destroyed. Dereferencing an empty Ref throws MissingReference naming the
// Ref's label (the field it lives in), which the loop logs and survives.
//
// The label belongs to the variable, not to the value: assigning to a labelled Ref keeps its
// label, so a field stays named whatever is stored into it.
template <class T>
class Ref {
public:
    Ref() = default;
    explicit Ref(const char* label) : label_(label) {}
    Ref(std::nullptr_t) {}              // NOLINT(google-explicit-constructor)
    Ref(T* target) { Attach(target); }  // NOLINT(google-explicit-constructor)
    Ref(const Ref& other) : label_(other.label_) { Attach(other.get()); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : label_(other.label()) {  // NOLINT(google-explicit-constructor)
        Attach(other.get());
    }
    ~Ref() { Detach(); }

    Ref& operator=(const Ref& other) {
        if (this != &other) Reset(other.get(), other.label_);
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref& operator=(const Ref<U>& other) {
        Reset(other.get(), other.label());
        return *this;
    }
    Ref& operator=(T* target) {
        Reset(target, nullptr);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr, nullptr);
        return *this;
    }

    // The target, or nullptr when empty. Never throws.
    [[nodiscard]] T* get() const {
        return (tracker_ != nullptr && tracker_->object != nullptr) ? ptr_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const { return &Deref(); }
    T& operator*() const { return Deref(); }

    [[nodiscard]] const char* label() const { return label_; }
    void SetLabel(const char* label) { label_ = label; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    T& Deref() const {
        T* p = get();
        if (p == nullptr) throw MissingReference(label_ != nullptr ? label_ : "a reference");
        return *p;
    }
    void Attach(T* target) {
        if (target == nullptr) return;
        ptr_ = target;
        tracker_ = static_cast<Object*>(target)->tracker();
        ++tracker_->refs;
    }
    void Detach() {
        if (tracker_ == nullptr) return;
        if (--tracker_->refs == 0 && tracker_->object == nullptr) delete tracker_;
        tracker_ = nullptr;
        ptr_ = nullptr;
    }
    void Reset(T* target, const char* sourceLabel) {
        T* keep = target;  // attach first: target may be kept alive only through *this
        LifeTracker* old = tracker_;
        tracker_ = nullptr;
        ptr_ = nullptr;
        Attach(keep);
        if (old != nullptr && --old->refs == 0 && old->object == nullptr) delete old;
        if (label_ == nullptr) label_ = sourceLabel;
    }

    T* ptr_ = nullptr;
    LifeTracker* tracker_ = nullptr;
    const char* label_ = nullptr;
};

}  // namespace ff
