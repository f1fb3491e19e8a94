/*
 * Keeps one run-time description per reflected type and answers name lookups, labelling and
 * copying from it. The registry makes a bare entry on a type's first use, and the header's
 * Register fills it in and publishes it by name. Lookups then walk from a class up its base links,
 * so a derived member hides a base one of the same name, while field walks go from the root class
 * down. Labelling and copying are built on that field walk, turning the object into the address
 * each declaring class expects before touching a field.
 */
#include "engine/core/Reflection.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

namespace ff {

// The result points into `values`, so it holds only while that vector is unchanged.
const std::pair<std::string, int>* EnumInfo::Find(std::string_view valueName) const {
    for (const auto& v : values)
        if (v.first == valueName) return &v;
    return nullptr;
}

// When two names share a value, the one listed first is returned.
const char* EnumInfo::NameOf(int value) const {
    for (const auto& v : values)
        if (v.second == value) return v.first.c_str();
    return nullptr;
}

const char* ArgKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None:
            return "none";
        case ArgKind::Bool:
            return "bool";
        case ArgKind::Int:
            return "int";
        case ArgKind::Float:
            return "float";
        case ArgKind::String:
            return "string";
        case ArgKind::Object:
            return "object";
        case ArgKind::Enum:
            return "enum";
    }
    return "?";
}

std::string OpParamTypeName(const OpParam& param) {
    if (param.kind == ArgKind::Object && param.objectType != nullptr) return param.objectType->name();
    if (param.kind == ArgKind::Enum && param.enumInfo != nullptr) return param.enumInfo->name;
    return ArgKindName(param.kind);
}

// Kinds must match exactly, with no conversion: an Int argument does not fit a Float parameter.
bool OperationInfo::Fits(std::span<const OpArg> args) const {
    if (args.size() != params.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i)
        if (args[i].kind != params[i].kind) return false;
    return true;
}

std::string OperationInfo::Signature() const {
    std::string s = "(";
    for (std::size_t i = 0; i < params.size(); ++i)
        s += (i ? ", " : "") + OpParamTypeName(params[i]);
    return s + ")";
}

// Comparing addresses is enough because the registry holds a single TypeInfo per type. A type
// counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base_)
        if (t == &other) return true;
    return false;
}

// `owner` receives the class that declares the field, whose Cast gives the address the field's
// accessor needs. It is left untouched when nothing is found.
const FieldInfo* TypeInfo::FindField(std::string_view name, const TypeInfo** owner) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base_) {
        for (const FieldInfo& f : t->fields_) {
            if (f.name == name) {
                if (owner != nullptr) *owner = t;
                return &f;
            }
        }
    }
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view name) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base_)
        for (const OperationInfo& op : t->operations_)
            if (op.name == name) return &op;
    return nullptr;
}

void TypeInfo::ForEachOperation(const std::function<void(const OperationInfo&)>& fn) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->base_)
        for (const OperationInfo& op : t->operations_)
            fn(op);
}

std::unique_ptr<Component> TypeInfo::Create() const {
    return create_ ? create_() : nullptr;
}

std::unique_ptr<Asset> TypeInfo::CreateAsset() const {
    return createAsset_ ? createAsset_() : nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&, const TypeInfo&)>& fn) const {
    if (base_ != nullptr) base_->ForEachField(fn);
    for (const FieldInfo& f : fields_)
        fn(f, *this);
}

namespace {
// Walks down to the references inside a value. Elements of an array all share the array field's
// label, while references inside a record take the label of the record's own field.
void LabelValue(const FieldType& type, void* value, const char* label) {
    switch (type.kind) {
        case FieldKind::Reference:
            type.setLabel(value, label);
            break;
        case FieldKind::Array:
            for (std::size_t i = 0, n = type.size(value); i < n; ++i)
                LabelValue(*type.element, type.at(value, i), label);
            break;
        case FieldKind::Struct:
            type.target->ForEachField(
                [&](const FieldInfo& f, const TypeInfo&) { LabelValue(*f.type, f.address(value), f.label); });
            break;
        default:
            break;
    }
}
}  // namespace

