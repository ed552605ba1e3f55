#pragma once
// The sound device: the synthesised effects played through SDL2_mixer, each from a given time, with
// one listener volume over all of them. Without a sound device the game runs silent and still keeps
// the listener volume.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/Audio.h"

struct Mix_Chunk;

namespace fc {

class Log;

class SdlAudio final : public Audio {
 public:
  // With `openNow` false the device is opened by Open, or by the first play: opening it (and making
  // the effects' samples) takes milliseconds that a window's first frame need not wait for.
  explicit SdlAudio(Log* log, bool openNow = true);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void Play(std::string_view clip, float fromSeconds, float volume) override;
  void SetListenerVolume(float volume) override;
  float ListenerVolume() const override { return listener_; }

  // Opens the sound device, once: later calls do nothing.
  void Open();
  bool DeviceOpen() const { return open_; }
  // Plays that reached the device (for tests) and plays of clips no effect has.
  int Started() const { return started_; }
  int Unknown() const { return unknown_; }

 private:
  Log* log_;
  bool tried_ = false;  // Open has run
  bool open_ = false;
  bool sdlStarted_ = false;
  int rate_ = 44100;
  float listener_ = 1;
  int started_ = 0, unknown_ = 0;
  std::map<std::string, std::vector<std::int16_t>> clips_;    // stereo, interleaved
  std::map<std::pair<std::string, int>, Mix_Chunk*> chunks_;  // a clip from a start sample
  std::vector<std::string> warned_;
};

}  // namespace fc
