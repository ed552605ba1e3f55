#include "station/SetEntranceFinished.h"

#include <string>

#include "platform/Animator.h"
#include "platform/Log.h"

namespace fc {

void SetEntranceFinished::OnStateUpdate(Animator& animator, const AnimStateInfo& info, int) {
  animator.GetLog().Write("Anim state:" + std::to_string(info.fullPathHash));
}

void SetEntranceFinished::OnStateExit(Animator& animator, const AnimStateInfo& info, int) {
  animator.GetLog().Write("Anim state:" + ToString(info));
  animator.SetBool("CarEntranceAnimFinished", true);
}

}  // namespace fc
