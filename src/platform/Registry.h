#pragma once
// The one registry of component types, their fields (read and written as text, set from scene files) and
// their operations (called by button bindings, animation events and `forecourt drive`). A name in a
// scene file or a script is the name registered here, which is the name in the code.
#include <array>
#include <charconv>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Component.h"
#include "platform/Locale.h"
#include "platform/Math.h"
#include "platform/Value.h"

namespace fc {

class SceneObject;
class Scene;
class StateHook;
struct AnimController;

// A field value that cannot be read or written (wrong form, unknown path, no such element).
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What printing and reading field texts depends on.
struct TextContext {
  const NumberSymbols* numbers = nullptr;
};

// Turns a reference in a scene file or a script into an object.
class ResolveContext {
 public:
  virtual ~ResolveContext() = default;
  // The object at `path`, or null. Scene files use paths from a root; copies of templates from their root.
  virtual SceneObject* Resolve(std::string_view path) = 0;
  virtual const TextContext& Text() const = 0;
};

// ----- value traits: how a field type is printed, read and set from JSON -----

template <class T, class Enable = void>
struct FieldTraits;  // specialised below and by the types that want to be fields

std::string JsonToString(const nlohmann::json& j);  // for messages
bool JsonIsNumber(const nlohmann::json& j);
double JsonNumber(const nlohmann::json& j);
bool JsonIsString(const nlohmann::json& j);
std::string JsonString(const nlohmann::json& j);
bool JsonIsBool(const nlohmann::json& j);
bool JsonBool(const nlohmann::json& j);
bool JsonIsArray(const nlohmann::json& j);
std::size_t JsonSize(const nlohmann::json& j);
const nlohmann::json& JsonAt(const nlohmann::json& j, std::size_t i);
// A reference in a scene file: "Path/To/Object", {"ref": "Path"} or null.
std::optional<std::string> JsonRefPath(const nlohmann::json& j);

template <>
struct FieldTraits<int> {
  static constexpr const char* kName = "int";
  static constexpr bool kPlain = true;
  static std::string ToText(int v, const TextContext&) { return std::to_string(v); }
  static int FromText(std::string_view t, ResolveContext&) {
    int v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
      throw FieldError("'" + std::string(t) + "' is not a whole number");
    return v;
  }
  static int FromJson(const nlohmann::json& j, ResolveContext&) {
    if (!JsonIsNumber(j)) throw FieldError("expected a whole number, got " + JsonToString(j));
    return static_cast<int>(JsonNumber(j));
  }
};

template <>
struct FieldTraits<float> {
  static constexpr const char* kName = "float";
  static constexpr bool kPlain = true;
  static std::string ToText(float v, const TextContext&) { return FloatText(v); }
  static float FromText(std::string_view t, ResolveContext&) {
    float v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size())
      throw FieldError("'" + std::string(t) + "' is not a number");
    return v;
  }
  static float FromJson(const nlohmann::json& j, ResolveContext&) {
    if (!JsonIsNumber(j)) throw FieldError("expected a number, got " + JsonToString(j));
    return static_cast<float>(JsonNumber(j));
  }
};

