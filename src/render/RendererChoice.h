#pragma once
// Which of SDL's renderers the window draws with. An OpenGL that the CPU emulates (Mesa's llvmpipe and
// softpipe, SwiftShader ...) spreads the drawing over a thread per core and costs many times what SDL's
// own software renderer takes for the same flat triangles, so there the software renderer is chosen;
// where a GPU draws, the accelerated renderer.
#include <optional>
#include <string>
#include <string_view>

namespace fc {

enum class RendererKind { Auto, Software, Accelerated };

// "auto", "software" or "accelerated"; nothing for anything else.
std::optional<RendererKind> ParseRendererKind(std::string_view text);
// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
bool IsSoftwareGl(std::string_view glRenderer);

}  // namespace fc
