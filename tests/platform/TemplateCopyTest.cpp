// Copies of a template are built from its compiled form: they must be the copies its JSON builds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Physics.h"
#include "platform/SceneBuilder.h"
#include "station/DecimalNumberField.h"
#include "support/Probe.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

// A field whose value depends on the locale's notation: it cannot be converted once for every copy.
class Price final : public Component {
 public:
  static void Describe(TypeBuilder<Price>& t) { t.Field("amount", &Price::amount); }
  DecimalNumber amount;
};

void RegisterTypes(Registry& r) {
  RegisterProbe(r);
  r.Add<Price>("Price");
}

// Where `o` is seen from the copy's root: a path inside the copy, or the scene path of an object outside.
std::string Where(const SceneObject* root, const SceneObject* o) {
  if (!o) return "none";
  std::vector<std::string> names;  // from `o` upwards
  for (const SceneObject* up = o; up; up = up->Parent()) {
    if (up == root) {
      std::string path = "copy:";
      for (auto n = names.rbegin(); n != names.rend(); ++n) path += (n == names.rbegin() ? "" : "/") + *n;
      return path;
    }
    names.push_back(up->Name());
  }
  return "scene:" + o->Path();
}

// Everything a copy is made of, object by object: names, tags, flags, ids in creation order, local
// transforms bit for bit, components in order, and every field (references by where they point).
void ExpectSameCopy(const SceneObject& jsonRoot, const SceneObject& jsonObj, const SceneObject& root,
                    const SceneObject& obj, const TextContext& text) {
  SCOPED_TRACE(obj.Path());
  EXPECT_EQ(obj.Name(), jsonObj.Name());
  EXPECT_EQ(obj.Tag(), jsonObj.Tag());
  EXPECT_EQ(obj.ActiveSelf(), jsonObj.ActiveSelf());
  EXPECT_EQ(obj.Id() - root.Id(), jsonObj.Id() - jsonRoot.Id());
  EXPECT_TRUE(SameBits(obj.GetTransform().LocalPosition(), jsonObj.GetTransform().LocalPosition()));
  EXPECT_TRUE(SameBits(obj.GetTransform().LocalEuler(), jsonObj.GetTransform().LocalEuler()));
  EXPECT_TRUE(SameBits(obj.GetTransform().LocalScale(), jsonObj.GetTransform().LocalScale()));
  ASSERT_EQ(obj.Components().size(), jsonObj.Components().size());
  for (std::size_t i = 0; i < obj.Components().size(); ++i) {
    const Component& c = *obj.Components()[i];
    const Component& j = *jsonObj.Components()[i];
    ASSERT_EQ(c.Type(), j.Type());
    ASSERT_NE(c.Type(), nullptr);
    for (const auto& f : c.Type()->fields) {
      SCOPED_TRACE(c.TypeName() + "." + f->Name());
      if (!f->IsReference()) {
        EXPECT_EQ(f->Get(c, text, std::nullopt), f->Get(j, text, std::nullopt));
      } else if (!f->IsList()) {
        EXPECT_EQ(Where(&root, f->Object(c, std::nullopt)), Where(&jsonRoot, f->Object(j, std::nullopt)));
      } else {
        ASSERT_EQ(f->Size(c), f->Size(j));
        for (std::size_t k = 0; k < f->Size(c); ++k)
          EXPECT_EQ(Where(&root, f->Object(c, k)), Where(&jsonRoot, f->Object(j, k)));
      }
    }
  }
  ASSERT_EQ(obj.ChildCount(), jsonObj.ChildCount());
  for (std::size_t i = 0; i < obj.ChildCount(); ++i)
    ExpectSameCopy(jsonRoot, *jsonObj.Child(i), root, *obj.Child(i), text);
}