template <>
struct FieldTraits<bool> {
  static constexpr const char* kName = "bool";
  static constexpr bool kPlain = true;
  static std::string ToText(bool v, const TextContext&) { return v ? "true" : "false"; }
  static bool FromText(std::string_view t, ResolveContext&) {
    if (t == "true" || t == "1") return true;
    if (t == "false" || t == "0") return false;
    throw FieldError("'" + std::string(t) + "' is not true or false");
  }
  static bool FromJson(const nlohmann::json& j, ResolveContext&) {
    if (JsonIsBool(j)) return JsonBool(j);
    if (JsonIsNumber(j)) return JsonNumber(j) != 0;
    throw FieldError("expected true or false, got " + JsonToString(j));
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr const char* kName = "text";
  static constexpr bool kPlain = true;
  static std::string ToText(const std::string& v, const TextContext&) { return v; }
  static std::string FromText(std::string_view t, ResolveContext&) { return std::string(t); }
  static std::string FromJson(const nlohmann::json& j, ResolveContext&) {
    if (!JsonIsString(j)) throw FieldError("expected a text, got " + JsonToString(j));
    return JsonString(j);
  }
};

template <>
struct FieldTraits<Vec3> {
  static constexpr const char* kName = "vector";
  static constexpr bool kPlain = true;
  static std::string ToText(Vec3 v, const TextContext&) { return VecText(v); }
  static Vec3 FromText(std::string_view t, ResolveContext&) {
    Vec3 v;
    if (!ParseVec3(t, v)) throw FieldError("'" + std::string(t) + "' is not a vector (x, y, z)");
    return v;
  }
  static Vec3 FromJson(const nlohmann::json& j, ResolveContext&) {
    if (!JsonIsArray(j) || JsonSize(j) != 3) throw FieldError("expected [x, y, z], got " + JsonToString(j));
    return {static_cast<float>(JsonNumber(JsonAt(j, 0))), static_cast<float>(JsonNumber(JsonAt(j, 1))),
            static_cast<float>(JsonNumber(JsonAt(j, 2)))};
  }
};

template <>
struct FieldTraits<Vec2> {
  static constexpr const char* kName = "vector";
  static constexpr bool kPlain = true;
  static std::string ToText(Vec2 v, const TextContext&) { return VecText(v); }
  static Vec2 FromText(std::string_view t, ResolveContext&) {
    Vec2 v;
    if (!ParseVec2(t, v)) throw FieldError("'" + std::string(t) + "' is not a vector (x, y)");
    return v;
  }
  static Vec2 FromJson(const nlohmann::json& j, ResolveContext&) {
    if (!JsonIsArray(j) || JsonSize(j) != 2) throw FieldError("expected [x, y], got " + JsonToString(j));
    return {static_cast<float>(JsonNumber(JsonAt(j, 0))), static_cast<float>(JsonNumber(JsonAt(j, 1)))};
  }
};

// A reference to a scene object.
std::string ObjectRefText(const SceneObject* o);
SceneObject* ResolveRef(std::string_view path, ResolveContext& ctx);
Component* FindComponentOn(SceneObject* o, std::type_index type);

template <>
struct FieldTraits<SceneObject*> {
  static constexpr const char* kName = "object";
  static constexpr bool kReference = true;
  static std::string ToText(const SceneObject* v, const TextContext&) { return ObjectRefText(v); }
  static SceneObject* FromText(std::string_view t, ResolveContext& ctx) { return ResolveRef(t, ctx); }
  static SceneObject* FromJson(const nlohmann::json& j, ResolveContext& ctx) {
    auto p = JsonRefPath(j);
    return p ? ResolveRef(*p, ctx) : nullptr;
  }
  static SceneObject* Object(SceneObject* v) { return v; }
};

// A reference to a component: written as the path of its object.
template <class T>
struct FieldTraits<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static constexpr const char* kName = "component";
  static constexpr bool kReference = true;
  static std::string ToText(const T* v, const TextContext&) {
    return ObjectRefText(v ? &v->Object() : nullptr);
  }
  static T* Get(SceneObject* o, std::string_view what) {
    if (!o) return nullptr;
    Component* c = FindComponentOn(o, typeid(T));
    if (!c) throw FieldError("object '" + ObjectRefText(o) + "' has no " + std::string(what));
    return static_cast<T*>(c);
  }
  static T* FromText(std::string_view t, ResolveContext& ctx) {
    return Get(ResolveRef(t, ctx), typeid(T).name());
  }
  static T* FromJson(const nlohmann::json& j, ResolveContext& ctx) {
    auto p = JsonRefPath(j);
    return p ? Get(ResolveRef(*p, ctx), typeid(T).name()) : nullptr;
  }
  static SceneObject* Object(T* v) { return v ? &v->Object() : nullptr; }
};

template <class T, class = void>
struct IsRefType : std::false_type {};
template <class T>
struct IsRefType<T, std::void_t<decltype(FieldTraits<T>::kReference)>> : std::true_type {};

