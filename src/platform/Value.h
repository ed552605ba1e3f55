#pragma once
// Arguments of operations called from scene bindings, animation events and scripts.
#include <cstdint>
#include <string>
#include <variant>

namespace fc {

// Nothing, a whole number, a number with a fraction, or a text.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

inline std::string ValueText(const Value& v) {
  switch (v.index()) {
    case 1:
      return std::to_string(std::get<std::int64_t>(v));
    case 2:
      return std::to_string(std::get<double>(v));
    case 3:
      return std::get<std::string>(v);
    default:
      return "";
  }
}

}  // namespace fc
