/*
 * Fills reflected members from parsed JSON and turns what it cannot read into messages in
 * LoadErrors, so one pass can report many mistakes. ParseJson makes the document; ReadFields looks
 * up each JSON key in the type information and hands the field's address to ReadValue. ReadValue
 * switches on the field's kind, calling itself for array elements and ReadStruct for nested
 * objects, which calls it back. Both report through Fail, whose wording follows property_, a flag
 * ReadProperty raises for the length of one call.
 */
#include "engine/data/detail/FieldReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/Object.h"

namespace ff::detail {

namespace {

bool IsNumber(const Json& v) {
    return v.isNumber();
}

// [n numbers] into out; false for anything else.
bool ReadFloats(const Json& v, std::size_t n, float* out) {
    // The length must match exactly, so callers can try 3 and then 4 numbers on one buffer: a
    // wrong length returns before out is touched. A bad element further on leaves the earlier ones
    // written.
    if (!v.isArray() || v.size() != n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsNumber(v[i])) return false;
        double d = v[i].asDouble();
        // Tested after narrowing, because 1e39 is finite as a double but beyond the float range.
        if (!std::isfinite(static_cast<float>(d))) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

bool ReadQuaternion(const Json& v, Quaternion& out, std::string& problem) {
    float f[4] = {0, 0, 0, 0};
    if (ReadFloats(v, 3, f)) {
        out = Quaternion::Euler(f[0], f[1], f[2]);
        return true;
    }
    if (ReadFloats(v, 4, f)) {
        // Scaled to unit length: [0, 0, 0, 2] has length 2 and is stored as [0, 0, 0, 1]. The
        // lower bound on the length keeps the divisions away from zero.
        float len = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3]);
        if (len < 1e-6f) {
            problem = "a quaternion of length zero is no rotation: use [0, 0, 0, 1] for none";
            return false;
        }
        out = Quaternion{f[0] / len, f[1] / len, f[2] / len, f[3] / len};
        return true;
    }
    problem = "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], got " + Describe(v);
    return false;
}

const char* VectorShape(std::size_t n) {
    switch (n) {
        case 2:
            return "[x, y]";
        case 3:
            return "[x, y, z]";
        default:
            return "[x, y, z, w]";
    }
}

}  // namespace

