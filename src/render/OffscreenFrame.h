#pragma once
// The frame the window would show, drawn by SDL's software renderer into a surface: screenshots,
// tests and benchmarks need no display.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "render/FontLibrary.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace fc {

class Scene;
class FrameRenderer;

class OffscreenFrame {
 public:
  // Throws std::runtime_error when SDL cannot make the surface, FontError when the fonts are missing.
  OffscreenFrame(int width, int height, const FontFaces& faces = {});
  ~OffscreenFrame();
  OffscreenFrame(const OffscreenFrame&) = delete;
  OffscreenFrame& operator=(const OffscreenFrame&) = delete;

  void Draw(const Scene& scene);
  // Finishes what was drawn straight through Renderer() (the fonts, in tests).
  void Finish();
  // Writes the last drawn frame as a PNG, through a file beside it that is renamed into place once
  // written and synced; false with a reason when it cannot, and the file is then left as it was.
  bool SavePng(const std::filesystem::path& file, std::string* error) const;

  int Width() const { return w_; }
  int Height() const { return h_; }
  // A pixel of the last frame as 0xRRGGBB.
  std::uint32_t Pixel(int x, int y) const;
  FrameRenderer& Renderer() { return *frame_; }

 private:
  int w_, h_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<FrameRenderer> frame_;
};

}  // namespace fc
