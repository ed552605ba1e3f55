/*
 * Converts decimals to and from text with the number symbols of the context. JSON strings take the
 * same parse as text, JSON numbers go through a double, and any other JSON kind raises a
 * FieldError.
 */
#pragma once
// Decimal numbers as fields: printed and read in the device locale's notation, like amount texts.
#include <string>
#include <string_view>

#include "core/DecimalNumber.h"
#include "platform/Registry.h"

namespace fc {

template <>
struct FieldTraits<DecimalNumber> {
  static constexpr const char* kName = "decimal";
  static const NumberSymbols& Symbols(const TextContext& t) {
    // Static because the function returns a reference, which must outlive the call when the
    // context brings no symbols.
    static const NumberSymbols kFullStop{".", ",", "-"};
    return t.numbers ? *t.numbers : kFullStop;
  }
  static std::string ToText(const DecimalNumber& v, const TextContext& t) { return v.ToString(Symbols(t)); }
  static DecimalNumber FromText(std::string_view text, ResolveContext& ctx) {
    auto v = DecimalNumber::TryParse(text, Symbols(ctx.Text()));
    if (!v) throw FieldError("'" + std::string(text) + "' is not a decimal number");
    return *v;
  }
  static DecimalNumber FromJson(const nlohmann::json& j, ResolveContext& ctx) {
    if (JsonIsString(j)) return FromText(JsonString(j), ctx);
    // No locale symbols apply here, and digits beyond a double's precision are lost.
    if (JsonIsNumber(j)) return DecimalNumber::FromDouble(JsonNumber(j));
    throw FieldError("expected a decimal number, got " + JsonToString(j));
  }
};

}  // namespace fc
