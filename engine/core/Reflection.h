#pragma once

// Reflection of the public fields and operations of components, assets and plain records.
// Each class declares itself once, next to its definition:
//
//   class Mover : public Behaviour {
//       FF_CLASS(Mover, Behaviour)
//   public:
//       float speed = 1;
//       Ref<Transform> target;
//       void Jump();
//   };
//   // Mover.cpp
//   FF_REGISTER(Mover) { t.FF_FIELD(speed).FF_FIELD(target).FF_OP(Jump); }
//
// The member gives the name scenes use. Where that name is not the member's (not a valid or
// wanted C++ identifier), FF_FIELD_AS("name", member) and FF_OP_AS("name", member) give it;
// FF_OP_SIG(member, signature) picks one of several overloads. Fields keep declared order.
// The scene loader sets fields by name through this table; button bindings, animation events
// and timed calls by name find operations through it; copies of objects are made with it.

#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Hooks.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace ff {

class Asset;
class Component;
class TypeInfo;
class Routine;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Enum,
    Reference,
    Array,
    Struct
};

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    [[nodiscard]] const std::pair<std::string, int>* Find(std::string_view valueName) const;
    [[nodiscard]] const char* NameOf(int value) const;  // nullptr when not a named value
};

// Maps an object referenced by the original to the one the copy must refer to.
using RefRemap = std::function<Object*(Object*)>;

// A field's value type, with the operations the loader and the copier need on it.
struct FieldType {
    FieldKind kind = FieldKind::Int;
    std::string name;                    // for messages: "int", "Ref<Text>", "LevelsData[]"
    const TypeInfo* target = nullptr;    // Reference: class referred to; Struct: the record type
    const EnumInfo* enumInfo = nullptr;  // Enum
    const FieldType* element = nullptr;  // Array
    std::size_t (*size)(const void*) = nullptr;
    void (*resize)(void*, std::size_t) = nullptr;
    void* (*at)(void*, std::size_t) = nullptr;
    Object* (*getRef)(const void*) = nullptr;
    void (*setRef)(void*, Object*) = nullptr;  // caller checks target->IsInstance first
    void (*setLabel)(void*, const char*) = nullptr;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;
    void (*copy)(void* dst, const void* src, const RefRemap& remap) = nullptr;
};

struct FieldInfo {
    std::string name;
    const char* label = nullptr;  // "Class.field", interned; names the field in MissingReference
    const FieldType* type = nullptr;
    std::function<void*(void*)> address;  // instance (as the declaring class) -> field
};

enum class ArgKind { None, Bool, Int, Float, String, Object, Enum };
const char* ArgKindName(ArgKind kind);

// One argument as passed to an operation. Enums travel as their int value.
struct OpArg {
    ArgKind kind = ArgKind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Object* object = nullptr;
};

// What an operation declares for one of its parameters.
struct OpParam {
    ArgKind kind = ArgKind::None;
    const TypeInfo* objectType = nullptr;  // Object: the class the argument must be
    const EnumInfo* enumInfo = nullptr;    // Enum: its named values
};
// "int", "float", "SoundsLocation", "Text" ...
std::string OpParamTypeName(const OpParam& param);

// Operations scenes can call take at most this many arguments.
inline constexpr std::size_t kMaxOperationArgs = 4;

struct OperationInfo {
    std::string name;
    std::vector<OpParam> params;
    // Calls the operation on an instance of the declaring class (passed as Object*); `args`
    // holds one value per parameter, of its kind (the caller checks).
    std::function<void(Object*, std::span<const OpArg>)> invoke;

    [[nodiscard]] std::size_t arity() const { return params.size(); }
    // The kind of the only parameter, or None for an operation without parameters.
    [[nodiscard]] ArgKind singleKind() const { return params.size() == 1 ? params[0].kind : ArgKind::None; }
    // Whether `args` has one value of each parameter's kind.
    [[nodiscard]] bool Fits(std::span<const OpArg> args) const;
    // "(int, int)"
    [[nodiscard]] std::string Signature() const;
};

