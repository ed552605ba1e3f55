#pragma once
// A sound source: plays its clip from `time` seconds through the device, at the listener volume.
#include <string>

#include "platform/Component.h"
#include "platform/UiTypes.h"

namespace fc {

class AudioSource final : public Component {
 public:
  static void Describe(TypeBuilder<AudioSource>& t);
  void Play();

  std::string clip;
  float volume = 1;
  float time = 0;  // where the next Play starts, in seconds
};

}  // namespace fc
