/*
 * Turns UTF-8 text into positioned glyphs and draws them through a renderer or straight into its
 * surface. Text is decoded to code points, laid out into lines from glyph advances and kerning,
 * then drawn glyph by glyph from a shared atlas. Fonts are opened on demand and kept by face, size
 * and weight; a character the chosen face lacks is looked for in the other face, then in a
 * fallback font from fontconfig. The decoded text and the line list are members, so measuring,
 * listing missing glyphs and drawing overwrite each other's. The atlas exists as a texture and as
 * a pixel copy in memory, which must change together.
 */
#include "render/FontLibrary.h"

#include "render/DirectPixels.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace fc {

namespace {

// UTF-8 to code points; a broken sequence becomes U+FFFD rather than stopping the text.
void Decode(std::string_view s, std::vector<std::uint32_t>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // n counts the bytes that follow the lead byte, and cp starts with the lead byte's payload
    // bits. For C3 A9, n is 1 and cp is 3; the loop below then makes (3 << 6) | 0x29 = 0xE9, the
    // letter é.
    std::size_t n;
    std::uint32_t cp;
    if ((c >> 5) == 6) {
      n = 1, cp = c & 0x1fu;
    } else if ((c >> 4) == 14) {
      n = 2, cp = c & 0x0fu;
    } else if ((c >> 3) == 30) {
      n = 3, cp = c & 0x07u;
    } else {
      // A stray continuation byte or an impossible lead byte costs one byte, so decoding picks up
      // again at the next one.
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // i + n is the index of the sequence's last byte, so a sequence cut off by the end of the text
    // fails here before any read past it.
    bool ok = i + n < s.size();
    for (std::size_t k = 1; ok && k <= n; ++k) {
      auto cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Skip the lead byte alone: the byte that broke the sequence may start a character of its
      // own. E2 41 gives U+FFFD and then 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
}

// Chinese and Japanese text breaks between any two characters. Korean is written with blanks between
// its words and breaks at them only: Hangul syllables and letters are no break opportunity.
bool BreaksAnywhere(std::uint32_t cp) {
  bool hangul =
      (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xA960 && cp <= 0xA97F) || (cp >= 0xAC00 && cp <= 0xD7FF);
  // 漢 (0x6F22) passes, 가 (0xAC00) and Latin letters do not. U+FFFD lies above the limit too, so a
  // line may break before a replaced byte.
  return cp >= 0x2E80 && !hangul;
}

// But not before a closing mark or a small kana, which would stand alone at the start of a line, nor
// after an opening bracket (the Japanese and Chinese rule of line breaking).
bool NoLineStart(std::uint32_t cp) {
  static constexpr std::u32string_view kMarks =
      U"、。，．・：；？！）」』】〕〉》ー々ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ"
      U"\uFF01\uFF09\uFF0C\uFF0E\uFF1A\uFF1B\uFF1F";
  return kMarks.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}
bool NoLineEnd(std::uint32_t cp) {
  static constexpr std::u32string_view kOpening = U"（「『【〔〈《\uFF08";
  return kOpening.find(static_cast<char32_t>(cp)) != std::u32string_view::npos;
}

}  // namespace

namespace {
// The static's initialiser runs once, so a failed start is remembered and not tried again.
bool StartFontconfig() {
  // fontconfig keeps its configuration until FcFini; freeing it at exit keeps leak checkers quiet.
  static const bool started = [] {
    if (!FcInit()) return false;
    std::atexit([] { FcFini(); });
    return true;
  }();
  return started;
}
}  // namespace

// Asks fontconfig for the regular style of the family and accepts the answer only if one of its
// family names equals the request exactly, case included. `out` is written on success alone.
bool FontLibrary::Locate(const std::string& family, Located& out) {
  if (!StartFontconfig()) return false;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pat, FC_STYLE, reinterpret_cast<const FcChar8*>("Regular"));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  bool found = false;
  if (match) {
    FcChar8* file = nullptr;
    FcChar8* fam = nullptr;
    int index = 0;
    // fontconfig always offers its best guess; only a face of the family asked for will do.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i) {
      if (family == reinterpret_cast<const char*>(fam)) {
        found = true;
        break;
      }
    }
    // The file name belongs to the match pattern, so it is copied into `out` before the pattern is
    // destroyed below.
    if (found && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      out.file = reinterpret_cast<const char*>(file);
      out.index = index;
      out.family = family;
    } else {
      found = false;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return found;
}

// Both faces are looked up before anything is thrown, so one message can name both. These calls
// also start fontconfig, which FallbackFor relies on without starting it itself.
FontLibrary::FontLibrary(SDL_Renderer* renderer, const FontFaces& faces) : renderer_(renderer) {
  std::string missing;
  if (!Locate(faces.general, general_)) missing = faces.general;
  if (!Locate(faces.korean, korean_)) missing += (missing.empty() ? "" : " and ") + faces.korean;
  if (!missing.empty())
    throw FontError("Fonts missing: fontconfig finds no " + missing +
                    ". Install them with `apt-get install fonts-noto-cjk` (or run scripts/install-deps).");
  if (!TTF_WasInit() && TTF_Init() != 0)
    throw FontError(std::string("SDL2_ttf cannot start: ") + TTF_GetError());
  atlas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, atlasSize_,
                             atlasSize_);
  if (!atlas_) throw FontError(std::string("no texture for the glyph cache: ") + SDL_GetError());
  SDL_SetTextureBlendMode(atlas_, SDL_BLENDMODE_BLEND);
  ResetAtlas();
  // ResetAtlas counted the first clearing as a reset; back to zero, the counter tells how often
  // the atlas ran full.
  atlasResets_ = 0;
}

// The renderer is not owned and has to outlive this object, since the atlas texture belongs to it.
FontLibrary::~FontLibrary() {
  if (atlas_) SDL_DestroyTexture(atlas_);
  for (auto& [k, f] : fonts_) TTF_CloseFont(f);
}

// Empties the texture, its copy in memory and the glyph map as one step, as the cached rectangles
// mean nothing once the pixels are gone. Pointers returned by GlyphOf dangle afterwards.
void FontLibrary::ResetAtlas() {
  // Clearing matters: a reused spot must not show parts of the glyph that was there before.
  atlasPixels_.assign(static_cast<std::size_t>(atlasSize_) * static_cast<std::size_t>(atlasSize_), 0);
  SDL_UpdateTexture(atlas_, nullptr, atlasPixels_.data(), atlasSize_ * 4);
  glyphs_.clear();
  shelfX_ = shelfY_ = shelfH_ = 0;
  ++atlasResets_;
}

TTF_Font* FontLibrary::Font(Face face, int px, bool bold) {
  // The enum's values, 0 and 1, serve as the face part of the font key; fallback fonts take the
  // numbers from 2 up.
  return OpenFont(static_cast<int>(face), face == Face::Korean ? korean_ : general_, px, bold);
}

// Returns an index into fallbacks_. The list only grows, so an index stays good for the library's
// life and can be part of a font key.
int FontLibrary::FallbackFor(std::uint32_t cp) {
  auto known = fallbackOf_.find(cp);
  if (known != fallbackOf_.end()) return known->second;
  int found = -1;
  FcPattern* pat = FcPatternCreate();
  FcCharSet* cs = FcCharSetCreate();
  FcCharSetAddChar(cs, cp);
  FcPatternAddCharSet(pat, FC_CHARSET, cs);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
    FcCharSet* has = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    // fontconfig answers with its best font even when none has the character.
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, cp) &&
        FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      std::string f = reinterpret_cast<const char*>(file);
      // Many characters share one fallback font. Reusing the entry with the same file and face
      // index keeps that font from being opened again under another key.
      for (std::size_t i = 0; i < fallbacks_.size(); ++i)
        if (fallbacks_[i].file == f && fallbacks_[i].index == index) found = static_cast<int>(i);
      if (found < 0) {
        fallbacks_.push_back({f, index, ""});
        found = static_cast<int>(fallbacks_.size()) - 1;
      }
    }
    FcPatternDestroy(match);
  }
  FcCharSetDestroy(cs);
  FcPatternDestroy(pat);
  // A failure is stored as -1 too, so a character no font has costs one fontconfig search, not one
  // per frame.
  fallbackOf_[cp] = found;
  return found;
}