class TypeInfo {
public:
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const TypeInfo* base() const { return base_; }
    [[nodiscard]] bool registered() const { return registered_; }
    [[nodiscard]] bool IsA(const TypeInfo& other) const;
    [[nodiscard]] bool IsInstance(const Object* o) const { return o != nullptr && isInstance_(o); }

    [[nodiscard]] bool isComponent() const { return isComponent_; }
    [[nodiscard]] bool isStruct() const { return isStruct_; }
    [[nodiscard]] bool canCreate() const { return static_cast<bool>(create_); }
    [[nodiscard]] uint32_t hooks() const { return hooks_; }
    // The direct call of a frame callback over a run of this class's behaviours, or nullptr
    // (then each is called through its virtual).
    [[nodiscard]] HookBatch hookBatch(int slot) const { return hookBatches_[static_cast<std::size_t>(slot)]; }

    // Own fields only; FindField and ForEachField also see the bases'.
    [[nodiscard]] const std::vector<FieldInfo>& fields() const { return fields_; }
    // Own operations only, in declared order.
    [[nodiscard]] const std::vector<OperationInfo>& operations() const { return operations_; }
    // A default-made instance, as the field accessors expect it, or nullptr for classes that
    // cannot be made; for reading defaults, never given to a world.
    [[nodiscard]] std::shared_ptr<void> NewDefault() const { return newDefault_ ? newDefault_() : nullptr; }
    [[nodiscard]] const FieldInfo* FindField(std::string_view name, const TypeInfo** owner = nullptr) const;
    [[nodiscard]] const OperationInfo* FindOperation(std::string_view name) const;
    // The class's own operations, then its bases' (for near-name suggestions).
    void ForEachOperation(const std::function<void(const OperationInfo&)>& fn) const;
    // Base class fields first, in declaration order.
    void ForEachField(const std::function<void(const FieldInfo&, const TypeInfo& owner)>& fn) const;

    // An object of this class (or a subclass) as the address the field accessors expect.
    [[nodiscard]] void* Cast(Object* o) const { return fromObject_(o); }

    // A new instance, or nullptr for classes that cannot be made (abstract, unregistered).
    [[nodiscard]] std::unique_ptr<Component> Create() const;
    [[nodiscard]] bool isAsset() const { return isAsset_; }
    [[nodiscard]] std::unique_ptr<Asset> CreateAsset() const;

    // Names every reference field of the instance after its field, so an empty one says which.
    void LabelReferences(Object* instance) const;
    // Copies every reflected field from one instance to another of the same class.
    void CopyFields(Object* dst, Object* src, const RefRemap& remap) const;
    void CopyStruct(void* dst, const void* src, const RefRemap& remap) const;

private:
    friend class TypeRegistry;
    template <class T>
    friend class TypeBuilder;

    std::string name_;
    const TypeInfo* base_ = nullptr;
    bool registered_ = false;
    bool isComponent_ = false;
    bool isStruct_ = false;
    bool isAsset_ = false;
    uint32_t hooks_ = 0;
    std::array<HookBatch, kFrameHooks> hookBatches_{};
    std::vector<FieldInfo> fields_;
    std::vector<OperationInfo> operations_;
    std::function<std::unique_ptr<Component>()> create_;
    std::function<std::unique_ptr<Asset>()> createAsset_;
    std::shared_ptr<void> (*newDefault_)() = nullptr;
    bool (*isInstance_)(const Object*) = nullptr;
    void* (*fromObject_)(Object*) = nullptr;
};

// Program-wide table of reflected types (types are facts of the program, not of a world).
class TypeRegistry {
public:
    static TypeRegistry& Instance();

    [[nodiscard]] const TypeInfo* Find(std::string_view name) const;
    [[nodiscard]] std::vector<const TypeInfo*> All() const;
    // Every enum declared with FF_ENUM, in no particular order.
    [[nodiscard]] const std::vector<const EnumInfo*>& Enums() const { return enums_; }
    bool ListEnum(const EnumInfo& info);

    template <class T>
    TypeInfo& Get();  // the entry for T, made on first use; filled in by Register<T>

    template <class T>
    void Register();
    // Gives a class added by code without being registered its frame-callback batches.
    template <class T>
    void NoteHookBatches() {
        TypeInfo& info = Get<T>();
        if (!info.registered_) info.hookBatches_ = detail::HookBatchesOf<T>();
    }