// A type whose traits say kPlain: its value read from JSON depends on the JSON alone (no object looked up,
// no locale's notation), so the copies of a template can share one conversion.
template <class T, class = void>
struct IsPlainType : std::false_type {};
template <class T>
struct IsPlainType<T, std::void_t<decltype(FieldTraits<T>::kPlain)>>
    : std::bool_constant<FieldTraits<T>::kPlain> {};

// Lists: std::vector<E> and std::array<E, N>, element by element.
template <class L>
struct ListTraits {
  static constexpr bool kList = false;
};
template <class E>
struct ListTraits<std::vector<E>> {
  static constexpr bool kList = true;
  static constexpr bool kResizable = true;
  using Element = E;
};
template <class E, std::size_t N>
struct ListTraits<std::array<E, N>> {
  static constexpr bool kList = true;
  static constexpr bool kResizable = false;
  using Element = E;
};

// ----- fields -----

// A field's value converted from JSON once, set on any number of components of the field's type.
class PreparedValue {
 public:
  virtual ~PreparedValue() = default;
  virtual void SetOn(Component& c) const = 0;
};

class FieldAccess {
 public:
  FieldAccess(std::string name, std::string typeName)
      : name_(std::move(name)), typeName_(std::move(typeName)) {}
  virtual ~FieldAccess() = default;
  const std::string& Name() const { return name_; }
  const std::string& TypeName() const { return typeName_; }

  virtual bool IsList() const { return false; }
  virtual std::size_t Size(const Component&) const { return 0; }
  // Printed as text (ints in decimal digits, bools true/false, floats shortest with a full stop, decimal
  // numbers in the current locale, references as object paths, lists as "[a, b]").
  virtual std::string Get(const Component& c, const TextContext& t,
                          std::optional<std::size_t> index) const = 0;
  virtual void SetText(Component& c, std::string_view text, ResolveContext& ctx,
                       std::optional<std::size_t> index) const = 0;
  virtual void SetJson(Component& c, const nlohmann::json& j, ResolveContext& ctx) const = 0;
  // The value of `j` converted once, for a field whose value the JSON alone decides (SetOn then sets what
  // SetJson would); null for the others (references, decimal numbers), which must be read for each
  // component. Throws what SetJson would throw for a bad value.
  virtual std::unique_ptr<const PreparedValue> Prepare(const nlohmann::json&, ResolveContext&) const {
    return nullptr;
  }
  // For reference fields: the object referred to (element `index` of a list).
  virtual SceneObject* Object(const Component&, std::optional<std::size_t>) const { return nullptr; }
  virtual bool IsReference() const { return false; }

 private:
  std::string name_, typeName_;
};

namespace detail {

[[noreturn]] void ThrowIndex(const std::string& field, std::size_t i, std::size_t size);
[[noreturn]] void ThrowNotList(const std::string& field);

template <class T>
std::string PrintValue(const T& v, const TextContext& t) {
  if constexpr (ListTraits<T>::kList) {
    std::string s = "[";
    for (std::size_t i = 0; i < v.size(); ++i) {
      if (i) s += ", ";
      s += FieldTraits<typename ListTraits<T>::Element>::ToText(v[i], t);
    }
    return s + "]";
  } else {
    return FieldTraits<T>::ToText(v, t);
  }
}

template <class T>
T ReadJson(const nlohmann::json& j, ResolveContext& ctx) {
  if constexpr (ListTraits<T>::kList) {
    using E = typename ListTraits<T>::Element;
    if (!JsonIsArray(j)) throw FieldError("expected a list, got " + JsonToString(j));
    T out{};
    if constexpr (ListTraits<T>::kResizable) {
      for (std::size_t i = 0; i < JsonSize(j); ++i)
        out.push_back(FieldTraits<E>::FromJson(JsonAt(j, i), ctx));
    } else {
      if (JsonSize(j) != out.size())
        throw FieldError("expected a list of " + std::to_string(out.size()) + ", got " +
                         std::to_string(JsonSize(j)));
      for (std::size_t i = 0; i < out.size(); ++i) out[i] = FieldTraits<E>::FromJson(JsonAt(j, i), ctx);
    }
    return out;
  } else {
    return FieldTraits<T>::FromJson(j, ctx);
  }
}

// Get/set through a member pointer or through getter and setter functions.
template <class C, class T>
class TypedField final : public FieldAccess {
 public:
  using Getter = std::function<T(const C&)>;
  using Setter = std::function<void(C&, T)>;
  TypedField(std::string name, Getter get, Setter set)
      : FieldAccess(std::move(name), TypeLabel()), get_(std::move(get)), set_(std::move(set)) {}

