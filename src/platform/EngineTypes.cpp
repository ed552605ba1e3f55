/*
 * Tells the registry which engine component types exist and which of their values and operations
 * can be reached by name. RegisterEngineTypes adds the types one after another; the descriptions
 * of Transform and Animator are written out here as chains of calls on a type builder.
 */
#include "platform/EngineTypes.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Physics.h"
#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/TextRow.h"
#include "platform/Toggle.h"
#include "platform/Visual.h"

namespace fc {

namespace {

// Values pass through Transform's getters and setters instead of being bound to members. Note that
// "rotation" means the local Euler angles, while position has separate "position" and
// "localPosition" entries.
void DescribeTransform(TypeBuilder<Transform>& t) {
  t.Property<Vec3>(
       "position", [](const Transform& x) { return x.Position(); },
       [](Transform& x, Vec3 v) { x.SetPosition(v); })
      .Property<Vec3>(
          "localPosition", [](const Transform& x) { return x.LocalPosition(); },
          [](Transform& x, Vec3 v) { x.SetLocalPosition(v); })
      .Property<Vec3>(
          "rotation", [](const Transform& x) { return x.LocalEuler(); },
          [](Transform& x, Vec3 v) { x.SetLocalEuler(v); })
      .Property<Vec3>(
          "localScale", [](const Transform& x) { return x.LocalScale(); },
          [](Transform& x, Vec3 v) { x.SetLocalScale(v); })
      // Showing and hiding an object is what most buttons of a scene do; every object has a Transform.
      .Op("SetActive", &Transform::SetObjectActive);
}

}  // namespace

// Writing "state" is an action, not an assignment: it calls Play with the given name.
// "stateLength" can only be read, so its setter throws FieldError instead of silently ignoring the
// value.
void Animator::Describe(TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controllerName)
      .Property<std::string>(
          "state", [](const Animator& a) { return a.CurrentStateName(); },
          [](Animator& a, const std::string& s) { a.Play(s); })
      .Property<float>(
          "stateLength", [](const Animator& a) { return a.CurrentStateLength(); },
          [](Animator&, float) { throw FieldError("stateLength is read-only"); })
      .Op("Play", &Animator::Play)
      .Op("SetTrigger", &Animator::SetTrigger)
      .Op("SetInteger", &Animator::SetInteger)
      .Op("SetBool", &Animator::SetBool)
      .Op("SetFloat", &Animator::SetFloat)
      .Op("GetInteger", &Animator::GetInteger)
      .Op("GetBool", &Animator::GetBool)
      .Op("GetFloat", &Animator::GetFloat);
}

void RegisterEngineTypes(Registry& r) {
  // The builder is kept in a variable because DescribeTransform takes it by non-const reference,
  // which cannot bind to a temporary.
  auto transform = r.Add<Transform>("Transform");
  DescribeTransform(transform);
  // The string is the name the type is looked up by, so changing one breaks the data that uses it.
  r.Add<Animator>("Animator");
  r.Add<BoxCollider>("BoxCollider");
  r.Add<RectTransform>("RectTransform");
  r.Add<Canvas>("Canvas");
  r.Add<CanvasGroup>("CanvasGroup");
  r.Add<TextRow>("TextRow");
  r.Add<Text>("Text");
  r.Add<Image>("Image");
  r.Add<Button>("Button");
  r.Add<Toggle>("Toggle");
  r.Add<ToggleGroup>("ToggleGroup");
  r.Add<Slider>("Slider");
  r.Add<Camera>("Camera");
  r.Add<AudioSource>("AudioSource");
  r.Add<Visual>("Visual");
}

}  // namespace fc
