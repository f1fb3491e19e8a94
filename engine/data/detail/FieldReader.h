#pragma once

// Private to the .cpp files of engine/data: the parsed files, which stay out of the module's
// public headers.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/NearName.h"
#include "engine/core/Reflection.h"
#include "engine/data/LoadErrors.h"
#include "engine/data/detail/JsonDocument.h"

namespace ff::detail {

using Json = JsonValue;

// Turns a reference written in a file (a path or an asset id) into an object of the wanted
// class.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Sets `out`, or returns what is wrong.
    virtual std::string Resolve(const std::string& text, const TypeInfo& target, Object*& out) = 0;
};

// Sets reflected fields from JSON values, reporting each bad value at its place.
class FieldReader {
public:
    FieldReader(LoadErrors& errors, RefResolver& refs) : errors_(errors), refs_(refs) {}

    // `fields` should be a JSON object of field name -> value; `where` is "file: place".
    void ReadFields(const TypeInfo& type, Object* instance, const Json& fields, const std::string& where);
    // One value into the field at `address`; `field` names it in messages ("items[2]").
    bool ReadValue(const FieldType& type, void* address, const char* label, const Json& value,
                   const std::string& where, const std::string& field);
    // An object's own property (position, rotation...) read like a field of that type.
    bool ReadProperty(const FieldType& type, void* address, const Json& value, const std::string& where,
                      const std::string& name);

private:
    void Fail(const std::string& where, const std::string& field, const std::string& message);
    void ReadStruct(const TypeInfo& type, void* address, const Json& value, const std::string& where,
                    const std::string& field);

    LoadErrors& errors_;
    RefResolver& refs_;
    bool property_ = false;
};

// Parses a whole file; a syntax error is reported with its line and column.
std::optional<JsonDocument> ParseJson(std::string_view text, const std::string& file, LoadErrors& errors);
// False when the file cannot be read.
bool ReadTextFile(const std::filesystem::path& path, std::string& out);
// A JSON value as a short text for messages.
std::string Describe(const Json& value);
// "a, b, c"
std::string JoinNames(const std::vector<std::string>& names);
// The names of a JSON object's keys that are not in `allowed`, each reported at `where`.
void CheckKeys(const Json& object, const std::vector<std::string>& allowed, const std::string& where,
               const std::string& what, LoadErrors& errors);

}  // namespace ff::detail
