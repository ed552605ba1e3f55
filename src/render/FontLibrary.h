#pragma once
// Text for the front end: the Noto Sans CJK faces found through fontconfig (the general face for Latin,
// Cyrillic, Chinese and Japanese, the Korean face for Korean), opened with SDL2_ttf, and a glyph cache:
// each glyph is rendered once into an atlas texture and copied from there every frame.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/TextMetrics.h"
#include "platform/UiLayout.h"
#include "platform/UiTypes.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Color;
struct _TTF_Font;

namespace fc {

// The fonts the game needs are not installed; the message says what to install.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct FontFaces {
  std::string general = "Noto Sans CJK JP";
  std::string korean = "Noto Sans CJK KR";
};

class FontLibrary final : public TextMetrics {
 public:
  // Finds both faces; throws FontError when fontconfig has neither the face nor a face of that family.
  explicit FontLibrary(SDL_Renderer* renderer, const FontFaces& faces = {});
  ~FontLibrary() override;
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  struct Located {
    std::string file;
    int index = 0;
    std::string family;
  };
  // The font file and face index fontconfig gives for `family`, or false when it only has other families.
  static bool Locate(const std::string& family, Located& out);

  enum class Face { General, Korean };
  // The face a label's font name asks for: the Korean face by its family name ("Noto Sans CJK KR", as
  // the language choice writes it) or by "korean"; every other name is the general face.
  Face FaceOf(std::string_view fontName) const {
    return fontName == "korean" || fontName == korean_.family ? Face::Korean : Face::General;
  }

  // How a text was laid out in its rectangle.
  struct TextFit {
    bool fits = true;   // inside the rectangle after the wrapping and shrinking below
    int pixelSize = 0;  // the size it was drawn at
    std::size_t lines = 0;
    float width = 0, height = 0;
  };
  // Draws `text` inside `rect` (screen pixels), wrapped at the rectangle's width and made smaller when it
  // would not fit, aligned as a Text's alignment says ("top left", "center", "bottom right", ...).
  TextFit Draw(std::string_view text, Face face, float pixelSize, bool bold, Color color,
               const ScreenRect& rect, std::string_view alignment);
  // The characters of `text` that the face itself has no glyph for (blanks and line breaks aside); the
  // drawing takes those from another face or font.
  std::vector<std::uint32_t> MissingGlyphs(std::string_view text, Face face);
  // The width and height of one line of text, in pixels.
  void Measure(std::string_view text, Face face, float pixelSize, bool bold, float& w, float& h);
  // The same for a label's font name, with the font's line height and ascent, for text rows.
  TextExtent Extent(std::string_view text, std::string_view font, float pixelSize, bool bold) override;

  // A whole line of text in the bold general face as coverage, one byte a pixel, `w` x `h`: for signs
  // in the world, which the world's rasteriser inks. False when empty or not renderable.
  bool TextCoverage(const std::string& text, int pixelSize, std::vector<std::uint8_t>& coverage, int& w,
                    int& h);

  // The surface the renderer draws into, where it is SDL's software renderer's own (null otherwise):
  // tinted or faded text is then blended here with SDL's arithmetic (DirectPixels), where SDL's copy
  // goes through a general blit that checks every mode for every pixel.
  void BlendInto(SDL_Surface* target) { target_ = target; }

  std::size_t CachedGlyphs() const { return glyphs_.size(); }
  std::size_t AtlasResets() const { return atlasResets_; }

 private:
  struct Glyph {
    int x, y, w, h;  // in the atlas
    int advance;
  };
  struct FontKey {
    int face, px, bold;
    auto operator<=>(const FontKey&) const = default;
  };
  struct Line {
    std::size_t begin, end;  // codepoint range
    float width;
  };
  _TTF_Font* Font(Face face, int px, bool bold);
  _TTF_Font* OpenFont(int key, const Located& loc, int px, bool bold);
  // A font of any installed family that has `cp`, for symbols neither face has ("✕"); -1 for none.
  int FallbackFor(std::uint32_t cp);
  _TTF_Font* FontFor(Face face, int px, bool bold, std::uint32_t cp);
  const Glyph* GlyphOf(_TTF_Font* font, std::uint64_t fontId, std::uint32_t cp);
  float Advance(Face face, int px, bool bold, std::uint32_t cp, std::uint32_t prev);
  void Layout(Face face, int px, bool bold, float maxWidth, std::vector<Line>& lines);
  void ResetAtlas();
  // The atlas's `src` blended onto the target surface at `dst`, cut to `clip`, tinted by `mod`.
  void BlendGlyph(SDL_Rect src, SDL_Rect dst, const SDL_Rect& clip, SDL_Color mod);

  SDL_Renderer* renderer_;
  Located general_, korean_;
  std::map<FontKey, _TTF_Font*> fonts_;
  std::vector<Located> fallbacks_;
  std::unordered_map<std::uint32_t, int> fallbackOf_;
  std::map<_TTF_Font*, std::uint64_t> fontIds_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;  // font id << 32 | codepoint
  SDL_Texture* atlas_ = nullptr;
  std::vector<std::uint32_t> atlasPixels_;  // what the atlas holds, to blend from
  SDL_Surface* target_ = nullptr;
  int atlasSize_ = 1024;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  std::size_t atlasResets_ = 0;
  std::vector<std::uint32_t> cps_;  // the text being drawn, decoded; kept to avoid allocating each frame
  std::vector<Line> lines_;
};

}  // namespace fc