std::string Describe(const Json& value) {
    // One character more than the 60 allowed is requested, so a size above 60 shows that the text
    // is too long. It is then cut to 57 characters plus three dots, 60 in all.
    std::string text = value.Dump(61);
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

void CheckKeys(const Json& object, const std::vector<std::string>& allowed, const std::string& where,
               const std::string& what, LoadErrors& errors) {
    // Each unknown key gets its own message and the loop goes on. Nothing is returned: the caller
    // learns of a failure through errors.
    for (const auto& member : object.members()) {
        if (std::find(allowed.begin(), allowed.end(), member.key) != allowed.end()) continue;
        const std::string key(member.key);
        errors.Add(where + ": unknown key '" + key + "' in " + what + DidYouMean(key, allowed) +
                   "; the keys are " + JoinNames(allowed));
    }
}

namespace {
// Data files are shallow; a limit keeps a hostile file from exhausting memory or the stack of
// code that walks the parsed value.
constexpr std::size_t kMaxDepth = 128;
}  // namespace

std::optional<JsonDocument> ParseJson(std::string_view text, const std::string& file, LoadErrors& errors) {
    using Problem = JsonDocument::Problem;
    Problem problem;
    std::optional<JsonDocument> doc;
    try {
        doc = JsonDocument::Parse(text, kMaxDepth, problem);
    } catch (const std::exception& e) {
        errors.Add(file + ": invalid JSON: " + e.what());
        return std::nullopt;
    }
    if (doc) return doc;
    switch (problem.what) {
        case Problem::What::TooDeep:
            errors.Add(file + ": invalid JSON: values are nested more than " + std::to_string(kMaxDepth) +
                       " deep");
            break;
        case Problem::What::TooLarge:
            errors.Add(file + ": invalid JSON: " + problem.reason);
            break;
        case Problem::What::Duplicates:
            // Almost always a mistake: which of the two was meant cannot be told.
            for (const std::string& k : problem.duplicates)
                errors.Add(file + ": the key \"" + k + "\" appears twice in one object: keep one");
            break;
        case Problem::What::Syntax: {
            std::size_t line = 1;
            std::size_t column = 1;
            const std::size_t at = std::min(problem.at, text.size() > 0 ? text.size() - 1 : 0);
            for (std::size_t i = 0; i < at; ++i) {
                if (text[i] == '\n') {
                    ++line;
                    column = 1;
                } else {
                    ++column;
                }
            }
            errors.Add(file + ": invalid JSON at line " + std::to_string(line) + ", column " +
                       std::to_string(column) + ": " + problem.reason);
            break;
        }
    }
    return std::nullopt;
}

bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    // The error_code overload reports a failed lookup as false instead of throwing, so a missing
    // path and a directory both return false with out unchanged.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// ------------------------------------------------------------------------------ FieldReader

void FieldReader::Fail(const std::string& where, const std::string& field, const std::string& message) {
    // Gives "where, field 'speed': message" for a field and "where, position: message" for an
    // object's own property.
    errors_.Add(where + (property_ ? ", " : ", field '") + field + (property_ ? ": " : "': ") + message);
}

bool FieldReader::ReadProperty(const FieldType& type, void* address, const Json& value,
                               const std::string& where, const std::string& name) {
    // Fail reads this flag, so it has to stay set for the whole call, nested reads included, and
    // be cleared before the next ordinary field is read.
    property_ = true;
    bool ok = ReadValue(type, address, nullptr, value, where, name);
    property_ = false;
    return ok;
}

// Fields the JSON does not mention keep their value. A bad or unknown one is reported and the loop
// moves on, so the object may end up partly written.
void FieldReader::ReadFields(const TypeInfo& type, Object* instance, const Json& fields,
                             const std::string& where) {
    if (!fields.isObject()) {
        errors_.Add(where + ": \"fields\" must be an object of field names and values, got " +
                    Describe(fields));
        return;
    }
    for (const auto& member : fields.members()) {
        const std::string name(member.key);
        const Json& value = member.value;
        // FindField also yields the class that declares the field, which may be a base of type.
        // The instance is cast to that class first, since the field's address is worked out from
        // there.
        const TypeInfo* owner = nullptr;
        const FieldInfo* f = type.FindField(name, &owner);
        if (f == nullptr) {
            std::vector<std::string> names;
            type.ForEachField([&](const FieldInfo& fi, const TypeInfo&) { names.push_back(fi.name); });
            std::string message =
                where + ": unknown field '" + name + "' of " + type.name() + DidYouMean(name, names);
            if (names.empty()) message += "; it has no fields";
            errors_.Add(message);
            continue;
        }
        ReadValue(*f->type, f->address(owner->Cast(instance)), f->label, value, where, name);
    }
    // Runs once after the loop, even when some values were refused, so the object is told after
    // all its fields rather than after each one.
    if (instance != nullptr) instance->FieldsWritten();
}

void FieldReader::ReadStruct(const TypeInfo& type, void* address, const Json& value, const std::string& where,
                             const std::string& field) {
    for (const auto& member : value.members()) {
        const std::string name(member.key);
        const Json& sub = member.value;
        const FieldInfo* f = type.FindField(name);
        if (f == nullptr) {
            std::vector<std::string> names;
            type.ForEachField([&](const FieldInfo& fi, const TypeInfo&) { names.push_back(fi.name); });
            Fail(where, field, "unknown field '" + name + "' of " + type.name() + DidYouMean(name, names));
            continue;
        }
        // The path grows with each level, so a message names the exact spot: member speed of the
        // third element of items is reported as "items[2].speed".
        ReadValue(*f->type, f->address(address), f->label, sub, where, field + "." + name);
    }
}

// Returns false after reporting a value it cannot use. Single-value kinds store a value only once
// it has passed its checks, so a refused one leaves the old content; arrays and structs are
// written piece by piece.
bool FieldReader::ReadValue(const FieldType& type, void* address, const char* label, const Json& value,
                            const std::string& where, const std::string& field) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!value.isBool()) {
                Fail(where, field, "expected true or false, got " + Describe(value));
                return false;
            }
            *static_cast<bool*>(address) = value.asBool();
            return true;
        case FieldKind::Int: {
            long long n = 0;
            if (value.isUnsigned()) {
                auto u = value.asUnsigned();
                // Compared while still unsigned: 18446744073709551615 would become -1 in the cast
                // and pass the range test below.
                if (u > static_cast<unsigned long long>(INT_MAX)) {
                    Fail(where, field,
                         "integer " + Describe(value) + " is out of range (" + std::to_string(INT_MIN) +
                             " to " + std::to_string(INT_MAX) + ")");
                    return false;
                }
                n = static_cast<long long>(u);
            } else if (value.isInteger()) {
                n = value.asInt();
            } else if (value.isFloat() && std::trunc(value.asDouble()) == value.asDouble() &&
                       std::abs(value.asDouble()) < 1e18) {
                // A float counts as an integer when it has no fraction: 2.0 gives 2 and 2.5 is
                // refused. The 1e18 bound keeps the cast within long long, outside which it is
                // undefined.
                n = static_cast<long long>(value.asDouble());  // 2.0 written by a tool
            } else {
                Fail(where, field, "expected an integer, got " + Describe(value));
                return false;
            }
            // Still needed for negative integers and whole floats: 3e9 passes the tests above yet
            // exceeds INT_MAX, 2147483647.
            if (n < INT_MIN || n > INT_MAX) {
                Fail(where, field,
                     "integer " + Describe(value) + " is out of range (" + std::to_string(INT_MIN) + " to " +
                         std::to_string(INT_MAX) + ")");
                return false;
            }
            *static_cast<int*>(address) = static_cast<int>(n);
            return true;
        }
        case FieldKind::Float: {
            if (!value.isNumber()) {
                Fail(where, field, "expected a number, got " + Describe(value));
                return false;
            }
            auto f = static_cast<float>(value.asDouble());
            if (!std::isfinite(f)) {
                Fail(where, field, "number " + Describe(value) + " is too large for a float");
                return false;
            }
            *static_cast<float*>(address) = f;
            return true;
        }
        case FieldKind::String:
            if (!value.isString()) {
                Fail(where, field, "expected a string, got " + Describe(value));
                return false;
            }
            *static_cast<std::string*>(address) = value.asString();
            return true;
        case FieldKind::Vector2:
        case FieldKind::Vector3:
        case FieldKind::Vector4: {
            std::size_t n = type.kind == FieldKind::Vector2 ? 2 : (type.kind == FieldKind::Vector3 ? 3 : 4);
            float f[4] = {0, 0, 0, 0};
            if (!ReadFloats(value, n, f)) {
                Fail(where, field,
                     std::string("expected ") + VectorShape(n) + " (" + std::to_string(n) +
                         " numbers), got " + Describe(value));
                return false;
            }
            if (n == 2) *static_cast<Vector2*>(address) = Vector2{f[0], f[1]};
            if (n == 3) *static_cast<Vector3*>(address) = Vector3{f[0], f[1], f[2]};
            if (n == 4) *static_cast<Vector4*>(address) = Vector4{f[0], f[1], f[2], f[3]};
            return true;
        }
        case FieldKind::Quaternion: {
            std::string problem;
            Quaternion q;
            if (!ReadQuaternion(value, q, problem)) {
                Fail(where, field, problem);
                return false;
            }
            *static_cast<Quaternion*>(address) = q;
            return true;
        }
        case FieldKind::Color: {
            // Alpha starts at 1 and stays so for [r, g, b], because reading three numbers never
            // touches f[3]. An array of four overwrites it.
            float f[4] = {0, 0, 0, 1};
            Color c;
            if (ReadFloats(value, 3, f) || ReadFloats(value, 4, f)) {
                c = Color{f[0], f[1], f[2], f[3]};
            } else if (!value.isString() || !Color::ParseHtml(value.asString(), c)) {
                Fail(where, field,
                     "expected a colour ([r,g,b], [r,g,b,a] or \"#RRGGBB\"), got " + Describe(value));
                return false;
            }
            *static_cast<Color*>(address) = c;
            return true;
        }
        case FieldKind::Enum: {
            const EnumInfo& info = *type.enumInfo;
            std::vector<std::string> names;
            for (const auto& v : info.values)
                names.push_back(v.first);
            if (value.isString()) {
                const auto* found = info.Find(value.asString());
                if (found == nullptr) {
                    Fail(where, field,
                         "unknown value " + Describe(value) + " of " + info.name +
                             DidYouMean(value.asString(), names) + ": use one of " + JoinNames(names));
                    return false;
                }
                type.setEnum(address, found->second);
                return true;
            }
            // A number is accepted only if it belongs to a named value, and the range test comes
            // first so that narrowing to int cannot change it. A whole float such as 2.0 is
            // refused here, unlike for an Int field.
            if (value.isInteger()) {
                long long n = value.asInt();
                if (n >= INT_MIN && n <= INT_MAX && info.NameOf(static_cast<int>(n)) != nullptr) {
                    type.setEnum(address, static_cast<int>(n));
                    return true;
                }
                Fail(
                    where, field,
                    Describe(value) + " is not a value of " + info.name + ": use one of " + JoinNames(names));
                return false;
            }
            Fail(where, field,
                 "expected a value name of " + info.name + " (" + JoinNames(names) + "), got " +
                     Describe(value));
            return false;
        }
        case FieldKind::Reference: {
            // Set before the value is looked at, so the reference gets its label even when it is
            // null or fails to resolve.
            type.setLabel(address, label);
            if (value.isNull()) {
                type.setRef(address, nullptr);
                return true;
            }
            if (!value.isString() || value.asString().empty()) {
                Fail(where, field,
                     "expected null, a path \"/Object/Child\" or an asset id for " + type.name + ", got " +
                         Describe(value));
                return false;
            }
            Object* target = nullptr;
            // An empty answer from Resolve means success. On a failure setRef is skipped and the
            // reference keeps its previous target.
            std::string problem = refs_.Resolve(value.asString(), *type.target, target);
            if (!problem.empty()) {
                Fail(where, field, problem);
                return false;
            }
            type.setRef(address, target);
            return true;
        }
        case FieldKind::Array: {
            if (!value.isArray()) {
                Fail(where, field, "expected an array (" + type.name + "), got " + Describe(value));
                return false;
            }
            // Sized before the elements are read because each is written in place through its
            // address. A refused element keeps its slot, so later ones stay at their JSON index.
            type.resize(address, value.size());
            bool ok = true;
            for (std::size_t i = 0; i < value.size(); ++i) {
                // The read has to stand left of &&: with ok first, one bad element would stop the
                // rest from being read and reported.
                ok = ReadValue(*type.element, type.at(address, i), label, value[i], where,
                               field + "[" + std::to_string(i) + "]") &&
                     ok;
            }
            if (type.element->kind == FieldKind::Reference) {
                for (std::size_t i = 0; i < value.size(); ++i)
                    type.element->setLabel(type.at(address, i), label);
            }
            return ok;
        }
        case FieldKind::Struct:
            if (!value.isObject()) {
                Fail(where, field,
                     "expected an object with the fields of " + type.name + ", got " + Describe(value));
                return false;
            }
            ReadStruct(*type.target, address, value, where, field);
            return true;
    }
    // Each case above returns by itself, so this is reached only for a kind without a case.
    return false;
}

}  // namespace ff::detail
