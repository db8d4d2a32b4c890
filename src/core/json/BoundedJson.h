#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Parses JSON from outside (the service, the box, stored answers) with a nesting bound.
// nlohmann's copy, comparison and dump() recurse once per level, so a value nested a few
// hundred thousand levels deep would overflow the stack long after parsing succeeded; such
// text is refused while it is read, before any value is built.
namespace BoundedJson {

inline constexpr int maxDepth = 64;

// The parsed value, or a discarded value (is_discarded()) when the text is not JSON or nests
// deeper than maxDepth; `error`, when given, then says why.
nlohmann::ordered_json parse(std::string_view text, std::string* error = nullptr);

} // namespace BoundedJson