// Opens a font once per face number, size and weight. A null result is cached as well, so a font
// that failed to open is not tried again.
TTF_Font* FontLibrary::OpenFont(int keyFace, const Located& loc, int px, bool bold) {
  FontKey key{keyFace, px, bold ? 1 : 0};
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(loc.file.c_str(), px, loc.index);
  if (f) {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // The installed Noto Sans CJK has no bold face; the embolden of FreeType stands in for it.
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    // The id is taken before the new entry goes into fonts_, which never shrinks, so ids start at
    // 1 and do not repeat. Glyph keys depend on that.
    fontIds_[f] = fonts_.size() + 1;
  }
  fonts_[key] = f;
  return f;
}

// Tries the asked face, then the other one, then a fallback font. ASCII skips the search and stays
// with the asked face. If no font has the character, the asked face is returned and draws whatever
// it shows for an unknown one; the result is null if that face did not open.
TTF_Font* FontLibrary::FontFor(Face face, int px, bool bold, std::uint32_t cp) {
  TTF_Font* f = Font(face, px, bold);
  if (f && cp > 0x7f && !TTF_GlyphIsProvided32(f, cp)) {
    // A Korean word in a general label, or the other way round: the other face has it.
    TTF_Font* other = Font(face == Face::Korean ? Face::General : Face::Korean, px, bold);
    if (other && TTF_GlyphIsProvided32(other, cp)) return other;
    int fb = FallbackFor(cp);
    if (fb >= 0) {
      TTF_Font* sym = OpenFont(2 + fb, fallbacks_[static_cast<std::size_t>(fb)], px, bold);
      if (sym && TTF_GlyphIsProvided32(sym, cp)) return sym;
    }
  }
  return f;
}

