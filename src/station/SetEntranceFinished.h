#pragma once
// The hook on a customer car's entrance state: it reports the state while it runs and, when it ends,
// tells the controller that the car has turned in ("CarEntranceAnimFinished").
#include <array>
#include <cstddef>

#include "platform/Registry.h"

namespace fc {

class SetEntranceFinished final : public StateHook {
 public:
  static constexpr const char* kName = "SetEntranceFinished";
  void OnStateUpdate(Animator& animator, const AnimStateInfo& info, int layer) override;
  void OnStateExit(Animator& animator, const AnimStateInfo& info, int layer) override;
  bool UpdateOnlyLogs() const override { return true; }

 private:
  // The line reporting the state, written every frame the car turns in: made once, for its hash.
  std::array<char, 32> line_{};
  std::size_t length_ = 0;
  int hash_ = 0;
};

}  // namespace fc
