#pragma once
// Values the UI widgets share: colours and the bindings of buttons, toggles and sliders.
#include <optional>
#include <string>

#include "platform/Registry.h"
#include "platform/Value.h"

namespace fc {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

template <>
struct FieldTraits<Color> {
  static constexpr const char* kName = "colour";
  static constexpr bool kPlain = true;
  static std::string ToText(const Color& c, const TextContext&);
  static Color FromText(std::string_view t, ResolveContext&);
  // "#rrggbb", "#rrggbbaa" or [r, g, b, a] with components from 0 to 1.
  static Color FromJson(const nlohmann::json& j, ResolveContext&);
};

// What a button press (or a toggle or slider change) calls: an operation of a component, by name, with
// at most one argument. In scene files:
//   {"target": "GameManager", "type": "MainField", "op": "UpgradePump", "arg": 0}
// "type" may be left out when only one component of the target has the operation. A toggle binding
// may say "when": "on" (or "off") to run only when the toggle turns on (off). Without "arg", an
// operation that takes one argument receives the toggle's or slider's new value.
struct Binding {
  SceneObject* target = nullptr;
  std::string type;
  std::string op;
  Value arg;
  std::string when;
};

template <>
struct FieldTraits<Binding> {
  static constexpr const char* kName = "binding";
  static std::string ToText(const Binding& b, const TextContext&);
  static Binding FromText(std::string_view t, ResolveContext&);
  static Binding FromJson(const nlohmann::json& j, ResolveContext& ctx);
};

// Runs a binding; errors of the operation are logged by the engine, not thrown.
void InvokeBinding(Engine& engine, const Binding& b, std::optional<Value> dynamicValue, Component* from);

}  // namespace fc
