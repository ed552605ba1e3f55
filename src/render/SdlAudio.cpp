#include "render/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "render/SoundSynth.h"

namespace fc {

namespace {

extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA writes every step of a failed device search to the terminal itself (eight lines on a machine
// without a sound card). SDL loads the same library later and so gets it with this handler set; the
// one line that matters goes to the game's log.
void QuietenAlsa() {
  static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
    set(&IgnoreAlsaError);
}

}  // namespace

SdlAudio::SdlAudio(Log* log, bool openNow) : log_(log) {
  if (openNow) Open();
}

void SdlAudio::Open() {
  if (tried_) return;
  tried_ = true;
  QuietenAlsa();
  auto silent = [this](const char* why) {
    if (log_) log_->Write(std::string("No sound device found (") + why + "): the game plays silent");
  };
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      silent(SDL_GetError());
      return;
    }
    sdlStarted_ = true;
  }
  if (Mix_OpenAudio(rate_, AUDIO_S16SYS, 2, 1024) != 0) {
    silent(Mix_GetError());
    return;
  }
  int freq = rate_, channels = 2;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  rate_ = freq;
  open_ = true;
  Mix_AllocateChannels(16);
  for (const std::string& name : SoundSynth::Names()) {
    std::vector<std::int16_t> mono = SoundSynth::Make(name, rate_);
    std::vector<std::int16_t> stereo(mono.size() * 2);
    for (std::size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
    clips_[name] = std::move(stereo);
  }
  // A listener volume set before the device was open holds.
  Mix_MasterVolume(static_cast<int>(std::lround(listener_ * MIX_MAX_VOLUME)));
}

SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [k, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (sdlStarted_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(std::string_view clip, float fromSeconds, float volume) {
  std::string name = SoundSynth::Canonical(clip);
  if (name.empty()) {
    ++unknown_;
    if (log_ && std::find(warned_.begin(), warned_.end(), std::string(clip)) == warned_.end()) {
      warned_.emplace_back(clip);
      log_->Write("No sound effect named " + std::string(clip));
    }
    return;
  }
  Open();
  if (!open_) return;
  const std::vector<std::int16_t>& pcm = clips_[name];
  int frames = static_cast<int>(pcm.size() / 2);
  int start = std::clamp(
      static_cast<int>(std::lround(std::max(0.0f, fromSeconds) * static_cast<float>(rate_))), 0, frames);
  if (start >= frames) return;
  // A chunk that starts part-way reads the same samples from a later point; starts repeat, so they are kept.
  auto key = std::make_pair(name, start);
  Mix_Chunk*& chunk = chunks_[key];
  if (!chunk) {
    auto* bytes = reinterpret_cast<Uint8*>(
        const_cast<std::int16_t*>(pcm.data() + 2 * static_cast<std::ptrdiff_t>(start)));
    chunk = Mix_QuickLoad_RAW(bytes, static_cast<Uint32>((frames - start) * 4));
    if (!chunk) return;
  }
  int ch = Mix_PlayChannel(-1, chunk, 0);
  if (ch < 0) return;
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
  ++started_;
}

void SdlAudio::SetListenerVolume(float volume) {
  listener_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) Mix_MasterVolume(static_cast<int>(std::lround(listener_ * MIX_MAX_VOLUME)));
}

}  // namespace fc
