#include "loading/ProgressBar.h"

#include <algorithm>

#include "platform/Image.h"
#include "platform/Registry.h"

namespace fc {

void ProgressBar::OnStart() {
  StartRoutine(TestFill());
}

void ProgressBar::SetFill(float percentage) {
  if (fillImage) fillImage->fillAmount = std::clamp(percentage / maxFill, 0.0f, 1.0f);
}

Routine ProgressBar::TestFill() {
  // Single precision on purpose: the last value set is 0.9999993, a bar that looks full.
  float p = 0;
  do {
    SetFill(p);
    p += 0.01f;
    co_await WaitSeconds(0.1);
  } while (p <= 1);
}

void ProgressBar::Describe(TypeBuilder<ProgressBar>& t) {
  t.Field("fillImage", &ProgressBar::fillImage)
      .Field("maxFill", &ProgressBar::maxFill)
      .Op("SetFill", &ProgressBar::SetFill)
      .Op("TestFill", &ProgressBar::TestFill);
}

}  // namespace fc
