/*
 * Holds the non-template half of component reflection: JSON access, reference lookup, argument
 * conversion and the type tables. The header sees only a forward declaration of the JSON type, so
 * its field templates read values through the small functions here. A reference goes from path
 * text through ResolveRef to an object and, for component fields, on to FindComponentOn. Operation
 * arguments pass through ConvertArg or ArgObject before the call. Bad values throw FieldError,
 * while looking up an unregistered type, hook or controller gives null.
 */
#include "platform/Registry.h"

#include <nlohmann/json.hpp>

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace fc {

std::string JsonToString(const nlohmann::json& j) {
  return j.dump();
}
bool JsonIsNumber(const nlohmann::json& j) {
  return j.is_number();
}
double JsonNumber(const nlohmann::json& j) {
  // Checked here as well because the vector fields pass their elements in without asking
  // JsonIsNumber first.
  if (!j.is_number()) throw FieldError("expected a number, got " + j.dump());
  return j.get<double>();
}
bool JsonIsString(const nlohmann::json& j) {
  return j.is_string();
}
// Callers test JsonIsString first; otherwise the JSON library's own exception would surface
// instead of FieldError.
std::string JsonString(const nlohmann::json& j) {
  return j.get<std::string>();
}
bool JsonIsBool(const nlohmann::json& j) {
  return j.is_boolean();
}
bool JsonBool(const nlohmann::json& j) {
  return j.get<bool>();
}
bool JsonIsArray(const nlohmann::json& j) {
  return j.is_array();
}
std::size_t JsonSize(const nlohmann::json& j) {
  return j.size();
}
const nlohmann::json& JsonAt(const nlohmann::json& j, std::size_t i) {
  return j.at(i);
}

// No value means a deliberate null reference. An empty string is still a path and goes on to be
// resolved.
std::optional<std::string> JsonRefPath(const nlohmann::json& j) {
  if (j.is_null()) return std::nullopt;
  if (j.is_string()) return j.get<std::string>();
  if (j.is_object() && j.contains("ref") && j["ref"].is_string()) return j["ref"].get<std::string>();
  throw FieldError("expected a reference (an object path), got " + j.dump());
}

std::string ObjectRefText(const SceneObject* o) {
  return o ? o->Path() : "none";
}

SceneObject* ResolveRef(std::string_view path, ResolveContext& ctx) {
  SceneObject* o = ctx.Resolve(path);
  if (!o) throw FieldError("no object at '" + std::string(path) + "'");
  return o;
}

// Matches the exact dynamic type, so a component derived from the wanted type is passed over; the
// first match in component order wins. The object must not be null.
Component* FindComponentOn(SceneObject* o, std::type_index type) {
  for (const auto& c : o->Components()) {
    const Component& component = *c;
    if (std::type_index(typeid(component)) == type) return c.get();
  }
  return nullptr;
}

namespace detail {

void ThrowIndex(const std::string& field, std::size_t i, std::size_t size) {
  throw FieldError("field " + field + " has " + std::to_string(size) + " entries; there is no [" +
                   std::to_string(i) + "]");
}
void ThrowNotList(const std::string& field) {
  throw FieldError("field " + field + " is not a list");
}

// Each kind must return the one alternative its ArgTraits takes out with std::get: std::int64_t
// for 0 and 3, double for 1, std::string for 2.
Value ConvertArg(const Value& v, int kind, const std::string& op) {
  auto bad = [&](const char* what) -> FieldError {
    return FieldError(op + ": argument '" + ValueText(v) + "' is not " + what);
  };
  switch (kind) {
    case 0:  // int
      if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
      if (const auto* d = std::get_if<double>(&v)) {
        // The number 4.0 passes as 4 and 4.5 is refused.
        if (*d == static_cast<double>(static_cast<std::int64_t>(*d))) return static_cast<std::int64_t>(*d);
        throw bad("a whole number");
      }
      if (const auto* s = std::get_if<std::string>(&v)) {
        std::int64_t out = 0;
        auto r = std::from_chars(s->data(), s->data() + s->size(), out);
        // The whole text must be used up: "12" gives 12, but "12a" and even "4.0" stop early and
        // are refused.
        if (r.ec == std::errc() && r.ptr == s->data() + s->size()) return out;
      }
      throw bad("a whole number");
    case 1:  // float
      if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
      if (const auto* d = std::get_if<double>(&v)) return *d;
      if (const auto* s = std::get_if<std::string>(&v)) {
        double out = 0;
        auto r = std::from_chars(s->data(), s->data() + s->size(), out);
        if (r.ec == std::errc() && r.ptr == s->data() + s->size()) return out;
      }
      throw bad("a number");
    case 2:  // text
      if (const auto* s = std::get_if<std::string>(&v)) return *s;
      if (std::holds_alternative<std::monostate>(v)) throw bad("a text");
      return ValueText(v);
    default:  // bool
      // Truth travels as 0 or 1, so 7 becomes 1. A double is refused, as is a text other than true
      // or false.
      if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<std::int64_t>(*i != 0);
      if (const auto* s = std::get_if<std::string>(&v)) {
        if (*s == "true") return std::int64_t{1};
        if (*s == "false") return std::int64_t{0};
      }
      throw bad("true or false");
  }
}

// Never returns null, so an operation taking an object cannot be handed "none" through this path
// unless an object is found under that text.
SceneObject* ArgObject(const Value& v, Component& self) {
  const auto* s = std::get_if<std::string>(&v);
  if (!s) throw FieldError("argument '" + ValueText(v) + "' is not an object path");
  Scene& scene = self.GetScene();
  SceneObject* o = scene.FindPath(*s);
  if (!o) o = scene.FindAny(*s);
  if (!o) throw FieldError("no object at '" + *s + "'");
  return o;
}

std::string ResultText(const std::pair<SceneObject*, int>& r) {
  return (r.first ? r.first->Name() : std::string("none")) + " " + std::to_string(r.second);
}

}  // namespace detail

const FieldAccess* TypeInfo::Field(std::string_view n) const {
  for (const auto& f : fields)
    if (f->Name() == n) return f.get();
  return nullptr;
}

// An exact arity wins; failing that, the last operation of that name is returned, so that invoking
// it reports the wrong argument count. With forms taking 1 and 2 arguments, asking for 3 gives
// whichever was registered later.
const OpInfo* TypeInfo::Op(std::string_view n, std::size_t arity) const {
  const OpInfo* any = nullptr;
  for (const auto& o : ops)
    if (o.name == n) {
      if (o.arity == arity) return &o;
      any = &o;
    }
  return any;
}

bool TypeInfo::HasOp(std::string_view n) const {
  for (const auto& o : ops)
    if (o.name == n) return true;
  return false;
}

Registry::Registry() = default;
Registry::~Registry() = default;

void Registry::Insert(std::unique_ptr<TypeInfo> info) {
  // Tested before any table changes, so a refused duplicate leaves the registry as it was.
  if (byName_.contains(info->name)) throw std::logic_error("component type registered twice: " + info->name);
  // The tables point at the TypeInfo on the heap, which stays put when types_ grows or takes
  // ownership below.
  byName_[info->name] = info.get();
  byType_[info->type] = info.get();
  if (info->type == typeid(Transform)) transform_ = info.get();  // what byType_ now says for it
  types_.push_back(std::move(info));
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindByType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::Types() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types_) out.push_back(t.get());
  return out;
}

// Runs the factory on each call, and the caller owns the result.
std::unique_ptr<StateHook> Registry::MakeStateHook(std::string_view name) const {
  auto it = hooks_.find(std::string(name));
  return it == hooks_.end() ? nullptr : it->second();
}

const Registry::ControllerFactory* Registry::FindController(std::string_view name) const {
  auto it = controllers_.find(std::string(name));
  return it == controllers_.end() ? nullptr : &it->second;
}

}  // namespace fc
