/*
 * Writes a JSON catalogue of the registered types and the enums from their reflection data.
 * DescribeTypes gathers and sorts both, and Describe turns each type into an entry, reading field
 * defaults out of a default instance when one can be made. ValueOf and StructValue call each other
 * to follow structs and arrays to any depth. Sorting by name and the ordered JSON type keep the
 * layout independent of the order in which the registry lists things.
 */
#include "engine/data/TypeCatalogue.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ff {

namespace {

using nlohmann::ordered_json;

ordered_json Floats(std::initializer_list<float> values) {
    ordered_json a = ordered_json::array();
    // Each float is widened to the double the JSON library stores, so 0.1f is written as
    // 0.10000000149011612.
    for (float v : values)
        a.push_back(v);
    return a;
}

ordered_json ValueOf(const FieldType& type, void* at);

ordered_json StructValue(const TypeInfo& record, void* at) {
    ordered_json o = ordered_json::object();
    record.ForEachField(
        [&](const FieldInfo& f, const TypeInfo&) { o[f.name] = ValueOf(*f.type, f.address(at)); });
    return o;
}

// The kind decides which C++ type the address is cast to, so `at` must point to a live value of
// exactly the type described.
ordered_json ValueOf(const FieldType& type, void* at) {
    switch (type.kind) {
        case FieldKind::Bool:
            return *static_cast<const bool*>(at);
        case FieldKind::Int:
            return *static_cast<const int*>(at);
        case FieldKind::Float:
            return *static_cast<const float*>(at);
        case FieldKind::String:
            return *static_cast<const std::string*>(at);
        case FieldKind::Vector2: {
            const auto& v = *static_cast<const Vector2*>(at);
            return Floats({v.x, v.y});
        }
        case FieldKind::Vector3: {
            const auto& v = *static_cast<const Vector3*>(at);
            return Floats({v.x, v.y, v.z});
        }
        case FieldKind::Vector4: {
            const auto& v = *static_cast<const Vector4*>(at);
            return Floats({v.x, v.y, v.z, v.w});
        }
        case FieldKind::Quaternion: {
            const auto& q = *static_cast<const Quaternion*>(at);
            return Floats({q.x, q.y, q.z, q.w});
        }
        case FieldKind::Color: {
            const auto& c = *static_cast<const Color*>(at);
            return Floats({c.r, c.g, c.b, c.a});
        }
        case FieldKind::Enum:
            return type.getEnum(at);
        case FieldKind::Reference:
            return nullptr;  // references are set per scene
        case FieldKind::Array: {
            // Created as an array up front, so that one without elements is written as [] and not
            // as null.
            ordered_json a = ordered_json::array();
            const std::size_t n = type.size(at);
            for (std::size_t i = 0; i < n; ++i)
                a.push_back(ValueOf(*type.element, type.at(at, i)));
            return a;
        }
        case FieldKind::Struct:
            return StructValue(*type.target, at);
    }
    // Reached only by a kind without a case above; the empty value is written as null.
    return {};
}

const char* KindOf(const TypeInfo& t) {
    if (t.isStruct()) return "record";
    if (t.isAsset()) return "asset";
    if (t.IsA(TypeOf<Behaviour>())) return "behaviour";
    return "component";
}

ordered_json Describe(const TypeInfo& t) {
    ordered_json o;
    o["name"] = t.name();
    o["kind"] = KindOf(t);
    // Object has no entry in the catalogue, so a type derived directly from it is given no base.
    if (t.base() != nullptr && t.base() != &TypeOf<Object>()) o["base"] = t.base()->name();
    // One instance serves every field below and must live until the walk is done. A type that
    // cannot make one is marked abstract and its fields carry no default.
    std::shared_ptr<void> sample = t.NewDefault();
    if (!sample) o["abstract"] = true;
    ordered_json fields = ordered_json::array();
    t.ForEachField([&](const FieldInfo& f, const TypeInfo& owner) {
        ordered_json field;
        field["name"] = f.name;
        field["type"] = f.type->name;
        if (sample) field["default"] = ValueOf(*f.type, f.address(sample.get()));
        // A field that comes from another type, such as a base, is listed here too, with its owner
        // named, so an entry can be read without looking up its bases.
        if (&owner != &t) field["declaredIn"] = owner.name();
        fields.push_back(std::move(field));
    });
    o["fields"] = std::move(fields);
    ordered_json ops = ordered_json::array();
    t.ForEachOperation([&](const OperationInfo& op) {
        ordered_json args = ordered_json::array();
        for (const OpParam& p : op.params)
            args.push_back(OpParamTypeName(p));
        // Each inner pair starts with a string, which is what makes the library build an object
        // here and not an array of arrays.
        ops.push_back({{"name", op.name}, {"args", std::move(args)}});
    });
    o["operations"] = std::move(ops);
    return o;
}

}  // namespace

std::string DescribeTypes() {
    TypeRegistry& registry = TypeRegistry::Instance();
    std::vector<const TypeInfo*> types;
    for (const TypeInfo* t : registry.All())
        if (t->registered() && t != &TypeOf<Object>()) types.push_back(t);
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name() < b->name(); });
    // A separate vector, so sorting it leaves the registry's own order alone.
    std::vector<const EnumInfo*> enums = registry.Enums();
    std::sort(enums.begin(), enums.end(), [](const EnumInfo* a, const EnumInfo* b) { return a->name < b->name; });

    ordered_json list = ordered_json::array();
    for (const TypeInfo* t : types)
        list.push_back(Describe(*t));
    // Enums follow after all the types and are not merged into their name order; their values keep
    // the order of the enum's own table.
    for (const EnumInfo* e : enums) {
        ordered_json values = ordered_json::array();
        for (const auto& [name, value] : e->values)
            values.push_back({{"name", name}, {"value", value}});
        list.push_back({{"name", e->name}, {"kind", "enum"}, {"values", std::move(values)}});
    }
    ordered_json root;
    root["types"] = std::move(list);
    // The indent of 1 puts each value on its own line, so two catalogues compare well line by
    // line; dump adds no final newline itself.
    return root.dump(1) + "\n";
}

}  // namespace ff
