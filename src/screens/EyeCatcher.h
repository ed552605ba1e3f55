#pragma once
// Makes a UI element catch the eye: it backs off from the way it points by `distance` canvas units and
// returns, once every `period` seconds, and rests at its place whenever it is shown anew. The tutorial's
// arrows point at their control with their tip at rest on it; the present hops.
#include "platform/Component.h"
#include "platform/Math.h"

namespace fc {

template <class C>
class TypeBuilder;
class RectTransform;

class EyeCatcher final : public Component {
 public:
  EyeCatcher() { WantAnimation(); }
  static void Describe(TypeBuilder<EyeCatcher>& t);

  Vec2 pointing{0, -1};  // unit vector, canvas units (y up): where the element points
  float distance = 12;
  float period = 0.9f;
  // Where the element rests (its scene position).
  Vec2 Rest() const { return rest_; }
  // std::fmod(time, period), bit for bit, without the call for a time less than two periods past 0:
  // what a frame's step brings the time to.
  static float Wrap(float time, float period);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnAnimate(float deltaSeconds) override;

 private:
  RectTransform* rect_ = nullptr;
  Vec2 rest_;
  float elapsed_ = 0;
};

}  // namespace fc
