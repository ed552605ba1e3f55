// What the main screen shows: a drawn station under the HUD, the money text in its label, and the
// same picture from `forecourt screenshot` without a display.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/Button.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "platform/UiLayout.h"
#include "render/FrameRenderer.h"
#include "render/RenderFixture.h"

namespace fc::test {
namespace {

int Differing(OffscreenFrame& a, const std::vector<std::uint32_t>& before, ScreenRect r, bool inside) {
  int n = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      bool in = r.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
      const std::size_t at =
          static_cast<std::size_t>(y) * static_cast<std::size_t>(a.Width()) + static_cast<std::size_t>(x);
      if (in == inside && a.Pixel(x, y) != before[at]) ++n;
    }
  return n;
}

std::vector<std::uint32_t> Pixels(OffscreenFrame& f) {
  std::vector<std::uint32_t> p;
  for (int y = 0; y < f.Height(); ++y)
    for (int x = 0; x < f.Width(); ++x) p.push_back(f.Pixel(x, y));
  return p;
}

TEST(MainScreen, ShowsTheStationUnderTheHud) {
  MainFieldFrame m;
  m.Draw();
  std::set<std::uint32_t> colours;
  for (std::uint32_t p : Pixels(m.Frame())) colours.insert(p);
  EXPECT_GT(colours.size(), 50u) << "a blank or nearly blank frame";
  EXPECT_GT(m.Frame().Renderer().WorldTriangles(), 100u);
  // The road crosses the lower half: its asphalt is there, and the camera's background is not all
  // that shows.
  std::uint32_t road = 0x4a4a4f;
  int roadPixels = 0;
  for (int y = 480; y < 960; ++y)
    for (int x = 0; x < 540; ++x) roadPixels += m.Frame().Pixel(x, y) == road;
  EXPECT_GT(roadPixels, 5000);
}

TEST(MainScreen, MoneyTextIsDrawnInsideItsLabel) {
  MainFieldFrame m;
  SceneObject* coins = m.GetScene().FindAny("CoinsField");
  ASSERT_NE(coins, nullptr);
  Text* text = coins->Get<Text>();
  ASSERT_NE(text, nullptr);
  ScreenRect r = UiLayout::RectOf(*coins, 540, 960);
  ASSERT_GT(r.w, 20);
  EXPECT_LT(r.y, 120) << "the money belongs at the top of the screen";

  text->text = "";
  m.Draw();
  std::vector<std::uint32_t> empty = Pixels(m.Frame());
  text->text = "888 k";
  m.Draw();
  int inside = Differing(m.Frame(), empty, r, true);
  int outside = Differing(m.Frame(), empty, r, false);
  EXPECT_GT(inside, 150) << "the digits cover part of the label";
  EXPECT_EQ(outside, 0) << "the text spills out of its label";
  // The digits are light on the dark panel.
  int light = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      std::uint32_t p = m.Frame().Pixel(x, y);
      light += ((p >> 16) & 255) > 200 && ((p >> 8) & 255) > 200 && (p & 255) > 200;
    }
  EXPECT_GT(light, 80);
}

// The money shares its line with "/min)": a long amount shrinks the line, which stays in its place.
TEST(MainScreen, LongTextShrinksToStayInItsLine) {
  MainFieldFrame m;
  SceneObject* coins = m.GetScene().FindAny("CoinsField");
  ScreenRect r = UiLayout::RectOf(*coins->Parent(), 540, 960);
  coins->Get<Text>()->text = "";
  m.Draw();
  std::vector<std::uint32_t> empty = Pixels(m.Frame());
  coins->Get<Text>()->text = "123 456 789 012 345 678 aa";
  m.Draw();
  EXPECT_GT(Differing(m.Frame(), empty, r, true), 100);
  // Glyphs may reach a few pixels past the box on the side they are aligned to, no further.
  ScreenRect grown{r.x - 4, r.y - 6, r.w + 8, r.h + 12};
  EXPECT_EQ(Differing(m.Frame(), empty, grown, false), 0);
}

// How bright a rectangle of the frame is: the sum of its pixels' channels.
long Brightness(OffscreenFrame& f, ScreenRect r) {
  long sum = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
      std::uint32_t p = f.Pixel(x, y);
      sum += static_cast<long>(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255));
    }
  return sum;
}

// A locked control looks locked: a button is greyed with its icon, a tab with its caption, not only
// the plate beneath them.
TEST(MainScreen, ALockedControlIsGreyedWithWhatIsOnIt) {
  MainFieldFrame m;
  struct Case {
    const char* control;
    const char* part;  // what is on it, the part measured
  } cases[] = {{"HUD/SettingsButton", "Icon"},
               {"HUD/BuildingsButton", "Icon"},
               {"BuildingCanvas/PumpsTab", "PumpsTabText"},
               {"BuildingCanvas/ServicesTab", "ServicesTabText"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // The menu's tabs are measured with the menu open, the HUD's buttons with it closed over them.
    m.GetScene()
        .FindPath("BuildingCanvas")
        ->SetActive(std::string_view(c.control).starts_with("BuildingCanvas"));
    SceneObject* control = m.GetScene().FindPath(c.control);
    ASSERT_NE(control, nullptr);
    ScreenRect part = UiLayout::RectOf(*control->Find(c.part), 540, 960);
    m.Draw();
    long open = Brightness(m.Frame(), part);
    if (auto* b = control->Get<Button>()) b->interactable = false;
    if (auto* t = control->Get<Toggle>()) t->interactable = false;
    m.Draw();
    EXPECT_LT(Brightness(m.Frame(), part), open * 4 / 5);
  }
}

TEST(MainScreen, ScreenshotCommandWritesThePictureWithoutADisplay) {
  std::string out = (std::filesystem::temp_directory_path() / "forecourt_screenshot_test.png").string();
  std::filesystem::remove(out);
  std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + FORECOURT_BINARY +
                    " screenshot --after 0.5 --size 360x640 --out " + out + " > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(out, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  ASSERT_TRUE(in) << "no PNG written";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
  auto be = [&](int at) {
    return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
  };
  EXPECT_EQ(be(16), 360);
  EXPECT_EQ(be(20), 640);
  EXPECT_GT(std::filesystem::file_size(out), 5000u) << "too small to hold the station";

  std::string bad =
      std::string(FORECOURT_BINARY) + " screenshot --size 12 --out " + out + " > /dev/null 2>&1";
  EXPECT_NE(std::system(bad.c_str()), 0);
}

TEST(MainScreen, AScreenshotThatCannotBeWrittenFailsAndLeavesTheOldPicture) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("fc_shot_full_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string out = (dir / "shot.png").string();
  std::ofstream(out) << "the picture from before";
  // A file size limit of 2 kB stands in for a full disk: every write past it fails (the signal it
  // would send is ignored, as a full disk sends none).
  const std::string cmd = "sh -c \"trap '' XFSZ; ulimit -f 4; exec env -u DISPLAY -u WAYLAND_DISPLAY " +
                          std::string(FORECOURT_BINARY) + " screenshot --after 0 --size 360x640 --out " +
                          out + "\" 2>&1";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string said;
  char buf[256];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) said.append(buf, n);
  const int status = ::pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << said;
  EXPECT_EQ(said.find("Wrote"), std::string::npos) << said;
  EXPECT_NE(said.find("cannot write " + out), std::string::npos) << said;
  std::ifstream in(out);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "the picture from before");
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()),
            1);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fc::test
