#pragma once
// The hook on a customer car's entrance state: it reports the state while it runs and, when it ends,
// tells the controller that the car has turned in ("CarEntranceAnimFinished").
#include "platform/Registry.h"

namespace fc {

class SetEntranceFinished final : public StateHook {
 public:
  static constexpr const char* kName = "SetEntranceFinished";
  void OnStateUpdate(Animator& animator, const AnimStateInfo& info, int layer) override;
  void OnStateExit(Animator& animator, const AnimStateInfo& info, int layer) override;
};

}  // namespace fc