  static std::string TypeLabel() {
    if constexpr (ListTraits<T>::kList)
      return std::string("list of ") + FieldTraits<typename ListTraits<T>::Element>::kName;
    else
      return FieldTraits<T>::kName;
  }

  bool IsList() const override { return ListTraits<T>::kList; }
  bool IsReference() const override {
    if constexpr (ListTraits<T>::kList)
      return IsRefType<typename ListTraits<T>::Element>::value;
    else
      return IsRefType<T>::value;
  }
  std::size_t Size(const Component& c) const override {
    if constexpr (ListTraits<T>::kList)
      return get_(static_cast<const C&>(c)).size();
    else
      return 0;
  }
  std::string Get(const Component& c, const TextContext& t, std::optional<std::size_t> index) const override {
    T v = get_(static_cast<const C&>(c));
    if (!index) return PrintValue(v, t);
    if constexpr (ListTraits<T>::kList) {
      if (*index >= v.size()) ThrowIndex(Name(), *index, v.size());
      return FieldTraits<typename ListTraits<T>::Element>::ToText(v[*index], t);
    } else {
      ThrowNotList(Name());
    }
  }
  void SetText(Component& c, std::string_view text, ResolveContext& ctx,
               std::optional<std::size_t> index) const override {
    C& self = static_cast<C&>(c);
    if constexpr (ListTraits<T>::kList) {
      if (!index) throw FieldError("field " + Name() + " is a list: set one element, as " + Name() + "[0]");
      T v = get_(self);
      if (*index >= v.size()) ThrowIndex(Name(), *index, v.size());
      v[*index] = FieldTraits<typename ListTraits<T>::Element>::FromText(text, ctx);
      set_(self, std::move(v));
    } else {
      if (index) ThrowNotList(Name());
      set_(self, FieldTraits<T>::FromText(text, ctx));
    }
  }
  void SetJson(Component& c, const nlohmann::json& j, ResolveContext& ctx) const override {
    set_(static_cast<C&>(c), ReadJson<T>(j, ctx));
  }
  std::unique_ptr<const PreparedValue> Prepare(const nlohmann::json& j, ResolveContext& ctx) const override {
    if constexpr (IsPlain()) {
      return std::make_unique<Prepared>(*this, ReadJson<T>(j, ctx));
    } else {
      return nullptr;
    }
  }
  SceneObject* Object(const Component& c, std::optional<std::size_t> index) const override {
    if constexpr (ListTraits<T>::kList) {
      using E = typename ListTraits<T>::Element;
      if constexpr (IsRefType<E>::value) {
        T v = get_(static_cast<const C&>(c));
        if (!index) return nullptr;
        if (*index >= v.size()) ThrowIndex(Name(), *index, v.size());
        return FieldTraits<E>::Object(v[*index]);
      }
    } else if constexpr (IsRefType<T>::value) {
      if (index) ThrowNotList(Name());
      return FieldTraits<T>::Object(get_(static_cast<const C&>(c)));
    }
    return nullptr;
  }

 private:
  static constexpr bool IsPlain() {
    if constexpr (ListTraits<T>::kList)
      return IsPlainType<typename ListTraits<T>::Element>::value;
    else
      return IsPlainType<T>::value;
  }
  // The setter gets a copy of the value each time, where SetJson hands it a fresh conversion: the same value.
  class Prepared final : public PreparedValue {
   public:
    Prepared(const TypedField& field, T value) : field_(field), value_(std::move(value)) {}
    void SetOn(Component& c) const override { field_.set_(static_cast<C&>(c), value_); }