// The cast goes through `owner`, not this type, because each accessor reads its pointer as the
// class that declared the field.
void TypeInfo::LabelReferences(Object* instance) const {
    ForEachField([&](const FieldInfo& f, const TypeInfo& owner) {
        LabelValue(*f.type, f.address(owner.Cast(instance)), f.label);
    });
}

void TypeInfo::CopyFields(Object* dst, Object* src, const RefRemap& remap) const {
    ForEachField([&](const FieldInfo& f, const TypeInfo& owner) {
        f.type->copy(f.address(owner.Cast(dst)), f.address(owner.Cast(src)), remap);
    });
    // Called once, after the last field, so the object sees the complete set of new values.
    if (dst != nullptr) dst->FieldsWritten();
}

// Records are not Objects, so there is no Cast: the same address serves base and derived fields,
// which relies on the base starting at the record's own address, as Register asserts.
void TypeInfo::CopyStruct(void* dst, const void* src, const RefRemap& remap) const {
    ForEachField([&](const FieldInfo& f, const TypeInfo&) {
        // The accessor only takes the address; it does not write through a const source.
        f.type->copy(f.address(dst), f.address(const_cast<void*>(src)), remap);
    });
}

TypeRegistry& TypeRegistry::Instance() {
    // Built on the first call, so registrars running during static initialisation can use it
    // whatever the order of source files.
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

// The order follows the hash map and is unspecified.
std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> out;
    out.reserve(byName_.size());
    for (const auto& [name, info] : byName_)
        out.push_back(info);
    return out;
}

// A deque does not move its elements when it grows at the end, so pointers handed out earlier stay
// valid, even for short strings stored inside the string object.
const char* TypeRegistry::Intern(std::string s) {
    return interned_.emplace_back(std::move(s)).c_str();
}

// Entries live on the heap, so references to them survive rehashing of the map. Names containing
// '<' are kept whole, since cutting at the last "::" would turn "Box<ff::Text>" into "Text>".
TypeInfo& TypeRegistry::Entry(std::type_index key, const char* fallbackName) {
    auto& slot = byType_[key];
    if (!slot) {
        slot = std::make_unique<TypeInfo>();
        // Unregistered classes (test helpers) still get a readable name for logs.
        int status = 0;
        char* demangled = abi::__cxa_demangle(fallbackName, nullptr, nullptr, &status);
        slot->name_ = status == 0 && demangled != nullptr ? demangled : fallbackName;
        std::free(demangled);  // NOLINT(cppcoreguidelines-no-malloc): allocated by the demangler
        // Keep the class name alone: "ff::(anonymous namespace)::Mover" reads as "Mover".
        if (std::size_t colon = slot->name_.rfind("::");
            colon != std::string::npos && slot->name_.find('<') == std::string::npos)
            slot->name_.erase(0, colon + 2);
        // Defaults until Register replaces them for classes derived from Object: no object counts
        // as an instance, and casting returns the pointer unchanged.
        slot->isInstance_ = [](const Object*) { return false; };
        slot->fromObject_ = [](Object* o) -> void* { return o; };
        if (key == std::type_index(typeid(Object))) {
            // The root of every class: anything is an Object.
            slot->isInstance_ = [](const Object*) { return true; };
            slot->registered_ = true;
            byName_[slot->name_] = slot.get();
        }
    }
    return *slot;
}

// The result is always true so that FF_ENUM can use the call to initialise kEnumListed; the
// address check keeps a repeated call from listing an enum twice.
bool TypeRegistry::ListEnum(const EnumInfo& info) {
    for (const EnumInfo* e : enums_)
        if (e == &info) return true;
    enums_.push_back(&info);
    return true;
}

// Register calls this last, once name and fields are set, so Find does not return a half-filled
// class. A later type with the same name takes over the name.
void TypeRegistry::Publish(TypeInfo& info) {
    info.registered_ = true;
    byName_[info.name_] = &info;
}

namespace detail {
void StartRoutineFromOperation(Object* self, Routine&& routine) {
    // Only a Behaviour can run the routine; for any other object it is not started.
    if (auto* b = dynamic_cast<Behaviour*>(self)) b->StartCoroutine(std::move(routine));
}
}  // namespace detail

}  // namespace ff
