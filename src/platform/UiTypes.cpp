/*
 * Reads colours and bindings from scene data, writes them as text, and runs bindings. Bad input
 * throws while it is being read. A binding keeps its operation by name: FromJson checks that the
 * target has it, and InvokeBinding searches the target's components again on each call, this time
 * matching the argument count too.
 */
#include "platform/UiTypes.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/SceneObject.h"

namespace fc {

namespace {
// Turns the two hex digits at `at` into 0..1: "80" gives 128 / 255, about 0.502. The caller must
// make sure that both digits lie inside the text.
float Hex2(std::string_view s, std::size_t at) {
  auto v = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int hi = v(s[at]), lo = v(s[at + 1]);
  if (hi < 0 || lo < 0) throw FieldError("'" + std::string(s) + "' is not a colour");
  return static_cast<float>(hi * 16 + lo) / 255.0f;
}
}  // namespace

std::string FieldTraits<Color>::ToText(const Color& c, const TextContext&) {
  // Clamps first, then adds a half so that the cast rounds to nearest: 0.5 becomes 128, written
  // 80.
  auto b = [](float f) { return static_cast<unsigned>(f <= 0 ? 0 : f >= 1 ? 255 : f * 255.0f + 0.5f); };
  char buf[16];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

Color FieldTraits<Color>::FromText(std::string_view t, ResolveContext&) {
  // The length check comes first: it keeps t[0] and the fixed offsets below inside the text, even
  // for an empty one.
  if (t.size() != 7 && t.size() != 9)
    throw FieldError("'" + std::string(t) + "' is not a colour #rrggbb[aa]");
  if (t[0] != '#') throw FieldError("'" + std::string(t) + "' is not a colour #rrggbb[aa]");
  Color c{Hex2(t, 1), Hex2(t, 3), Hex2(t, 5), 1};
  if (t.size() == 9) c.a = Hex2(t, 7);
  return c;
}

Color FieldTraits<Color>::FromJson(const nlohmann::json& j, ResolveContext& ctx) {
  if (j.is_string()) return FromText(j.get<std::string>(), ctx);
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Numbers are taken as they stand, without clamping; three of them mean an opaque colour.
    Color c{j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
            j.size() == 4 ? j[3].get<float>() : 1.0f};
    return c;
  }
  throw FieldError("expected a colour, got " + j.dump());
}

std::string FieldTraits<Binding>::ToText(const Binding& b, const TextContext&) {
  // The part after the target reads like ":MainField.UpgradePump 0". The `when` condition is left
  // out.
  std::string s = ObjectRefText(b.target);
  if (!b.type.empty()) s += ":" + b.type;
  s += "." + b.op;
  if (!std::holds_alternative<std::monostate>(b.arg)) s += " " + ValueText(b.arg);
  return s;
}

Binding FieldTraits<Binding>::FromText(std::string_view t, ResolveContext&) {
  throw FieldError("bindings are set in scene files, not from text ('" + std::string(t) + "')");
}

Binding FieldTraits<Binding>::FromJson(const nlohmann::json& j, ResolveContext& ctx) {
  if (!j.is_object()) throw FieldError("a binding must be {\"target\", \"op\", ...}, got " + j.dump());
  Binding b;
  // "target" and "op" are required, as at() throws on a missing key; "type" and "when" default to
  // empty.
  b.target = ResolveRef(j.at("target").get<std::string>(), ctx);
  b.type = j.value("type", std::string());
  b.op = j.at("op").get<std::string>();
  b.when = j.value("when", std::string());
  if (j.contains("arg")) {
    const auto& a = j["arg"];
    // Integers must be tested first, since is_number is true for them as well. Value has no
    // boolean, so true is stored as 1; a null argument is refused.
    if (a.is_number_integer())
      b.arg = a.get<std::int64_t>();
    else if (a.is_number())
      b.arg = a.get<double>();
    else if (a.is_string())
      b.arg = a.get<std::string>();
    else if (a.is_boolean())
      b.arg = static_cast<std::int64_t>(a.get<bool>());
    else
      throw FieldError("a binding's argument must be a number or a text");
  }
  // The operation must exist on the target, so that a typo is caught when the scene loads.
  bool found = false;
  // Only the name is checked here, not how many arguments the operation takes.
  for (const auto& c : b.target->Components()) {
    const TypeInfo* t = c->Type();
    if (!t || (!b.type.empty() && t->name != b.type)) continue;
    if (t->HasOp(b.op)) found = true;
  }
  if (!found)
    throw FieldError("object '" + b.target->Path() + "' has no component" +
                     (b.type.empty() ? "" : " " + b.type) + " with an operation " + b.op);
  return b;
}

// Does not look at b.when, so a caller has to test that condition before calling.
void InvokeBinding(Engine& engine, const Binding& b, std::optional<Value> dynamicValue, Component* from) {
  if (!b.target || b.target->Removed()) return;
  bool hasArg = !std::holds_alternative<std::monostate>(b.arg);
  for (const auto& c : b.target->Components()) {
    const TypeInfo* t = c->Type();
    if (!t || (!b.type.empty() && t->name != b.type)) continue;
    const OpInfo* op = nullptr;
    std::vector<Value> args;
    // A fixed argument takes precedence: dynamicValue is then ignored.
    if (hasArg) {
      op = t->Op(b.op, 1);
      args.push_back(b.arg);
    } else {
      op = t->Op(b.op, 0);
      // Without a fixed argument, an operation taking none is preferred; the control's new value
      // is passed only when there is no such operation.
      if ((!op || op->arity != 0) && dynamicValue) {
        op = t->Op(b.op, 1);
        args.push_back(*dynamicValue);
      }
    }
    // A component without a fitting operation is passed over; if none fits, the call ends without
    // effect.
    if (!op || op->arity != args.size()) continue;
    Component* target = c.get();
    (void)from;
    engine.Guard(target, "button or toggle binding", [&] { op->invoke(*target, args); });
    // The first fitting component ends the search, so one call runs at most one operation.
    return;
  }
}

}  // namespace fc