   private:
    const TypedField& field_;
    T value_;
  };

  Getter get_;
  Setter set_;
};

// ----- operation arguments and results -----

template <class T, class = void>
struct ArgTraits;

Value ConvertArg(const Value& v, int kind, const std::string& op);  // kind: 0 int, 1 float, 2 text, 3 bool
SceneObject* ArgObject(const Value& v, Component& self);

template <>
struct ArgTraits<int> {
  static int From(const Value& v, Component&, const std::string& op) {
    return static_cast<int>(std::get<std::int64_t>(ConvertArg(v, 0, op)));
  }
};
template <>
struct ArgTraits<float> {
  static float From(const Value& v, Component&, const std::string& op) {
    return static_cast<float>(std::get<double>(ConvertArg(v, 1, op)));
  }
};
template <>
struct ArgTraits<double> {
  static double From(const Value& v, Component&, const std::string& op) {
    return std::get<double>(ConvertArg(v, 1, op));
  }
};
template <>
struct ArgTraits<bool> {
  static bool From(const Value& v, Component&, const std::string& op) {
    return std::get<std::int64_t>(ConvertArg(v, 3, op)) != 0;
  }
};
template <>
struct ArgTraits<std::string> {
  static std::string From(const Value& v, Component&, const std::string& op) {
    return std::get<std::string>(ConvertArg(v, 2, op));
  }
};
template <>
struct ArgTraits<std::string_view> : ArgTraits<std::string> {};
template <>
struct ArgTraits<Vec3> {
  static Vec3 From(const Value& v, Component&, const std::string& op) {
    Vec3 out;
    if (!ParseVec3(std::get<std::string>(ConvertArg(v, 2, op)), out))
      throw FieldError(op + ": argument is not a vector (x, y, z)");
    return out;
  }
};
template <>
struct ArgTraits<SceneObject*> {
  static SceneObject* From(const Value& v, Component& self, const std::string&) { return ArgObject(v, self); }
};

std::string ResultText(const std::pair<SceneObject*, int>& r);

template <class R>
std::string ToResultText(R&& r, Component& self) {
  using T = std::decay_t<R>;
  if constexpr (std::is_same_v<T, Routine>) {
    self.StartRoutine(std::forward<R>(r));  // an operation that returns a routine runs it on its component
    return "";
  } else if constexpr (std::is_same_v<T, std::pair<SceneObject*, int>>) {
    return ResultText(r);
  } else if constexpr (std::is_same_v<T, std::string_view>) {
    return std::string(r);
  } else {
    TextContext t{};
    return FieldTraits<T>::ToText(r, t);
  }
}

}  // namespace detail

struct OpInfo {
  std::string name;
  std::size_t arity = 0;
  // Runs the operation; returns its result as text ("" when it has none). Throws what the operation throws.
  std::function<std::string(Component&, std::span<const Value>)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for types that only code adds
  std::vector<std::unique_ptr<FieldAccess>> fields;
  std::vector<OpInfo> ops;

  const FieldAccess* Field(std::string_view name) const;
  // The operation of that name taking `arity` arguments; with several, the one with that many.
  const OpInfo* Op(std::string_view name, std::size_t arity) const;
  bool HasOp(std::string_view name) const;
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class T>
  TypeBuilder& Field(std::string name, T C::*member) {
    info_.fields.push_back(std::make_unique<detail::TypedField<C, T>>(
        std::move(name), [member](const C& c) { return c.*member; },
        [member](C& c, T v) { c.*member = std::move(v); }));
    return *this;
  }
  // A field read and written through functions (a property).
  template <class T>
  TypeBuilder& Property(std::string name, std::function<T(const C&)> get, std::function<void(C&, T)> set) {
    info_.fields.push_back(
        std::make_unique<detail::TypedField<C, T>>(std::move(name), std::move(get), std::move(set)));
    return *this;
  }