    // Keeps a string alive for the program's life (labels, names).
    const char* Intern(std::string s);

private:
    TypeInfo& Entry(std::type_index key, const char* fallbackName);
    void Publish(TypeInfo& info);

    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> byType_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::deque<std::string> interned_;
    std::vector<const EnumInfo*> enums_;
};

template <class T>
const TypeInfo& TypeOf() {
    static TypeInfo& info = TypeRegistry::Instance().Get<T>();
    return info;
}

// ---- field types ------------------------------------------------------------------------

template <class E>
const EnumInfo& EnumInfoOf();  // specialised by FF_ENUM

namespace detail {
// "game::GameStatus" -> "GameStatus": scenes name enums without their namespace.
constexpr const char* Unqualified(const char* name) {
    const char* last = name;
    for (const char* p = name; *p != '\0'; ++p)
        if (p[0] == ':' && p[1] == ':') last = p + 2;
    return last;
}
}  // namespace detail

// Set by FF_ENUM, so that every enum a scene can name is listed.
template <class E>
inline const bool kEnumListed = false;

namespace detail {
template <class T>
concept Reflected = requires {
    typename T::ReflectSelf;
}
&&std::is_same_v<typename T::ReflectSelf, T>;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
void PlainCopy(void* dst, const void* src, const RefRemap&) {
    *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
FieldType MakeScalar(FieldKind kind, const char* name) {
    FieldType t;
    t.kind = kind;
    t.name = name;
    t.copy = &PlainCopy<T>;
    return t;
}
}  // namespace detail

template <class T>
const FieldType& FieldTypeOf();

namespace detail {
template <class T>
FieldType BuildFieldType() {
    if constexpr (std::is_same_v<T, bool>) {
        return MakeScalar<T>(FieldKind::Bool, "bool");
    } else if constexpr (std::is_same_v<T, int>) {
        return MakeScalar<T>(FieldKind::Int, "int");
    } else if constexpr (std::is_same_v<T, float>) {
        return MakeScalar<T>(FieldKind::Float, "float");
    } else if constexpr (std::is_same_v<T, std::string>) {
        return MakeScalar<T>(FieldKind::String, "string");
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return MakeScalar<T>(FieldKind::Vector2, "Vector2");
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return MakeScalar<T>(FieldKind::Vector3, "Vector3");
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return MakeScalar<T>(FieldKind::Vector4, "Vector4");
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return MakeScalar<T>(FieldKind::Quaternion, "Quaternion");
    } else if constexpr (std::is_same_v<T, Color>) {
        return MakeScalar<T>(FieldKind::Color, "Color");
    } else if constexpr (std::is_enum_v<T>) {
        FieldType t = MakeScalar<T>(FieldKind::Enum, "");
        t.enumInfo = &EnumInfoOf<T>();
        t.name = t.enumInfo->name;
        t.getEnum = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
        t.setEnum = [](void* p, int v) { *static_cast<T*>(p) = static_cast<T>(v); };
        return t;
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        FieldType t;
        t.kind = FieldKind::Reference;
        t.target = &TypeOf<Target>();
        t.name = "Ref<" + t.target->name() + ">";
        t.getRef = [](const void* p) -> Object* { return static_cast<const T*>(p)->get(); };
        t.setRef = [](void* p, Object* o) { *static_cast<T*>(p) = static_cast<Target*>(o); };
        t.setLabel = [](void* p, const char* label) { static_cast<T*>(p)->SetLabel(label); };
        t.copy = [](void* dst, const void* src, const RefRemap& remap) {
            Object* o = static_cast<const T*>(src)->get();
            *static_cast<T*>(dst) = static_cast<Target*>(remap ? remap(o) : o);
        };
        return t;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        FieldType t;
        t.kind = FieldKind::Array;
        t.element = &FieldTypeOf<E>();
        t.name = t.element->name + "[]";
        t.size = [](const void* p) { return static_cast<const T*>(p)->size(); };
        t.resize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
        t.at = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
        t.copy = [](void* dst, const void* src, const RefRemap& remap) {
            const T& s = *static_cast<const T*>(src);
            T& d = *static_cast<T*>(dst);
            d.resize(s.size());
            const FieldType& et = FieldTypeOf<E>();
            for (std::size_t i = 0; i < s.size(); ++i)
                et.copy(&d[i], &s[i], remap);
        };
        return t;
    } else if constexpr (Reflected<T> && !std::is_base_of_v<Object, T>) {
        FieldType t;
        t.kind = FieldKind::Struct;
        t.target = &TypeOf<T>();
        t.name = t.target->name();
        t.copy = [](void* dst, const void* src, const RefRemap& remap) {
            TypeOf<T>().CopyStruct(dst, src, remap);
        };
        return t;
    } else {
        static_assert(sizeof(T) == 0, "this field type cannot be reflected");
    }
}
}  // namespace detail

template <class T>
const FieldType& FieldTypeOf() {
    static const FieldType type = detail::BuildFieldType<T>();
    return type;
}

// ---- declaring a class ------------------------------------------------------------------

namespace detail {
template <class P>
struct ArgOf {
    static constexpr bool supported = false;
};
template <>
struct ArgOf<bool> {
    static constexpr bool supported = true;
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool Get(const OpArg& a) { return a.b; }
};
template <>
struct ArgOf<int> {
    static constexpr bool supported = true;
    static constexpr ArgKind kind = ArgKind::Int;
    static int Get(const OpArg& a) { return a.i; }
};
template <>
struct ArgOf<float> {
    static constexpr bool supported = true;
    static constexpr ArgKind kind = ArgKind::Float;
    static float Get(const OpArg& a) { return a.f; }
};
template <>
struct ArgOf<std::string> {
    static constexpr bool supported = true;
    static constexpr ArgKind kind = ArgKind::String;
    static const std::string& Get(const OpArg& a) { return a.s; }
};
template <>
struct ArgOf<std::string_view> : ArgOf<std::string> {};
template <class E>
requires std::is_enum_v<E>
struct ArgOf<E> {
    static constexpr bool supported = true;
    static constexpr ArgKind kind = ArgKind::Enum;
    static E Get(const OpArg& a) { return static_cast<E>(a.i); }
};
template <class T>
struct ArgOf<T*> {
    static constexpr bool supported = std::is_base_of_v<Object, T>;
    static constexpr ArgKind kind = ArgKind::Object;
    static T* Get(const OpArg& a) { return static_cast<T*>(a.object); }
};

template <class P>
OpParam ParamOf() {
    static_assert(ArgOf<P>::supported, "an argument must be bool, int, float, string, an enum or an object");
    OpParam p;
    p.kind = ArgOf<P>::kind;
    if constexpr (std::is_pointer_v<P>) p.objectType = &TypeOf<std::remove_pointer_t<P>>();
    if constexpr (std::is_enum_v<P>) p.enumInfo = &EnumInfoOf<P>();
    return p;
}

void StartRoutineFromOperation(Object* self, Routine&& routine);

// A pointer to a member function of C with the signature F, as in `void()`.
template <class C, class F>
using MemberFn = F C::*;
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field of another class");
        FieldInfo f;
        f.name = name;
        f.label = TypeRegistry::Instance().Intern(info_.name() + "." + name);
        f.type = &FieldTypeOf<M>();
        f.address = [member](void* instance) -> void* { return &(static_cast<T*>(instance)->*member); };
        info_.fields_.push_back(std::move(f));
        return *this;
    }

