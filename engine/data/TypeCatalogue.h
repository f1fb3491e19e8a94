#pragma once

#include <string>

namespace ff {

// Every class and enum a scene can name, as JSON, read from the same registration the loader
// uses: {"types": [{"name", "kind", "base", "abstract", "fields": [{"name", "type",
// "default"}], "operations": [{"name", "args"}]}, {"name", "kind": "enum", "values": [...]}]}.
// Kinds: "behaviour", "component", "asset", "record", "enum". Fields come base class first,
// each in declared order; types and enums are sorted by name.
[[nodiscard]] std::string DescribeTypes();

}  // namespace ff
