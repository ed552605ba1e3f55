#pragma once
// Which of SDL's renderers the window draws with. An OpenGL that the CPU emulates (Mesa's llvmpipe and
// softpipe, SwiftShader ...) spreads the drawing over a thread per core and costs many times what SDL's
// own software renderer takes for the same flat triangles, so there the software renderer is chosen;
// where a GPU draws, the accelerated renderer.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fc {

enum class RendererKind { Auto, Software, Accelerated };

// "auto", "software" or "accelerated"; nothing for anything else.
std::optional<RendererKind> ParseRendererKind(std::string_view text);
// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool IsSoftwareGl(std::string_view glRenderer);
// Whether the device folder `dev` (/dev) has a node through which a GPU is reached: a DRM device
// (dri/), NVIDIA's driver, or the GPU of Windows' Linux subsystem. Without one, OpenGL can only be
// emulated, and the window need not make an OpenGL renderer to find out, which costs Mesa tens of
// milliseconds before the first frame. Where there is no such folder to look in (not Linux), true.
bool GraphicsDeviceFound(const std::filesystem::path& dev = "/dev");

}  // namespace fc
