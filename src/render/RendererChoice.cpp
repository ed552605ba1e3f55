/*
 * Answers what is needed to pick a renderer: the kind a text names, whether an OpenGL name means
 * drawing on the CPU, and whether a GPU device node exists.
 */
#include "render/RendererChoice.h"

#include <algorithm>
#include <cctype>

namespace fc {

std::optional<RendererKind> ParseRendererKind(std::string_view text) {
  if (text == "auto") return RendererKind::Auto;
  if (text == "software") return RendererKind::Software;
  if (text == "accelerated") return RendererKind::Accelerated;
  return std::nullopt;
}

bool IsSoftwareGl(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // Through unsigned char, as tolower is undefined for negative values.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // Mesa's llvmpipe, softpipe and swrast (and its "Software Rasterizer"), Google's SwiftShader,
  // Microsoft's WARP ("Basic Render Driver") and Apple's software renderer.
  for (const char* name :
       {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "basic render driver"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

bool GraphicsDeviceFound(const std::filesystem::path& dev) {
#if defined(__linux__)
  std::error_code ec;
  // Without the folder nothing can be ruled out, so a GPU is assumed.
  if (!std::filesystem::is_directory(dev, ec)) return true;
  for (const char* node : {"nvidiactl", "nvidia0", "dxg"})
    if (std::filesystem::exists(dev / node, ec)) return true;
  // With ec a missing dri folder gives an empty loop instead of an exception, and the answer is
  // false.
  for (const auto& entry : std::filesystem::directory_iterator(dev / "dri", ec)) {
    std::string name = entry.path().filename().string();
    // Matches names such as card0 and renderD128; other entries do not count.
    if (name.starts_with("card") || name.starts_with("renderD")) return true;
  }
  return false;
#else
  (void)dev;
  return true;
#endif
}

}  // namespace fc
