/*
 * Logs the animation state on each update and, when the state ends, sets the animator's
 * CarEntranceAnimFinished flag. The update line is kept in a buffer and rebuilt only when the
 * state's hash changes, which spares the formatting on the other frames.
 */
#include "station/SetEntranceFinished.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/Animator.h"
#include "platform/Log.h"

namespace fc {

void SetEntranceFinished::OnStateUpdate(Animator& animator, const AnimStateInfo& info, int) {
  // A length of 0 means that no line has been built yet, which the hash alone could not tell.
  if (length_ == 0 || hash_ != info.fullPathHash) {
    constexpr std::string_view prefix = "Anim state:";
    std::memcpy(line_.data(), prefix.data(), prefix.size());
    char* end =
        std::to_chars(line_.data() + prefix.size(), line_.data() + line_.size(), info.fullPathHash).ptr;
    length_ = static_cast<std::size_t>(end - line_.data());
    hash_ = info.fullPathHash;
  }
  animator.GetLog().Write(std::string_view(line_.data(), length_));
}

void SetEntranceFinished::OnStateExit(Animator& animator, const AnimStateInfo& info, int) {
  animator.GetLog().Write("Anim state:" + ToString(info));
  animator.SetBool("CarEntranceAnimFinished", true);
}

}  // namespace fc
