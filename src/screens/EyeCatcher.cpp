#include "screens/EyeCatcher.h"

#include <cmath>

#include "platform/RectTransform.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"

namespace fc {

void EyeCatcher::Describe(TypeBuilder<EyeCatcher>& t) {
  t.Field("pointing", &EyeCatcher::pointing)
      .Field("distance", &EyeCatcher::distance)
      .Field("period", &EyeCatcher::period);
}

void EyeCatcher::OnCreate() {
  rect_ = Object().Get<RectTransform>();
  if (rect_) rest_ = rect_->anchoredPosition;
}

void EyeCatcher::OnActivate() {
  elapsed_ = 0;
  if (rect_) rect_->anchoredPosition = rest_;
}

float EyeCatcher::Wrap(float time, float period) {
  if (time >= 0 && time < period) return time;
  // Between one and two periods the difference is exact (the two are within a factor of two of each
  // other), and so is std::fmod's result: the same number.
  if (time >= period && time < 2 * period) return time - period;
  return std::fmod(time, period);
}

void EyeCatcher::OnAnimate(float deltaSeconds) {
  if (!rect_ || period <= 0) return;
  elapsed_ = Wrap(elapsed_ + deltaSeconds, period);
  // 0 at rest, 1 at the far end; smooth at both ends, so the tip seems to tap its target.
  float away = (1 - std::cos(2 * 3.14159265f * elapsed_ / period)) / 2;
  rect_->anchoredPosition = rest_ - pointing * (distance * away);
}

}  // namespace fc