  template <class R, class... A>
  TypeBuilder& Op(std::string name, R (C::*fn)(A...)) {
    return AddOp<R, A...>(std::move(name),
                          [fn](C& c, A... a) -> R { return (c.*fn)(std::forward<A>(a)...); });
  }
  template <class R, class... A>
  TypeBuilder& Op(std::string name, R (C::*fn)(A...) const) {
    return AddOp<R, A...>(std::move(name),
                          [fn](C& c, A... a) -> R { return (c.*fn)(std::forward<A>(a)...); });
  }

 private:
  template <class R, class... A, class F>
  TypeBuilder& AddOp(std::string name, F f) {
    OpInfo op;
    op.name = name;
    op.arity = sizeof...(A);
    op.invoke = [f, name](Component& self, std::span<const Value> args) -> std::string {
      self.WakeUp();  // whatever the operation changes, the component's frame steps see it
      if (args.size() != sizeof...(A))
        throw FieldError(name + " takes " + std::to_string(sizeof...(A)) + " argument(s), got " +
                         std::to_string(args.size()));
      return Call<R, A...>(f, static_cast<C&>(self), args, name, std::index_sequence_for<A...>{});
    };
    info_.ops.push_back(std::move(op));
    return *this;
  }
  template <class R, class... A, class F, std::size_t... I>
  static std::string Call(F& f, C& self, std::span<const Value> args, const std::string& name,
                          std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      f(self, detail::ArgTraits<std::decay_t<A>>::From(args[I], self, name)...);
      return "";
    } else {
      return detail::ToResultText(f(self, detail::ArgTraits<std::decay_t<A>>::From(args[I], self, name)...),
                                  self);
    }
  }
  TypeInfo& info_;
};

// A state hook of the animation controller: code attached to a state, told every frame the state runs
// and when it ends.
struct AnimStateInfo;
class Animator;
class StateHook {
 public:
  virtual ~StateHook() = default;
  virtual void OnStateUpdate(Animator&, const AnimStateInfo&, int /*layer*/) {}
  virtual void OnStateExit(Animator&, const AnimStateInfo&, int /*layer*/) {}
  // Whether all OnStateUpdate does is write to the animator's log: where that log keeps nothing, the
  // animator need not tell it every frame.
  virtual bool UpdateOnlyLogs() const { return false; }
};

class Engine;

class Registry {
 public:
  Registry();
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // Registers component type C under `name`; C::Describe(TypeBuilder<C>&) adds its fields and operations.
  template <class C>
  TypeBuilder<C> Add(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(C);
    if constexpr (std::is_default_constructible_v<C>) info->create = [] { return std::make_unique<C>(); };
    TypeInfo& ref = *info;
    Insert(std::move(info));
    TypeBuilder<C> b(ref);
    if constexpr (requires(TypeBuilder<C> & tb) { C::Describe(tb); }) C::Describe(b);
    return b;
  }
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* FindByType(std::type_index type) const;
  // FindByType(typeid(Transform)), kept: every new object adds its Transform.
  const TypeInfo* TransformType() const { return transform_; }
  std::vector<const TypeInfo*> Types() const;

  using HookFactory = std::function<std::unique_ptr<StateHook>()>;
  void AddStateHook(std::string name, HookFactory f) { hooks_[std::move(name)] = std::move(f); }
  std::unique_ptr<StateHook> MakeStateHook(std::string_view name) const;
  bool HasStateHook(std::string_view name) const { return hooks_.contains(std::string(name)); }

  // Animation controllers that are made by code (for instance from the station layout) rather than read
  // from assets/animations/NAME.json.
  using ControllerFactory = std::function<std::shared_ptr<const AnimController>(Engine&)>;
  void AddController(std::string name, ControllerFactory f) { controllers_[std::move(name)] = std::move(f); }
  const ControllerFactory* FindController(std::string_view name) const;

 private:
  void Insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
  const TypeInfo* transform_ = nullptr;
  std::unordered_map<std::string, HookFactory> hooks_;
  std::unordered_map<std::string, ControllerFactory> controllers_;
};

}  // namespace fc
