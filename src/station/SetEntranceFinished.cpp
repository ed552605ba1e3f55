#include "station/SetEntranceFinished.h"

#include <charconv>
#include <string>
#include <string_view>

#include "platform/Animator.h"
#include "platform/Log.h"

namespace fc {

void SetEntranceFinished::OnStateUpdate(Animator& animator, const AnimStateInfo& info, int) {
  // Every frame of every car that turns in: written without making a string.
  char line[32] = "Anim state:";
  constexpr std::size_t prefix = 11;
  auto* end = std::to_chars(line + prefix, line + sizeof line, info.fullPathHash).ptr;
  animator.GetLog().Write(std::string_view(line, static_cast<std::size_t>(end - line)));
}

void SetEntranceFinished::OnStateExit(Animator& animator, const AnimStateInfo& info, int) {
  animator.GetLog().Write("Anim state:" + ToString(info));
  animator.SetBool("CarEntranceAnimFinished", true);
}

}  // namespace fc
