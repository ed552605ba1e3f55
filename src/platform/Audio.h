#pragma once
// The sound device as the game uses it: clips played from a time, and one listener volume for all.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void Play(std::string_view clip, float fromSeconds, float volume) = 0;
  virtual void SetListenerVolume(float volume) = 0;
  virtual float ListenerVolume() const = 0;
};

// Remembers what was played; for tests, scripted runs and headless play.
class RecordingAudio final : public Audio {
 public:
  struct Played {
    std::string clip;
    float from;
    float volume;
    float listenerVolume;
  };
  void Play(std::string_view clip, float fromSeconds, float volume) override {
    std::lock_guard lock(mutex_);
    played_.push_back({std::string(clip), fromSeconds, volume, listener_});
  }
  void SetListenerVolume(float volume) override { listener_ = volume; }
  float ListenerVolume() const override { return listener_; }
  std::vector<Played> PlayedClips() const {
    std::lock_guard lock(mutex_);
    return played_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Played> played_;
  float listener_ = 1.0f;
};

}  // namespace fc