// Returns the cached glyph, rendering it into the atlas on first use. Use the pointer before the
// next GlyphOf call, which may reset the atlas and clear the map.
const FontLibrary::Glyph* FontLibrary::GlyphOf(TTF_Font* font, std::uint64_t fontId, std::uint32_t cp) {
  // The font id fills the upper 32 bits and the code point the lower: font 3 with 'A' (0x41) gives
  // 0x300000041.
  std::uint64_t key = (fontId << 32) | cp;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;
  int minx, maxx, miny, maxy, advance = 0;
  if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) advance = 0;
  // A width of 0 means there is nothing to copy. Blanks, glyphs that fail to render and glyphs
  // larger than the atlas stay that way, yet still move the pen by their advance.
  Glyph g{0, 0, 0, 0, advance};
  if (cp != ' ' && cp != '\t') {
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font, cp, white);
    if (s) {
      SDL_Surface* conv = s->format->format == SDL_PIXELFORMAT_ARGB8888
                              ? s
                              : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      if (conv && conv->w <= atlasSize_ && conv->h <= atlasSize_) {
        // Glyphs stand side by side on shelves, one pixel apart. With shelfX_ at 1010 and a glyph
        // 20 wide, 1030 exceeds 1024, so a new shelf starts at x 0, one pixel below the tallest
        // glyph of the old one.
        if (shelfX_ + conv->w > atlasSize_) {
          shelfX_ = 0;
          shelfY_ += shelfH_ + 1;
          shelfH_ = 0;
        }
        if (shelfY_ + conv->h > atlasSize_) {
          ResetAtlas();  // full: start again; the glyphs still in use come back on the next draws
        }
        // Built after the checks above, since a new shelf or a reset moves the free spot.
        SDL_Rect r{shelfX_, shelfY_, conv->w, conv->h};
        SDL_UpdateTexture(atlas_, &r, conv->pixels, conv->pitch);
        // Copied row by row because the surface's pitch may be wider than the glyph, while an
        // atlas row is atlasSize_ pixels long. BlendGlyph reads this copy, so it has to match the
        // texture.
        for (int row = 0; row < r.h; ++row)
          std::memcpy(
              atlasPixels_.data() + static_cast<std::ptrdiff_t>(r.y + row) * atlasSize_ + r.x,
              static_cast<const std::uint8_t*>(conv->pixels) + static_cast<std::ptrdiff_t>(row) * conv->pitch,
              static_cast<std::size_t>(r.w) * 4);
        g.x = r.x;
        g.y = r.y;
        g.w = r.w;
        g.h = r.h;
        shelfX_ += conv->w + 1;
        shelfH_ = std::max(shelfH_, conv->h);
      }
      // conv may be s itself, which must not be freed twice.
      if (conv && conv != s) SDL_FreeSurface(conv);
      SDL_FreeSurface(s);
    }
  }
  // Inserted after any reset, which would otherwise have wiped the new entry.
  return &glyphs_.emplace(key, g).first->second;
}