    template <class R, class C, class... Args>
    TypeBuilder& Operation(const char* name, R (C::*fn)(Args...)) {
        static_assert(std::is_base_of_v<C, T>, "operation of another class");
        static_assert(sizeof...(Args) <= kMaxOperationArgs, "operations take at most four arguments");
        OperationInfo op;
        op.name = name;
        op.params = {detail::ParamOf<std::remove_cvref_t<Args>>()...};
        op.invoke = [fn](Object* self, std::span<const OpArg> args) {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                Call<R>(self, [&](T* t) {
                    return (t->*fn)(detail::ArgOf<std::remove_cvref_t<Args>>::Get(args[I])...);
                });
            }
            (std::index_sequence_for<Args...>{});
        };
        info_.operations_.push_back(std::move(op));
        return *this;
    }

private:
    // An operation that returns a routine runs it as one of the object's routines.
    template <class R, class F>
    static void Call(Object* self, F&& f) {
        T* t = static_cast<T*>(self);
        if constexpr (std::is_same_v<R, Routine>) {
            detail::StartRoutineFromOperation(self, f(t));
        } else {
            (void)f(t);
        }
    }

    TypeInfo& info_;
};

template <class T>
TypeInfo& TypeRegistry::Get() {
    return Entry(std::type_index(typeid(T)), typeid(T).name());
}