TEST(TemplateCopyTest, ACompiledCopyIsTheCopyItsJsonBuilds) {
  TestEngine t(RegisterTypes);
  t.Load("Lifecycle");
  // Nested objects, object properties, several components (the Transform named as one too), values of
  // every kind, and references to the root (""), to children, to a grandchild and to a component.
  const nlohmann::json doc = nlohmann::json::parse(R"({
    "name": "Truck", "tag": "Vehicle", "position": [1.5, 0, -2], "rotation": [0, 90, 0], "scale": [2, 2, 2],
    "components": [
      {"type": "Probe", "label": "cab", "count": 3, "speed": 0.1, "flag": true, "where": [0.3, 0.7, 1e-3],
       "numbers": [4, 5], "other": "Trailer/Axle", "things": ["", "Trailer", null], "peer": "Trailer"},
      {"type": "Transform", "localScale": [1, 3, 1]},
      {"type": "BoxCollider", "size": [0.9, 0.7, 1.9]}
    ],
    "children": [
      {"name": "Trailer", "active": false, "position": [0, 0, -4],
       "components": [{"type": "Probe", "label": "trailer", "other": "", "peer": "Trailer"}],
       "children": [{"name": "Axle"}, {"name": "Lamp", "tag": "Light"}]},
      {"name": "Trailer"}
    ]
  })");
  SceneObject* parent = t.scene().FindPath("D");
  SceneObject* fromJson = SceneBuilder::BuildCopy(t.engine(), t.scene(), doc, parent, "Truck");
  auto compiled = SceneBuilder::Compile(t.engine(), doc);
  ASSERT_NE(compiled, nullptr);
  SceneObject* copy = SceneBuilder::BuildCompiledCopy(t.engine(), t.scene(), *compiled, parent, "Truck");
  SceneObject* second = SceneBuilder::BuildCompiledCopy(t.engine(), t.scene(), *compiled, parent, "Truck");
  ExpectSameCopy(*fromJson, *fromJson, *copy, *copy, t.engine().Text());
  ExpectSameCopy(*fromJson, *fromJson, *second, *second, t.engine().Text());
  EXPECT_EQ(copy->Get<Probe>()->things[0], copy) << "a copy's references point into itself";
  EXPECT_EQ(second->Parent(), parent);
  EXPECT_EQ(parent->Child(parent->ChildCount() - 1), second) << "a copy goes last among its siblings";
}

TEST(TemplateCopyTest, AValueInTheLocalesNotationIsReadForEachCopy) {
  // "Priced" holds the amount "2,5": two and a half where a comma is the decimal mark, another number
  // where it groups digits. A value converted once would follow the first copy's locale forever.
  TestEngine t(RegisterTypes);
  t.Load("Lifecycle");
  const NumberSymbols english{".", ",", "-"};
  const DecimalNumber twoAndAHalf = *DecimalNumber::TryParse("2.5", english);
  auto amount = [&t] { return t.engine().Instantiate("Priced", nullptr)->Get<Price>()->amount; };
  t.device().SetLocale(SimpleLocale::German());
  EXPECT_EQ(amount(), twoAndAHalf);
  t.device().SetLocale(SimpleLocale::English());
  ASSERT_TRUE(DecimalNumber::TryParse("2,5", english));
  EXPECT_NE(*DecimalNumber::TryParse("2,5", english), twoAndAHalf);
  EXPECT_EQ(amount(), *DecimalNumber::TryParse("2,5", english));
  t.device().SetLocale(SimpleLocale::German());
  EXPECT_EQ(amount(), twoAndAHalf);
}

TEST(TemplateCopyTest, ABrokenTemplateIsReportedAndLeavesNothingBehind) {
  // Built from its JSON, and from its compiled form where it has one (faults found only while the
  // fields of a copy are set): the same message, and no half-built copy left in the scene.
  struct Case {
    const char* why;
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {"an unknown component type on the root", R"({"name": "T", "components": [{"type": "Nope"}]})",
       "template T: object 'D/T': unknown component type 'Nope'"},
      {"an unknown property on a child", R"({"name": "T", "children": [{"name": "C", "colour": 1}]})",
       "template T: object 'D/T/C': unknown object property 'colour'"},
      {"a field value of the wrong kind",
       R"({"name": "T", "components": [{"type": "Probe", "count": "many"}]})",
       "template T: object 'D/T': Probe.count: expected a whole number, got \"many\""},
      {"a reference to nothing in the copy",
       R"({"name": "T", "children": [{"name": "C", "components": [{"type": "Probe", "other": "Nowhere"}]}]})",
       "template T: object 'D/T/C': Probe.other: no object at 'Nowhere'"},
  };
  TestEngine t(RegisterTypes);
  t.Load("Lifecycle");
  SceneObject* parent = t.scene().FindPath("D");
  const std::size_t objects = t.scene().ObjectCount(), children = parent->ChildCount();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const nlohmann::json doc = nlohmann::json::parse(c.json);
    auto compiled = SceneBuilder::Compile(t.engine(), doc);
    for (bool fromJson : {true, false}) {
      if (!fromJson && !compiled) continue;
      SCOPED_TRACE(fromJson ? "from the JSON" : "compiled");
      try {
        if (fromJson)
          SceneBuilder::BuildCopy(t.engine(), t.scene(), doc, parent, "T");
        else
          SceneBuilder::BuildCompiledCopy(t.engine(), t.scene(), *compiled, parent, "T");
        ADD_FAILURE() << "no error";
      } catch (const SceneError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
      }
      EXPECT_EQ(t.scene().ObjectCount(), objects);
      EXPECT_EQ(parent->ChildCount(), children);
    }
  }
}

}  // namespace
}  // namespace fc::test