// The pen movement for cp, including kerning against prev; a prev of 0 means the start of a line.
// Draw picks fonts and kerning in the same way, which keeps the measured widths true to what is
// drawn.
float FontLibrary::Advance(Face face, int px, bool bold, std::uint32_t cp, std::uint32_t prev) {
  TTF_Font* f = FontFor(face, px, bold, cp);
  if (!f) return 0;
  const Glyph* g = GlyphOf(f, fontIds_[f], cp);
  int kern = prev ? TTF_GetFontKerningSizeGlyphs32(f, prev, cp) : 0;
  return static_cast<float>(g->advance + kern);
}

// Splits cps_ into lines in one greedy pass, remembering the latest place where a break is
// allowed. A maxWidth of 0 breaks at newlines only. A word with no break in it stays whole and may
// be wider than maxWidth.
void FontLibrary::Layout(Face face, int px, bool bold, float maxWidth, std::vector<Line>& lines) {
  lines.clear();
  std::size_t start = 0, lastBreak = std::string::npos;
  float width = 0, widthAtBreak = 0;
  std::uint32_t prev = 0;
  for (std::size_t i = 0; i < cps_.size(); ++i) {
    std::uint32_t cp = cps_[i];
    if (cp == '\n') {
      lines.push_back({start, i, width});
      start = i + 1;
      width = 0;
      prev = 0;
      lastBreak = std::string::npos;
      continue;
    }
    float adv = Advance(face, px, bold, cp, prev);
    // A line breaks at a blank, or before a wide character where the marks allow it.
    if (cp == ' ' || (BreaksAnywhere(cp) && i > start && !NoLineStart(cp) && !NoLineEnd(cps_[i - 1]))) {
      lastBreak = i;
      // Taken before cp is added, so a blank at the break does not count towards the line's width.
      widthAtBreak = width;
    }
    // With maxWidth 100 and characters 10 wide, "hello world" overflows at the 'd' (100 + 10). The
    // line ends at the blank, index 5, with width 50, and "world" is measured again from index 6.
    if (maxWidth > 0 && width + adv > maxWidth && i > start && lastBreak != std::string::npos &&
        lastBreak > start) {
      bool atSpace = cps_[lastBreak] == ' ';
      lines.push_back({start, lastBreak, widthAtBreak});
      start = atSpace ? lastBreak + 1 : lastBreak;
      // Measure again what moved to the new line.
      width = 0;
      // The first character of the new line has no left neighbour to kern with, so subtracting the
      // old width would not be exact.
      prev = 0;
      for (std::size_t k = start; k <= i; ++k) {
        width += Advance(face, px, bold, cps_[k], prev);
        prev = cps_[k];
      }
      lastBreak = std::string::npos;
      continue;
    }
    width += adv;
    prev = cp;
  }
  // The last line is added even when empty, so there is at least one line and empty text measures
  // one line high.
  lines.push_back({start, cps_.size(), width});
}

void FontLibrary::Measure(std::string_view text, Face face, float pixelSize, bool bold, float& w, float& h) {
  Decode(text, cps_);
  int px = std::max(4, static_cast<int>(std::lround(pixelSize)));
  Layout(face, px, bold, 0, lines_);
  w = 0;
  for (const Line& l : lines_) w = std::max(w, l.width);
  TTF_Font* f = Font(face, px, bold);
  h = f ? static_cast<float>(TTF_FontLineSkip(f)) * static_cast<float>(lines_.size()) : 0;
}

