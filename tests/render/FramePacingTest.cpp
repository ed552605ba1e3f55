// How the window keeps its beat and which renderer it draws with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "render/FramePacer.h"
#include "render/RendererChoice.h"

namespace fc::test {
namespace {

using std::chrono::milliseconds;
using Clock = FramePacer::Clock;

// Presents each frame `work` after it starts, and returns when the pacer has each next one start.
std::vector<double> Starts(FramePacer& pacer, Clock::time_point t, const std::vector<int>& workMs) {
  std::vector<double> starts;
  Clock::time_point origin = t;
  // Begin sets the time the beat is counted from, so it comes before the first Next.
  pacer.Begin(t);
  for (int work : workMs) {
    starts.push_back(std::chrono::duration<double, std::milli>(t - origin).count());
    // Nothing sleeps here: the clock value is made up, and Next is told when the frame was
    // finished and answers when the following one may start. The answer to the last entry of
    // workMs is not recorded.
    t = pacer.Next(t + milliseconds(work));
  }
  return starts;
}

TEST(FramePacing, FramesKeepABeatOfMaxFpsWithoutDriftOrABurstAfterAStall) {
  struct Case {
    const char* why;
    int fps;
    bool vsync;
    std::vector<int> workMs;
    std::vector<double> wantStartsMs;
  };
  const double f60 = 1000.0 / 60, f30 = 1000.0 / 30;
  // In the late case the first frame ends at 20 ms, past the beat at 16.67, so the second starts
  // at 20; the third starts at 33.33, on the old beat, not at 20 + 16.67 = 36.67. A stall of 100
  // ms skips several beats, and these are not made up: the next starts are 100, 116.67 and 133.33.
  // With vsync the wake-up is at 16.67 - 2 = 14.67 ms.
  const Case cases[] = {
      {"sixty a second however long each frame takes", 60, false, {2, 9, 1, 5}, {0, f60, 2 * f60, 3 * f60}},
      {"thirty a second", 30, false, {2, 2, 2}, {0, f30, 2 * f30}},
      {"a late frame is followed at once, and the beat goes on", 60, false, {20, 2, 2}, {0, 20, 2 * f60}},
      {"after a stall the beat starts again from its end",
       60,
       false,
       {100, 2, 2, 2},
       {0, 100, 100 + f60, 100 + 2 * f60}},
      {"with vsync the loop wakes a little early and presenting waits", 60, true, {2, 2}, {0, f60 - 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FramePacer pacer(c.fps, c.vsync);
    std::vector<double> got = Starts(pacer, Clock::time_point{} + milliseconds(1000), c.workMs);
    // An assertion, since the loop below indexes both lists by the size of the first.
    ASSERT_EQ(got.size(), c.wantStartsMs.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.wantStartsMs[i], 0.01) << "frame " << i;
  }
}

TEST(RendererChoice, OpenGlThatTheProcessorEmulatesIsToldFromAGpu) {
  struct Case {
    const char* glRenderer;
    bool software;
  };
  // The word LLVM alone must not decide: llvmpipe is software, while the SVGA3D name also carries
  // LLVM and is not. An empty name counts as a GPU.
  for (Case c : {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
                 Case{"Software Rasterizer", true}, Case{"SwiftShader Device (Subzero)", true},
                 Case{"Microsoft Basic Render Driver", true}, Case{"Apple Software Renderer", true},
                 Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
                 Case{"AMD Radeon RX 6600 (navi23)", false}, Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
                 Case{"Apple M1", false}, Case{"SVGA3D; build: RELEASE; LLVM;", false}, Case{"", false}}) {
    SCOPED_TRACE(c.glRenderer);
    EXPECT_EQ(IsSoftwareGl(c.glRenderer), c.software);
  }
  EXPECT_EQ(ParseRendererKind("auto"), RendererKind::Auto);
  EXPECT_EQ(ParseRendererKind("software"), RendererKind::Software);
  EXPECT_EQ(ParseRendererKind("accelerated"), RendererKind::Accelerated);
  // An unknown word gives no value instead of falling back to Auto.
  EXPECT_EQ(ParseRendererKind("opengl"), std::nullopt);
}

#if defined(__linux__)
TEST(RendererChoice, AGraphicsDeviceIsFoundByItsNodeInTheDeviceFolder) {
  namespace fs = std::filesystem;
  const fs::path dev = fs::path(::testing::TempDir()) / "renderer-choice-dev";
  struct Case {
    std::vector<std::string> nodes;
    bool found;
  };
  // A dri folder without a card or render node in it is not enough.
  for (const Case& c :
       {Case{{}, false}, Case{{"null", "tty0", "dri/by-path"}, false}, Case{{"dri/renderD128"}, true},
        Case{{"dri/card0"}, true}, Case{{"nvidiactl"}, true}, Case{{"dxg"}, true}}) {
    // Nodes left by the case before would otherwise be found again.
    fs::remove_all(dev);
    fs::create_directories(dev);
    for (const std::string& n : c.nodes) {
      // A stream does not create folders, so the dri part of a name has to exist first.
      fs::create_directories((dev / n).parent_path());
      std::ofstream(dev / n).put('x');
    }
    SCOPED_TRACE(c.nodes.empty() ? "none" : c.nodes.front());
    EXPECT_EQ(GraphicsDeviceFound(dev), c.found);
  }
  fs::remove_all(dev);
  // No folder to look in: nothing is known, and the renderer is probed as before.
  EXPECT_TRUE(GraphicsDeviceFound(dev));
}
#endif

}  // namespace
}  // namespace fc::test