template <class T>
void TypeRegistry::Register() {
    TypeInfo& info = Get<T>();
    if (info.registered_) return;
    info.name_ = T::kTypeName;
    if constexpr (!std::is_void_v<typename T::ReflectBase>) {
        info.base_ = &TypeOf<typename T::ReflectBase>();
        // A record's fields are reached from its address, so its base must start there.
        if constexpr (!std::is_base_of_v<Object, T> && std::is_default_constructible_v<T>) {
            const T probe{};
            assert(static_cast<const void*>(static_cast<const typename T::ReflectBase*>(&probe)) ==
                   static_cast<const void*>(&probe));
            (void)probe;
        }
    }
    info.isStruct_ = !std::is_base_of_v<Object, T>;
    if constexpr (std::is_base_of_v<Object, T>) {
        info.isInstance_ = [](const Object* o) { return dynamic_cast<const T*>(o) != nullptr; };
        info.fromObject_ = [](Object* o) -> void* { return static_cast<T*>(o); };
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent_ = true;
        info.hooks_ = HooksOf<T>();
        info.hookBatches_ = detail::HookBatchesOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.create_ = [] { return std::unique_ptr<Component>(new T()); };
    }
    if constexpr (std::is_base_of_v<Asset, T>) {
        info.isAsset_ = true;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info.createAsset_ = [] { return std::unique_ptr<Asset>(new T()); };
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.newDefault_ = [] { return std::shared_ptr<void>(std::shared_ptr<T>(new T())); };
    TypeBuilder<T> builder(info);
    T::Reflect(builder);
    Publish(info);
}

template <class T>
struct TypeRegistrar {
    TypeRegistrar() { TypeRegistry::Instance().Register<T>(); }
};

}  // namespace ff

// Inside the class body: names the class and its reflected base (void for none).
#define FF_CLASS(Self, Base)                         \
public:                                              \
    using ReflectSelf = Self;                        \
    using ReflectBase = Base;                        \
    static constexpr const char* kTypeName = #Self;  \
    static void Reflect(::ff::TypeBuilder<Self>& t); \
                                                     \
private:

// In the class's source file, followed by the body of Reflect (parameter `t`).
#define FF_REGISTER(Self)                                         \
    static const ::ff::TypeRegistrar<Self> ff_registrar_##Self{}; \
    void Self::Reflect([[maybe_unused]] ::ff::TypeBuilder<Self>& t)

// Inside an FF_REGISTER body, after `t.`: a field or operation named after its member.
#define FF_FIELD(member) Field(#member, &ReflectSelf::member)
#define FF_FIELD_AS(name, member) Field(name, &ReflectSelf::member)
#define FF_OP(member) Operation(#member, &ReflectSelf::member)
#define FF_OP_AS(name, member) Operation(name, &ReflectSelf::member)
#define FF_OP_SIG(member, ...) \
    Operation(#member, static_cast<::ff::detail::MemberFn<ReflectSelf, __VA_ARGS__>>(&ReflectSelf::member))

// Names an enum's values for scene files, used inside namespace ff:
//   FF_ENUM(GameStatus, {"Start", 0}, {"GamePlaying", 1})
#define FF_ENUM(Type, ...)                                                           \
    template <>                                                                      \
    inline const EnumInfo& EnumInfoOf<Type>() {                                      \
        static const EnumInfo info{::ff::detail::Unqualified(#Type), {__VA_ARGS__}}; \
        return info;                                                                 \
    }                                                                                \
    template <>                                                                      \
    inline const bool kEnumListed<Type> = TypeRegistry::Instance().ListEnum(EnumInfoOf<Type>());