TextExtent FontLibrary::Extent(std::string_view text, std::string_view font, float pixelSize, bool bold) {
  TextExtent e;
  float h = 0;
  Face face = FaceOf(font);
  Measure(text, face, pixelSize, bold, e.width, h);
  // The size is rounded as in Measure, so the line height and ascent come from the same font as
  // the width.
  if (TTF_Font* f = Font(face, std::max(4, static_cast<int>(std::lround(pixelSize))), bold)) {
    e.lineHeight = static_cast<float>(TTF_FontLineSkip(f));
    e.ascent = static_cast<float>(TTF_FontAscent(f));
  }
  return e;
}

std::vector<std::uint32_t> FontLibrary::MissingGlyphs(std::string_view text, Face face) {
  std::vector<std::uint32_t> missing;
  // Which characters a face covers does not depend on the size, so one fixed size will do. If the
  // face cannot be opened, each character that is not blank counts as missing.
  TTF_Font* f = Font(face, 24, false);
  Decode(text, cps_);
  for (std::uint32_t cp : cps_) {
    if (cp == ' ' || cp == '\n' || cp == '\t') continue;
    if ((!f || !TTF_GlyphIsProvided32(f, cp)) &&
        std::find(missing.begin(), missing.end(), cp) == missing.end())
      missing.push_back(cp);
  }
  return missing;
}

// Settles size and lines first, then places and draws them. Text that still does not fit at the
// end is drawn anyway, and the result says so in `fits`.
FontLibrary::TextFit FontLibrary::Draw(std::string_view text, Face face, float pixelSize, bool bold,
                                       Color color, const ScreenRect& rect, std::string_view alignment) {
  TextFit fit;
  if (text.empty() || color.a <= 0) return fit;
  Decode(text, cps_);
  int px = std::max(4, static_cast<int>(std::lround(pixelSize)));
  TTF_Font* base = nullptr;
  float lineSkip = 0, widest = 0;
  // Wrap at the width; a text still too big for its box is drawn smaller, as translations need.
  for (int attempt = 0; attempt < 6; ++attempt) {
    base = Font(face, px, bold);
    if (!base) {
      fit.fits = false;
      return fit;
    }
    lineSkip = static_cast<float>(TTF_FontLineSkip(base));
    // A box of one line's height keeps its text on one line and makes it smaller instead.
    bool wrap = rect.h >= 1.8f * lineSkip;
    // The wrapping choice is made anew for each size. A box 40 high does not wrap at a line height
    // of 30 (1.8 x 30 = 54), but does once the line height is down to 22 (39.6).
    Layout(face, px, bold, wrap ? rect.w : 0, lines_);
    widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    float height = lineSkip * static_cast<float>(lines_.size());
    // The height may run over by about a third of a line: three lines of 20 make 60, which still
    // fits a box 54 high (54 + 7 = 61).
    fit = {widest <= rect.w + 0.5f && height <= rect.h + lineSkip * 0.35f, px, lines_.size(), widest, height};
    if (fit.fits || px <= 8) break;
    // The size falls by about 15 percent, cut to a whole pixel, so 20 becomes 17 and then 14.
    px = std::max(8, static_cast<int>(static_cast<float>(px) * 0.85f));
  }
  // Words are searched for anywhere in the string, and an axis that is not named is centred, so
  // "top" alone is centred across.
  bool left = alignment.find("left") != std::string_view::npos;
  bool right = alignment.find("right") != std::string_view::npos;
  bool top = alignment.find("top") != std::string_view::npos;
  bool bottom = alignment.find("bottom") != std::string_view::npos;
  float total = lineSkip * static_cast<float>(lines_.size());
  float y = top ? rect.y : bottom ? rect.y + rect.h - total : rect.y + (rect.h - total) / 2;
  const SDL_Color mod{static_cast<Uint8>(std::clamp(color.r, 0.0f, 1.0f) * 255),
                      static_cast<Uint8>(std::clamp(color.g, 0.0f, 1.0f) * 255),
                      static_cast<Uint8>(std::clamp(color.b, 0.0f, 1.0f) * 255),
                      static_cast<Uint8>(std::clamp(color.a, 0.0f, 1.0f) * 255)};
  // The tint stays on the shared atlas texture between calls, so it is set for each draw, white
  // included.
  SDL_SetTextureColorMod(atlas_, mod.r, mod.g, mod.b);
  SDL_SetTextureAlphaMod(atlas_, mod.a);
  // Tinted or faded glyphs straight into the surface; plain white ones SDL copies with a fast blit of
  // its own arithmetic, and a layer's texture is drawn by SDL.
  SDL_Rect area{};
  // The bitwise and gives 255 only when all four values are 255, the plain case that is left to
  // SDL.
  const bool direct = (mod.r & mod.g & mod.b & mod.a) != 255 && DirectArea(renderer_, target_, area);
  if (direct) SDL_RenderFlush(renderer_);  // what the renderer still holds lies beneath
  for (const Line& l : lines_) {
    float x = left ? rect.x : right ? rect.x + rect.w - l.width : rect.x + (rect.w - l.width) / 2;
    std::uint32_t prev = 0;
    for (std::size_t i = l.begin; i < l.end; ++i) {
      std::uint32_t cp = cps_[i];
      TTF_Font* f = FontFor(face, px, bold, cp);
      if (!f) continue;
      const Glyph* g = GlyphOf(f, fontIds_[f], cp);
      if (prev) x += static_cast<float>(TTF_GetFontKerningSizeGlyphs32(f, prev, cp));
      if (g->w > 0) {
        SDL_Rect src{g->x, g->y, g->w, g->h};
        // Only the copy's position is rounded. x and y keep their fractions, so rounding errors do
        // not add up along the text.
        SDL_Rect dst{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), g->w, g->h};
        if (direct)
          BlendGlyph(src, dst, area, mod);
        else
          SDL_RenderCopy(renderer_, atlas_, &src, &dst);
      }
      x += static_cast<float>(g->advance);
      prev = cp;
    }
    y += lineSkip;
  }
  return fit;
}

