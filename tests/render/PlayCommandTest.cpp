// `forecourt play` without a display, and the pieces the play and screenshot commands share.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <sstream>

#include "app/PlayCommand.h"
#include "platform/Text.h"
#include "render/RenderFixture.h"

namespace fc::test {
namespace {

std::string Output(const std::string& cmd) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  char buf[512];
  while (p && fgets(buf, sizeof buf, p.get())) out += buf;
  return out;
}

// Started in the game scene: from the first scene it would take the splash and the loading screen,
// eight seconds of real time, to get there.
TEST(PlayCommand, WithoutADisplayItSaysSoInOneLineAndPrintsTheMoney) {
  MainFieldFrame m;
  std::string money = MoneyText(m.Engine().engine());
  ASSERT_FALSE(money.empty());
  std::string out = Output(std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + FORECOURT_BINARY +
                           " play --scene MainField --store :memory: --locale de-DE --seconds 0.5 2>&1");
  std::istringstream lines(out);
  std::string first;
  std::getline(lines, first);
  EXPECT_EQ(first.rfind("No window (neither $DISPLAY nor $WAYLAND_DISPLAY is set)", 0), 0u) << out;
  bool printed = false;
  for (std::string l; std::getline(lines, l);) printed = printed || l == money;
  EXPECT_TRUE(printed) << "no line with the money '" << money << "' in:\n" << out;
}

TEST(PlayCommand, SizesAreReadAsWidthByHeight) {
  struct Case {
    const char* text;
    bool ok;
    int w, h;
  };
  for (Case c : {Case{"540x960", true, 540, 960}, Case{"1080X1920", true, 1080, 1920},
                 Case{"540", false, 0, 0}, Case{"540x", false, 0, 0}, Case{"x960", false, 0, 0},
                 Case{"8x8", false, 0, 0}, Case{"540x960x2", false, 0, 0}, Case{"540*960", false, 0, 0}}) {
    SCOPED_TRACE(c.text);
    int w = 0, h = 0;
    EXPECT_EQ(ParseSize(c.text, w, h), c.ok);
    if (c.ok) {
      EXPECT_EQ(w, c.w);
      EXPECT_EQ(h, c.h);
    }
  }
}

TEST(PlayCommand, TheMoneyLabelIsTheOneTheSceneNames) {
  MainFieldFrame m;
  SceneObject* label = m.GetScene().FindAny("CoinsField");
  ASSERT_NE(label, nullptr);
  label->Get<Text>()->text = "42 M";
  EXPECT_EQ(MoneyText(m.Engine().engine()), "42 M");
}

}  // namespace
}  // namespace fc::test
