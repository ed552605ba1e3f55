// A canvas group's alpha fades the whole canvas as one picture, its text with it: elements of the
// group do not show through one another while it is partly faded.
#include <gtest/gtest.h>

#include "platform/CanvasGroup.h"
#include "platform/Scene.h"
#include "render/OffscreenFrame.h"
#include "support/TestEngine.h"

namespace fc::test {
namespace {

int Red(std::uint32_t p) {
  return static_cast<int>((p >> 16) & 255);
}
int Green(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 255);
}
int Blue(std::uint32_t p) {
  return static_cast<int>(p & 255);
}

class CanvasFade : public ::testing::Test {
 protected:
  CanvasFade() : frame(540, 960) {
    t.Load("Faded");
    t.Frames(1);
  }
  void DrawAt(float alpha) {
    t.scene().FindPath("Canvas")->Get<CanvasGroup>()->alpha = alpha;
    frame.Draw(t.scene());
  }
  TestEngine t;
  OffscreenFrame frame;
};

TEST_F(CanvasFade, HalfwayTheGroupIsHalfItselfAndHalfWhatIsBehindIt) {
  DrawAt(0.5f);
  // The blue square covers the red panel inside the group, so none of the red shows through it.
  std::uint32_t square = frame.Pixel(270, 480);
  EXPECT_LE(Red(square), 2);
  EXPECT_NEAR(Blue(square), 128, 2);
  std::uint32_t panel = frame.Pixel(40, 700);
  EXPECT_NEAR(Red(panel), 128, 2);
  EXPECT_LE(Blue(panel), 2);
  // Where the white text covers the panel it fades to grey over the black behind the canvas, not to
  // pink over the faded panel (the edges of its glyphs blend with the panel, as they do unfaded).
  int textPixels = 0, pink = 0, bright = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 540; ++x) {
      std::uint32_t p = frame.Pixel(x, y);
      if (Green(p) < 120) continue;
      ++textPixels;
      pink += Red(p) - Green(p) > 10;  // element by element it would be 63
      bright += Green(p) > 130;
    }
  EXPECT_EQ(pink, 0);
  EXPECT_EQ(bright, 0);
  EXPECT_GT(textPixels, 500);
}

TEST_F(CanvasFade, AtNoAlphaNothingOfTheCanvasIsDrawnAndAtFullAlphaAllOfIt) {
  DrawAt(0);
  for (int y = 0; y < 960; y += 3)
    for (int x = 0; x < 540; x += 3) ASSERT_EQ(frame.Pixel(x, y), 0u) << x << "," << y;
  DrawAt(1);
  EXPECT_EQ(frame.Pixel(270, 480), 0x0000ffu);
  EXPECT_EQ(frame.Pixel(40, 700), 0xff0000u);
}

}  // namespace
}  // namespace fc::test