// For a clip starting at x 10 and a glyph at x 7, 12 wide, d is 3: the target moves to 10, the
// source moves 3 to the right and the width falls to 9.
void FontLibrary::BlendGlyph(SDL_Rect src, SDL_Rect dst, const SDL_Rect& clip, SDL_Color mod) {
  // Cut to the clip as SDL_BlitSurface cuts, the glyph's rectangle moving with the screen's.
  if (int d = clip.x - dst.x; d > 0) dst.x += d, src.x += d, dst.w -= d;
  if (int d = clip.y - dst.y; d > 0) dst.y += d, src.y += d, dst.h -= d;
  // The right and bottom edges only shorten the size. A glyph wholly outside the clip ends with a
  // size of zero or less and is dropped below.
  dst.w = std::min(dst.w, clip.x + clip.w - dst.x);
  dst.h = std::min(dst.h, clip.y + clip.h - dst.y);
  if (dst.w <= 0 || dst.h <= 0) return;
  // Strides are counted in pixels, not bytes, hence the pitch divided by 4.
  BlendModulated(atlasPixels_.data() + static_cast<std::ptrdiff_t>(src.y) * atlasSize_ + src.x, atlasSize_,
                 RowOf(target_, dst.y) + dst.x, target_->pitch / 4, dst.w, dst.h, mod,
                 target_->format->format == SDL_PIXELFORMAT_ARGB8888);
}

// Uses the one bold face without fallback fonts and bypasses the atlas. w, h and coverage are
// written only once rendering has succeeded.
bool FontLibrary::TextCoverage(const std::string& text, int pixelSize, std::vector<std::uint8_t>& coverage,
                               int& w, int& h) {
  if (text.empty()) return false;
  TTF_Font* f = Font(Face::General, std::clamp(pixelSize, 6, 160), true);
  if (!f) return false;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return false;
  w = argb->w;
  h = argb->h;
  coverage.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             static_cast<std::ptrdiff_t>(y) * argb->pitch);
    // The text is rendered in white, so the alpha in the top byte is the coverage: 0xC0FFFFFF
    // gives 192. Output rows are packed w bytes apart, without the surface's padding.
    for (int x = 0; x < w; ++x)
      coverage[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x] =
          static_cast<std::uint8_t>(row[x] >> 24);
  }
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace fc
