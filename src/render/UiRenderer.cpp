/*
 * Turns the UI elements of a scene into shapes and text for one frame. Draw runs Prepare if the
 * caller has not, which lists the elements in drawing order and finds the largest opaque panel;
 * DrawRange then walks the list on both sides of that panel and hands each element to DrawElement.
 * A fading group takes a detour through DrawLayer, which renders it into two textures and blends
 * these as one picture. Shapes wait in batch_ while text is drawn at once, so the batch must be
 * flushed before text and before a change of render target.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "render/BoostSprites.h"
#include "render/FlagSprites.h"
#include "render/FontLibrary.h"
#include "render/SplashArt.h"
#include "render/TutorialSprites.h"

namespace fc {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Multiplies channel by channel, alpha included, so white with alpha 1 changes nothing and tints
// can be chained in any order.
Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Scales the alpha the colour already has rather than replacing it: 0.55 at an element alpha of
// 0.5 gives 0.275.
Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, c.a * a};
}
// Splits 0xRRGGBB into channels from 0 to 1: 0xf5c842 gives 245/255, 200/255 and 66/255, about
// 0.96, 0.78 and 0.26.
Color Rgb(unsigned rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
          static_cast<float>(rgb & 255) / 255.0f, a};
}

}  // namespace

// Must agree with the branches of DrawSprite. DrawImage shows a name missing here as a plain
// rounded rectangle, and Prepare may then take it for a panel that hides what lies under it, so a
// sprite with gaps or soft edges has to be listed.
bool UiRenderer::KnownSprite(const std::string& name) {
  static const char* names[] = {"coin",           "diamond",
                                "gear",           "hammer",
                                "cart",           "present",
                                "clock",          "circle",
                                "star",           "bolt",
                                "close",          "sound_on",
                                "sound_off",      "arrow",
                                "fuel",           "icon_coin",
                                "icon_lock",      "icon_pump",
                                "icon_cafe",      "icon_carwash",
                                "icon_hotdog",    "icon_autoservice",
                                "icon_pizza",     "icon_ramen",
                                "icon_income",    "icon_income_x2",
                                "icon_income_x5", "icon_speed",
                                "icon_speed_x2",  "icon_speed_x5"};
  return SplashArt::Draws(name) || IsFlagSprite(name) || IsBoostSprite(name) || IsTutorialSprite(name) ||
         std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// Tries the sprite families drawn elsewhere, then the aliases, then the shapes below. The logo and
// the spinner have no branch here: DrawImage sends them to SplashArt first, because they also need
// the object's turn.
void UiRenderer::DrawSprite(const std::string& name, const ScreenRect& r, Color tint) {
  if (DrawFlagSprite(batch_, name, r, tint)) return;
  if (DrawBoostSprite(batch_, name, r, tint)) return;
  if (DrawTutorialSprite(batch_, name, r, tint)) return;
  // The menu's icons: several are drawn as the plain sprites, the boosts with a badge of their factor.
  static const std::pair<const char*, const char*> same[] = {
      {"icon_coin", "coin"},      {"icon_pump", "fuel"},      {"icon_income", "coin"},
      {"icon_income_x2", "coin"}, {"icon_income_x5", "coin"}, {"icon_speed", "bolt"},
      {"icon_speed_x2", "bolt"},  {"icon_speed_x5", "bolt"}};
  for (const auto& [from, to] : same) {
    if (name != from) continue;
    // Goes one level deep at most, since the names on the right of the table are plain sprites and
    // not aliases themselves.
    DrawSprite(to, r, tint);
    std::string n = name;
    // Only a name ending in "_x" and one more character gets a badge: "icon_speed_x5" has '_' and
    // 'x' third and second from the end, while "icon_coin" has 'o' and 'i'. The length test comes
    // first because the size is unsigned and would wrap round below zero.
    if (n.size() > 3 && n[n.size() - 3] == '_' && n[n.size() - 2] == 'x') {
      batch_.Flush();
      float s = std::min(r.w, r.h);
      // The lower right quarter, grown by a tenth of the short side so that it sticks out of the
      // icon: for a 100 by 100 rectangle at 0, 0 it starts at 50, 50 and is 60 by 60.
      ScreenRect badge{r.x + r.w / 2, r.y + r.h / 2, r.w / 2 + s * 0.1f, r.h / 2 + s * 0.1f};
      batch_.RoundedRect(badge.x, badge.y, badge.w, badge.h, s * 0.12f,
                         ShapeBatch::ToSdl(Mul(Rgb(0xc0392b), tint)));
      // The badge is still waiting in the batch while the font draws immediately; without this
      // flush the badge would be painted over its own "x2".
      batch_.Flush();
      fonts_.Draw(n.substr(n.size() - 2), FontLibrary::Face::General, s * 0.36f, true,
                  Mul(Rgb(0xffffff), tint), badge, "center");
    }
    return;
  }
  const std::string& sprite = name;
  // Shapes are placed in fractions of the shorter side round the centre, so a sprite keeps its
  // proportions in a rectangle that is not square and stays centred in it.
  float s = std::min(r.w, r.h);
  Vec2 c{r.x + r.w / 2, r.y + r.h / 2};
  // The tint multiplies the sprite's own colours: a part given as 0xffffff takes the tint's colour
  // exactly, and a white tint leaves the palette as written.
  auto col = [&](unsigned rgb) { return ShapeBatch::ToSdl(Mul(Rgb(rgb), tint)); };
  ShapeBatch& b = batch_;
  if (sprite == "coin") {
    // Parts are painted back to front: the smaller disc leaves a rim 0.08 of the side wide showing
    // from the larger one.
    b.Circle(c, s * 0.5f, col(0xc98a12));
    b.Circle(c, s * 0.42f, col(0xf5c842));
    b.Ring(c, s * 0.26f, s * 0.31f, col(0xc98a12));
    b.Rect(c.x - s * 0.05f, c.y - s * 0.2f, s * 0.1f, s * 0.4f, col(0xc98a12));
  } else if (sprite == "diamond") {
    Vec2 top[4] = {{c.x - s * 0.3f, c.y - s * 0.35f},
                   {c.x + s * 0.3f, c.y - s * 0.35f},
                   {c.x + s * 0.48f, c.y - s * 0.1f},
                   {c.x - s * 0.48f, c.y - s * 0.1f}};
    b.Polygon(top, 4, col(0x8fe3ff));
    Vec2 low[3] = {
        {c.x - s * 0.48f, c.y - s * 0.1f}, {c.x + s * 0.48f, c.y - s * 0.1f}, {c.x, c.y + s * 0.45f}};
    b.Polygon(low, 3, col(0x2fa6e0));
    // Shares its tip and its upper edge's height with the lower facet, so it lies wholly inside it
    // as a lighter stripe.
    Vec2 shine[3] = {
        {c.x - s * 0.15f, c.y - s * 0.1f}, {c.x + s * 0.15f, c.y - s * 0.1f}, {c.x, c.y + s * 0.45f}};
    b.Polygon(shine, 3, col(0x5cc8f5));
  } else if (sprite == "gear") {
    for (int i = 0; i < 8; ++i) {
      float a = static_cast<float>(i) * kPi / 4;
      // d points outwards along the tooth and p is d turned by a quarter, across it. The eight
      // teeth stand 45 degrees apart.
      Vec2 d{std::cos(a), std::sin(a)}, p{-d.y, d.x};
      Vec2 q[4] = {c + d * (s * 0.3f) + p * (s * 0.08f), c + d * (s * 0.48f) + p * (s * 0.07f),
                   c + d * (s * 0.48f) - p * (s * 0.07f), c + d * (s * 0.3f) - p * (s * 0.08f)};
      b.Polygon(q, 4, col(0xffffff));
    }
    // The ring reaches 0.36 while the teeth begin at 0.3, and this overlap joins them without a
    // gap.
    b.Ring(c, s * 0.16f, s * 0.36f, col(0xffffff));
  } else if (sprite == "hammer") {
    Vec2 handle[4] = {{c.x - s * 0.36f, c.y + s * 0.36f},
                      {c.x - s * 0.26f, c.y + s * 0.44f},
                      {c.x + s * 0.12f, c.y - s * 0.02f},
                      {c.x + s * 0.02f, c.y - s * 0.1f}};
    b.Polygon(handle, 4, col(0xc58b4c));
    Vec2 head[4] = {{c.x - s * 0.05f, c.y - s * 0.3f},
                    {c.x + s * 0.15f, c.y - s * 0.48f},
                    {c.x + s * 0.46f, c.y - s * 0.14f},
                    {c.x + s * 0.26f, c.y + s * 0.04f}};
    b.Polygon(head, 4, col(0xdfe6ee));
  } else if (sprite == "cart") {
    Vec2 basket[4] = {{c.x - s * 0.36f, c.y - s * 0.25f},
                      {c.x + s * 0.44f, c.y - s * 0.25f},
                      {c.x + s * 0.3f, c.y + s * 0.12f},
                      {c.x - s * 0.24f, c.y + s * 0.12f}};
    b.Polygon(basket, 4, col(0xffffff));
    b.Rect(c.x - s * 0.48f, c.y - s * 0.36f, s * 0.16f, s * 0.07f, col(0xffffff));
    b.Circle({c.x - s * 0.16f, c.y + s * 0.3f}, s * 0.09f, col(0xffffff), 12);
    b.Circle({c.x + s * 0.22f, c.y + s * 0.3f}, s * 0.09f, col(0xffffff), 12);
  } else if (sprite == "present") {
    b.Rect(c.x - s * 0.4f, c.y - s * 0.12f, s * 0.8f, s * 0.55f, col(0xe74c3c));
    b.Rect(c.x - s * 0.45f, c.y - s * 0.28f, s * 0.9f, s * 0.18f, col(0xff6b5a));
    // The ribbon runs from the top of the lid to the foot of the box: -0.28 + 0.71 = 0.43, the
    // same as -0.12 + 0.55.
    b.Rect(c.x - s * 0.07f, c.y - s * 0.28f, s * 0.14f, s * 0.71f, col(0xf5c842));
    b.Circle({c.x - s * 0.14f, c.y - s * 0.36f}, s * 0.1f, col(0xf5c842), 12);
    b.Circle({c.x + s * 0.14f, c.y - s * 0.36f}, s * 0.1f, col(0xf5c842), 12);
  } else if (sprite == "clock") {
    b.Circle(c, s * 0.48f, col(0xffffff));
    b.Circle(c, s * 0.4f, col(0x34495e));
    b.Rect(c.x - s * 0.035f, c.y - s * 0.3f, s * 0.07f, s * 0.32f, col(0xffffff));
    b.Rect(c.x - s * 0.035f, c.y - s * 0.035f, s * 0.24f, s * 0.07f, col(0xffffff));
  } else if (sprite == "circle") {
    b.Circle(c, s * 0.5f, col(0xffffff));
  } else if (sprite == "star") {
    Vec2 p[10];
    for (int i = 0; i < 10; ++i) {
      // Starts at the top, as y grows downwards, and steps by 36 degrees; even points lie on the
      // outer radius and odd ones on the inner, which makes five tips.
      float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
      float rr = i % 2 ? s * 0.2f : s * 0.5f;
      p[i] = {c.x + std::cos(a) * rr, c.y + std::sin(a) * rr};
    }
    // The outline is concave, so it is filled as triangles from the centre, from which the whole
    // edge can be seen. The remainder closes the last one: after point 9 comes point 0.
    for (int i = 0; i < 10; ++i) b.Triangle(c, p[i], p[(i + 1) % 10], col(0xf5c842));
  } else if (sprite == "bolt") {
    Vec2 p1[3] = {{c.x + s * 0.15f, c.y - s * 0.5f},
                  {c.x - s * 0.3f, c.y + s * 0.08f},
                  {c.x + s * 0.05f, c.y + s * 0.02f}};
    // The first half turned by 180 degrees about the centre, so a change to one set of points
    // needs the same change, with both signs flipped, in the other.
    Vec2 p2[3] = {{c.x - s * 0.05f, c.y - s * 0.02f},
                  {c.x + s * 0.3f, c.y - s * 0.08f},
                  {c.x - s * 0.15f, c.y + s * 0.5f}};
    b.Polygon(p1, 3, col(0xf5c842));
    b.Polygon(p2, 3, col(0xf5c842));
  } else if (sprite == "close") {
    for (float sign : {-1.0f, 1.0f}) {
      // d is half the bar's length along a diagonal and p, a fifth of it, half its width: at a
      // side of 100 each bar is 84 long and 16.8 wide.
      Vec2 d = Vec2{0.7071f, sign * 0.7071f} * (s * 0.42f), p = Vec2{-d.y, d.x} * (0.2f);
      Vec2 q[4] = {c - d - p, c + d - p, c + d + p, c - d + p};
      b.Polygon(q, 4, col(0xffffff));
    }
  } else if (sprite == "sound_on" || sprite == "sound_off") {
    b.Rect(c.x - s * 0.4f, c.y - s * 0.12f, s * 0.18f, s * 0.24f, col(0xffffff));
    Vec2 cone[4] = {{c.x - s * 0.22f, c.y - s * 0.12f},
                    {c.x + s * 0.02f, c.y - s * 0.36f},
                    {c.x + s * 0.02f, c.y + s * 0.36f},
                    {c.x - s * 0.22f, c.y + s * 0.12f}};
    b.Polygon(cone, 4, col(0xffffff));
    if (sprite == "sound_on") {
      b.Rect(c.x + s * 0.14f, c.y - s * 0.12f, s * 0.06f, s * 0.24f, col(0xffffff));
      b.Rect(c.x + s * 0.28f, c.y - s * 0.24f, s * 0.06f, s * 0.48f, col(0xffffff));
    } else {
      // The same construction as the "close" cross, smaller and centred to the right of the cone,
      // where the sound bars would be.
      Vec2 d = Vec2{0.7071f, 0.7071f} * (s * 0.16f), p = Vec2{-d.y, d.x} * 0.25f;
      Vec2 e = Vec2{0.7071f, -0.7071f} * (s * 0.16f), q = Vec2{-e.y, e.x} * 0.25f;
      Vec2 m{c.x + s * 0.28f, c.y};
      Vec2 a1[4] = {m - d - p, m + d - p, m + d + p, m - d + p};
      Vec2 a2[4] = {m - e - q, m + e - q, m + e + q, m - e + q};
      b.Polygon(a1, 4, col(0xff6b5a));
      b.Polygon(a2, 4, col(0xff6b5a));
    }
  } else if (sprite == "arrow") {
    Vec2 p[3] = {{c.x - s * 0.3f, c.y - s * 0.4f}, {c.x + s * 0.4f, c.y}, {c.x - s * 0.3f, c.y + s * 0.4f}};
    b.Polygon(p, 3, col(0xffffff));
  } else if (sprite == "fuel") {
    b.RoundedRect(c.x - s * 0.3f, c.y - s * 0.42f, s * 0.44f, s * 0.84f, s * 0.06f, col(0xe94f37));
    b.Rect(c.x - s * 0.22f, c.y - s * 0.32f, s * 0.28f, s * 0.2f, col(0xf6f7eb));
    b.Rect(c.x + s * 0.14f, c.y - s * 0.2f, s * 0.2f, s * 0.06f, col(0x2a2a2e));
    b.Rect(c.x + s * 0.3f, c.y - s * 0.2f, s * 0.06f, s * 0.4f, col(0x2a2a2e));
  } else if (sprite == "icon_lock") {
    // Drawn before the body, which covers the lower part of the ring and leaves a shackle.
    b.Ring({c.x, c.y - s * 0.1f}, s * 0.17f, s * 0.27f, col(0x95a5a6), 16);
    b.RoundedRect(c.x - s * 0.34f, c.y - s * 0.08f, s * 0.68f, s * 0.52f, s * 0.08f, col(0xf1c40f));
    b.Circle({c.x, c.y + s * 0.12f}, s * 0.07f, col(0x7f6000), 10);
    b.Rect(c.x - s * 0.03f, c.y + s * 0.12f, s * 0.06f, s * 0.16f, col(0x7f6000));
  } else if (sprite == "icon_cafe") {
    // The handle comes first, so that the cup drawn next hides the ring's left side.
    b.Ring({c.x + s * 0.25f, c.y + s * 0.05f}, s * 0.08f, s * 0.16f, col(0xc8734a), 14);
    b.RoundedRect(c.x - s * 0.36f, c.y - s * 0.2f, s * 0.56f, s * 0.56f, s * 0.1f, col(0xc8734a));
    b.Rect(c.x - s * 0.3f, c.y - s * 0.16f, s * 0.44f, s * 0.1f, col(0x6b4a35));
    b.Rect(c.x - s * 0.2f, c.y - s * 0.46f, s * 0.05f, s * 0.18f, col(0xb0b8c0));
    b.Rect(c.x - s * 0.02f, c.y - s * 0.44f, s * 0.05f, s * 0.16f, col(0xb0b8c0));
  } else if (sprite == "icon_carwash") {
    b.RoundedRect(c.x - s * 0.42f, c.y, s * 0.84f, s * 0.26f, s * 0.08f, col(0x3f8fd1));
    b.RoundedRect(c.x - s * 0.24f, c.y - s * 0.18f, s * 0.46f, s * 0.22f, s * 0.06f, col(0x3f8fd1));
    b.Circle({c.x - s * 0.24f, c.y + s * 0.28f}, s * 0.09f, col(0x2a2a2e), 12);
    b.Circle({c.x + s * 0.24f, c.y + s * 0.28f}, s * 0.09f, col(0x2a2a2e), 12);
    b.Circle({c.x - s * 0.3f, c.y - s * 0.36f}, s * 0.1f, col(0xd8f3ff), 12);
    b.Circle({c.x + s * 0.05f, c.y - s * 0.42f}, s * 0.07f, col(0xd8f3ff), 12);
    b.Circle({c.x + s * 0.34f, c.y - s * 0.32f}, s * 0.09f, col(0xd8f3ff), 12);
  } else if (sprite == "icon_hotdog") {
    b.RoundedRect(c.x - s * 0.44f, c.y - s * 0.08f, s * 0.88f, s * 0.3f, s * 0.14f, col(0xe8b25a));
    b.RoundedRect(c.x - s * 0.48f, c.y - s * 0.16f, s * 0.96f, s * 0.18f, s * 0.09f, col(0xb5482f));
    b.Rect(c.x - s * 0.34f, c.y - s * 0.1f, s * 0.68f, s * 0.04f, col(0xf4d03f));
  } else if (sprite == "icon_autoservice") {
    Vec2 d = Vec2{0.7071f, -0.7071f}, p{0.7071f, 0.7071f};
    // The shaft ends 0.2 along d, just where the hole of the ring begins (0.28 - 0.08), so it
    // joins the head without reaching into the opening.
    Vec2 q[4] = {c - d * (s * 0.36f) - p * (s * 0.07f), c + d * (s * 0.2f) - p * (s * 0.07f),
                 c + d * (s * 0.2f) + p * (s * 0.07f), c - d * (s * 0.36f) + p * (s * 0.07f)};
    b.Polygon(q, 4, col(0xdfe6ee));
    b.Ring(c + d * (s * 0.28f), s * 0.08f, s * 0.2f, col(0xdfe6ee), 16);
  } else if (sprite == "icon_pizza") {
    Vec2 slice[3] = {
        {c.x - s * 0.4f, c.y - s * 0.3f}, {c.x + s * 0.4f, c.y - s * 0.3f}, {c.x, c.y + s * 0.45f}};
    b.Polygon(slice, 3, col(0xf4c542));
    b.Rect(c.x - s * 0.42f, c.y - s * 0.4f, s * 0.84f, s * 0.12f, col(0xc98a3a));
    b.Circle({c.x - s * 0.12f, c.y - s * 0.1f}, s * 0.08f, col(0xc0392b), 10);
    b.Circle({c.x + s * 0.14f, c.y - s * 0.08f}, s * 0.07f, col(0xc0392b), 10);
    b.Circle({c.x, c.y + s * 0.15f}, s * 0.06f, col(0xc0392b), 10);
  } else if (sprite == "icon_ramen") {
    Vec2 bowl[13];
    for (int i = 0; i <= 12; ++i) {
      // From 0 to half a turn the sine is not negative, so with y downwards the 13 points trace
      // the lower half of an ellipse, and closing the outline gives the flat rim.
      float a = kPi * static_cast<float>(i) / 12;
      bowl[i] = {c.x + std::cos(a) * s * 0.45f, c.y - s * 0.02f + std::sin(a) * s * 0.42f};
    }
    b.Polygon(bowl, 13, col(0xe53935));
    b.Rect(c.x - s * 0.45f, c.y - s * 0.08f, s * 0.9f, s * 0.08f, col(0xf5e6a8));
    Vec2 stick[4] = {{c.x + s * 0.05f, c.y - s * 0.1f},
                     {c.x + s * 0.4f, c.y - s * 0.48f},
                     {c.x + s * 0.45f, c.y - s * 0.44f},
                     {c.x + s * 0.1f, c.y - s * 0.06f}};
    b.Polygon(stick, 4, col(0x8d5a3b));
  } else {
    // A name without a branch becomes a sharp-cornered rectangle in the tint alone.
    b.Rect(r.x, r.y, r.w, r.h, ShapeBatch::ToSdl(tint));
  }
}

// Picks how an image looks: splash art, then a named sprite, then a plain rectangle, possibly
// partly filled. Sprites ignore fillAmount and cornerRadius. The image's colour is multiplied into
// the tint first, so its own transparency counts in the early return.
void UiRenderer::DrawImage(const Image& image, const ScreenRect& r, Color tint, float scale) {
  Color c = Mul(image.color, tint);
  if (c.a <= 0.002f) return;
  // Has to come before the KnownSprite test, which is also true for these names but leads to
  // DrawSprite, where they would end as a rectangle.
  if (SplashArt::Draws(image.sprite)) {
    SplashArt::Draw(batch_, image.sprite, r, c, image.Object().GetTransform().LocalEuler().z);
    return;
  }
  if (!image.sprite.empty() && KnownSprite(image.sprite)) {
    DrawSprite(image.sprite, r, c);
    return;
  }
  SDL_Color col = ShapeBatch::ToSdl(c);
  float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  // A horizontal fill grows from the left and a vertical one from the bottom: a quarter of a 100
  // high image starts at y + 75 and is 25 high. A fill of zero draws nothing, and an unrecognised
  // method draws the whole rectangle.
  if (image.fillMethod == "horizontal") {
    if (fill > 0) batch_.RoundedRect(r.x, r.y, r.w * fill, r.h, image.cornerRadius * scale, col);
  } else if (image.fillMethod == "vertical") {
    if (fill > 0)
      batch_.RoundedRect(r.x, r.y + r.h * (1 - fill), r.w, r.h * fill, image.cornerRadius * scale, col);
  } else if (image.fillMethod == "radial") {
    if (fill > 0) batch_.Pie({r.x + r.w / 2, r.y + r.h / 2}, std::min(r.w, r.h) / 2, fill, col);
  } else {
    batch_.RoundedRect(r.x, r.y, r.w, r.h, image.cornerRadius * scale, col);
  }
}

// SDL frees a renderer's textures along with the renderer, so this has to run while the renderer
// still exists.
UiRenderer::~UiRenderer() {
  if (coverage_) SDL_DestroyTexture(coverage_);
  if (colour_) SDL_DestroyTexture(colour_);
}

namespace {
// The tint an element is drawn with at `alpha`: greyed where it is locked, darker while held.
Color TintOf(const SceneObject& o, float alpha);
}  // namespace

// Builds order_ and looks for the largest rectangle of pixels that one opaque panel surely fills.
// Draw uses the stored list once, so a caller that prepares ahead must leave the scene and the
// screen size unchanged until then. An empty rectangle is returned when no panel qualifies or
// hideCovered_ is off.
SDL_Rect UiRenderer::Prepare(const Scene& scene, int screenW, int screenH) {
  UiLayout::DrawOrder(scene, screenW, screenH, &fonts_, order_);
  prepared_ = true;
  SDL_Rect best{0, 0, 0, 0};
  // One past the last element stands for "no cover": Draw's first range then takes the whole list
  // and its second is empty.
  coverAt_ = order_.size();
  for (std::size_t i = 0; hideCovered_ && i < order_.size(); ++i) {
    const UiElement& e = order_[i];
    // A plain rectangle, rounded or not, whole and fully opaque is filled without blending
    // (ShapeBatch::RoundedRect): its pixels are its colour, whatever was there. Inside a group that
    // fades, an element is not (e.alpha is below 1 there).
    const Image* img = e.object->Get<Image>();
    if (!img || e.alpha < 1 || SplashArt::Draws(img->sprite) ||
        (!img->sprite.empty() && KnownSprite(img->sprite)))
      continue;
    if (img->fillMethod == "horizontal" || img->fillMethod == "vertical" || img->fillMethod == "radial")
      continue;
    // Tests the final colour, after rounding to a byte: a locked toggle's tint has alpha 0.75,
    // which becomes 191, so such a panel hides nothing.
    if (ShapeBatch::ToSdl(Mul(img->color, TintOf(*e.object, e.alpha))).a != 255) continue;
    const ScreenRect& r = e.rect;
    const SDL_Rect middle = ShapeBatch::FilledMiddle(r.x, r.y, r.w, r.h, img->cornerRadius * e.scale);
    // Strictly larger, so an empty middle never wins and the earlier of two equal panels stays.
    if (static_cast<long>(middle.w) * middle.h > static_cast<long>(best.w) * best.h) {
      best = middle;
      coverAt_ = i;
    }
  }
  cover_ = best;
  return best;
}

void UiRenderer::Draw(const Scene& scene, int screenW, int screenH) {
  if (!prepared_) Prepare(scene, screenW, screenH);
  // The list serves one frame; the next Draw prepares again unless the caller has done so.
  prepared_ = false;
  // What lies under the panel and is drawn before it (the veil behind a popup) is painted over by it.
  batch_.PaintedOver(cover_);
  DrawRange(0, coverAt_, 1, true, screenW, screenH);
  // Cleared before the panel itself is drawn, as it and what lies above it must be painted in
  // full.
  batch_.PaintedOver({0, 0, 0, 0});
  DrawRange(coverAt_, order_.size(), 1, true, screenW, screenH);
  // Draws the shapes collected since the last text, which would otherwise stay in the batch.
  batch_.Flush();
}

// Returns the index after the last descendant of element i, or i + 1 when it has none. For A, its
// child B, B's child C, then A's sibling D, SubtreeEnd(0) is 3.
std::size_t UiRenderer::SubtreeEnd(std::size_t i) const {
  // The draw order is depth first: the elements below an object follow it.
  const SceneObject* root = order_[i].object;
  std::size_t j = i + 1;
  for (; j < order_.size(); ++j) {
    // Climbs from the parent until it meets the root or runs out; running out means the element
    // lies outside the subtree, and depth-first order means no later one lies inside.
    const SceneObject* p = order_[j].object->Parent();
    while (p && p != root) p = p->Parent();
    if (!p) break;
  }
  return j;
}

// alphaScale corrects the alphas stored in the list: 1 for normal drawing, 1 / group alpha inside
// a layer. With layers false, nested groups fade element by element, since a nested layer would
// clear the two shared textures while they are being drawn into.
void UiRenderer::DrawRange(std::size_t begin, std::size_t end, float alphaScale, bool layers, int screenW,
                           int screenH) {
  for (std::size_t i = begin; i < end;) {
    const UiElement& e = order_[i];
    const CanvasGroup* group = layers ? e.object->Get<CanvasGroup>() : nullptr;
    // A group close to full strength needs no layer. One that is almost invisible goes to
    // DrawElement, which skips it, and this also keeps 1 / alpha in DrawLayer from dividing by
    // zero.
    if (group && e.alpha > 0.002f && group->alpha < 0.998f) {
      std::size_t last = SubtreeEnd(i);
      DrawLayer(i, last, e.alpha, screenW, screenH);
      // Jumps over the whole subtree, which the layer has already drawn. Draw's split does not cut
      // a faded group in two, because Prepare takes no cover from inside one.
      i = last;
      continue;
    }
    DrawElement(e, e.alpha * alphaScale);
    ++i;
  }
}

// Keeps one pair of screen-sized textures and remakes it only when the size changes. A failure is
// remembered, so later frames do not try again.
bool UiRenderer::MakeLayers(int w, int h) {
  if (layersFailed_) return false;
  if (coverage_ && layerW_ == w && layerH_ == h) return true;
  if (coverage_) SDL_DestroyTexture(coverage_);
  if (colour_) SDL_DestroyTexture(colour_);
  coverage_ = colour_ = nullptr;
  if (SDL_RenderTargetSupported(renderer_)) {
    coverage_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    colour_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  }
  if (!coverage_ || !colour_) {
    // Without layers a group fades element by element.
    layersFailed_ = true;
    return false;
  }
  layerW_ = w;
  layerH_ = h;
  return true;
}

// Fades a group as one picture, so that overlapping parts do not show through each other as they
// would if each were made translucent by itself.
void UiRenderer::DrawLayer(std::size_t begin, std::size_t end, float alpha, int screenW, int screenH) {
  // What was collected so far lies behind the group and belongs to the current target, so it must
  // be drawn before the target changes.
  batch_.Flush();
  if (!MakeLayers(screenW, screenH)) {
    // The stored alphas already contain the group's fade, hence the scale of 1.
    DrawRange(begin, end, 1, false, screenW, screenH);
    return;
  }
  // The group at full strength, twice: over transparent black its alpha is how much it covers each
  // pixel, over opaque black its colour is its colour already multiplied by that coverage.
  SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
  for (SDL_Texture* layer : {coverage_, colour_}) {
    SDL_SetRenderTarget(renderer_, layer);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, layer == coverage_ ? 0 : 255);
    SDL_RenderClear(renderer_);
    // Dividing takes the group's fade back out: with the group at 0.5, a child stored as 0.25 is
    // drawn at 0.5, and the fade is applied once, when the layers are copied.
    DrawRange(begin, end, 1 / alpha, false, screenW, screenH);
    // Must happen before the next target is set, or this layer's last shapes would land in the
    // other texture.
    batch_.Flush();
  }
  SDL_SetRenderTarget(renderer_, screen);
  // behind × (1 − coverage × alpha) + colour × alpha, with the blend modes every renderer has.
  auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
  // The coverage layer is turned black so that it only darkens what is behind. For a half-covering
  // red at a group alpha of 0.5 it leaves 0.75 of the background, and the colour layer, holding
  // red at 0.5, then adds 0.25 of red.
  SDL_SetTextureBlendMode(coverage_, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(coverage_, 0, 0, 0);
  SDL_SetTextureAlphaMod(coverage_, a);
  SDL_RenderCopy(renderer_, coverage_, nullptr, nullptr);
  SDL_SetTextureBlendMode(colour_, SDL_BLENDMODE_ADD);
  // The fade goes into the colour, as the layer is already multiplied by coverage and its alpha is
  // 1 throughout; fading through the alpha as well would apply it twice.
  SDL_SetTextureColorMod(colour_, a, a, a);
  SDL_SetTextureAlphaMod(colour_, 255);
  SDL_RenderCopy(renderer_, colour_, nullptr, nullptr);
}

namespace {

// A tab or switch has no tint of its own: it is greyed as a button is by default.
constexpr Color kLockedToggleTint{0.55f, 0.55f, 0.55f, 0.75f};

// The tint of a locked control, when `o` is one or lies on one (the nearest control above it decides).
bool LockedTint(const SceneObject& o, Color& tint) {
  // Starts at the object itself and stops at the first button or toggle, so a usable button inside
  // a locked one is not greyed. A canvas ends the search, and tint is written only when the result
  // is true.
  for (const SceneObject* p = &o; p; p = p->Parent()) {
    if (const Button* b = p->Get<Button>()) {
      if (b->IsInteractable()) return false;
      tint = b->disabledTint;
      return true;
    }
    if (const Toggle* t = p->Get<Toggle>()) {
      if (t->IsInteractable()) return false;
      tint = kLockedToggleTint;
      return true;
    }
    if (p->Get<Canvas>()) return false;
  }
  return false;
}

}  // namespace

namespace {

Color TintOf(const SceneObject& o, float alpha) {
  // A button tints its own image: darker while held. A button or tab that cannot be pressed (locked by
  // the tutorial, say) is greyed with everything on it, its icon and its caption, so it looks locked.
  Color tint{1, 1, 1, alpha};
  const Button* button = o.Get<Button>();
  // Locked wins over held. The lock reaches down from an ancestor, while the held tint needs the
  // button on this very object, so a caption on a child is not darkened by it.
  if (Color locked; LockedTint(o, locked))
    tint = Mul(tint, locked);
  else if (button && button->pressedNow)
    tint = Mul(tint, button->pressedTint);
  return tint;
}

}  // namespace

// Draws an object's parts from back to front: image, slider, switch, then text on top. An object
// may carry several of them.
void UiRenderer::DrawElement(const UiElement& e, float alpha) {
  const SceneObject& o = *e.object;
  const ScreenRect& r = e.rect;
  if (alpha <= 0.002f) return;
  const Color tint = TintOf(o, alpha);
  if (const Image* img = o.Get<Image>()) DrawImage(*img, r, tint, e.scale);
  if (const Slider* sl = o.Get<Slider>()) {
    // The bar is at most 14 units high and centred: in a rectangle 40 high at scale 1 it starts 13
    // below the top. Its parts take the element's alpha but not its tint.
    float h = std::min(r.h, 14 * e.scale);
    float y = r.y + (r.h - h) / 2;
    batch_.RoundedRect(r.x, y, r.w, h, h / 2, ShapeBatch::ToSdl(WithAlpha(Rgb(0x2c3e50, 0.55f), alpha)));
    float fw = r.w * sl->Normalized();
    if (fw > 0) batch_.RoundedRect(r.x, y, fw, h, h / 2, ShapeBatch::ToSdl(WithAlpha(sl->fillColor, alpha)));
    if (sl->interactable)
      batch_.Circle({r.x + fw, r.y + r.h / 2}, h * 0.9f, ShapeBatch::ToSdl(WithAlpha(Rgb(0xffffff), alpha)),
                    16);
  }
  if (const Toggle* tg = o.Get<Toggle>(); tg && !o.Get<Image>()) {
    // A toggle with no look of its own is a switch at the right of its rectangle: green and knob
    // right when on. Tabs and check boxes made of images show those instead.
    float h = std::min(r.h * 0.7f, 34 * e.scale), w = h * 1.8f;
    float x = r.x + r.w - w, y = r.y + (r.h - h) / 2;
    Color track = tg->isOn ? Rgb(0x2ecc71) : Rgb(0x95a5a6);
    if (!tg->IsInteractable()) track.a = 0.5f;
    batch_.RoundedRect(x, y, w, h, h / 2, ShapeBatch::ToSdl(WithAlpha(track, alpha)));
    float kx = tg->isOn ? x + w - h / 2 : x + h / 2;
    batch_.Circle({kx, y + h / 2}, h * 0.42f, ShapeBatch::ToSdl(WithAlpha(Rgb(0xffffff), alpha)), 16);
  }
  if (const Text* t = o.Get<Text>()) {
    batch_.Flush();  // text goes over the shapes drawn before it
    // Uses the full tint, so the caption of a locked button is greyed together with its image.
    Color c = Mul(t->color, tint);
    fonts_.Draw(t->text, fonts_.FaceOf(t->font), static_cast<float>(t->fontSize) * e.scale, t->bold, c, r,
                t->alignment);
  }
}

}  // namespace fc
