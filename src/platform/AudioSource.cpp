/*
 * Plays the clip through the engine's audio device from the set time; with no device or an empty
 * clip, Play does nothing.
 */
#include "platform/AudioSource.h"

#include "platform/Audio.h"
#include "platform/Engine.h"

namespace fc {

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip).Field("volume", &AudioSource::volume).Field("time", &AudioSource::time);
  t.Op("Play", &AudioSource::Play);
}

void AudioSource::Play() {
  if (Audio* a = GetEngine().Svc().audio; a && !clip.empty()) a->Play(clip, time, volume);
}

}  // namespace fc
