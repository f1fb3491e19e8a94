/*
 * Builds the exception texts at the throw from the names the caller passes, so a handler can log
 * what() as it stands.
 */
#include "engine/core/Errors.h"

namespace ff {

MissingReference::MissingReference(const std::string& field)
    : std::runtime_error("missing reference: '" + field +
                         "' is not set or its target was destroyed; set it in the scene or check it first"),
      field_(field) {}

// Index 5 into 3 elements of 'items' reads "index 5 is out of range for 'items' (size 3)".
IndexOutOfRange::IndexOutOfRange(const std::string& array, long long index, std::size_t size)
    : std::out_of_range("index " + std::to_string(index) + " is out of range for '" + array + "' (size " +
                        std::to_string(size) + ")") {}

}  // namespace ff
