// Fonts through fontconfig with the glyph cache, the synthesised effects and the sound device.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/Log.h"
#include "render/FontLibrary.h"
#include "render/FrameRenderer.h"
#include "render/OffscreenFrame.h"
#include "render/SdlAudio.h"
#include "render/SoundSynth.h"

namespace fc::test {
namespace {

TEST(Fonts, BothFacesAreFoundAndAMissingFamilyIsNamedInTheMessage) {
  FontLibrary::Located general, korean, none;
  ASSERT_TRUE(FontLibrary::Locate("Noto Sans CJK JP", general));
  ASSERT_TRUE(FontLibrary::Locate("Noto Sans CJK KR", korean));
  EXPECT_EQ(general.file, korean.file) << "one collection file, two faces";
  EXPECT_NE(general.index, korean.index);
  EXPECT_FALSE(FontLibrary::Locate("No Such Family Anywhere", none));
  // Only the Korean family is replaced, so the exception must come from that face while the
  // general one keeps its default.
  FontFaces faces;
  faces.korean = "No Such Family Anywhere";
  try {
    OffscreenFrame f(64, 64, faces);
    FAIL() << "a missing face must stop the front end";
  } catch (const FontError& e) {
    // The message has to name both the family that was not found and the package that supplies the
    // fonts.
    std::string m = e.what();
    EXPECT_NE(m.find("No Such Family Anywhere"), std::string::npos) << m;
    EXPECT_NE(m.find("fonts-noto-cjk"), std::string::npos) << m;
  }
}

class TextDrawing : public ::testing::Test {
 protected:
  TextDrawing() : frame(320, 120), fonts(frame.Renderer().Fonts()) {}
  int Lit() {
    int n = 0;
    for (int y = 0; y < frame.Height(); ++y)
      for (int x = 0; x < frame.Width(); ++x) n += frame.Pixel(x, y) != 0;
    return n;
  }
  // Must stay declared before `fonts`: members are initialised in this order, and the reference is
  // fetched through the frame's renderer.
  OffscreenFrame frame;
  FontLibrary& fonts;
};

TEST_F(TextDrawing, GlyphsAreRenderedOnceAndReused) {
  ScreenRect r{0, 0, 320, 120};
  fonts.Draw("1,5 k 1,5 k", FontLibrary::Face::General, 30, true, {1, 1, 1, 1}, r, "center");
  // Eleven characters were drawn but only five differ, and the blank counts as a glyph too. The
  // text in the loop below uses the same five in another order, so the count must not move.
  std::size_t first = fonts.CachedGlyphs();
  EXPECT_EQ(first, 5u) << "'1', ',', '5', ' ', 'k'";
  for (int i = 0; i < 10; ++i)
    fonts.Draw("5 k 1,5", FontLibrary::Face::General, 30, true, {1, 1, 1, 1}, r, "center");
  EXPECT_EQ(fonts.CachedGlyphs(), first);
  fonts.Draw("5", FontLibrary::Face::General, 31, true, {1, 1, 1, 1}, r, "center");
  EXPECT_EQ(fonts.CachedGlyphs(), first + 1) << "another size is another glyph";
}

TEST_F(TextDrawing, KoreanChineseAndCyrillicTextsAreDrawnAndWrapped) {
  struct Case {
    const char* text;
    FontLibrary::Face face;
  };
  // The last case puts Korean letters into a label that uses the general face, which must still
  // give them a size.
  for (Case c : {Case{"주유소 건설", FontLibrary::Face::Korean}, Case{"加油站", FontLibrary::Face::General},
                 Case{"Заправка", FontLibrary::Face::General},
                 Case{"주유소 in a general label", FontLibrary::Face::General}}) {
    SCOPED_TRACE(c.text);
    float w = 0, h = 0;
    fonts.Measure(c.text, c.face, 24, false, w, h);
    EXPECT_GT(w, 30);
    EXPECT_GT(h, 20);
  }
  // A long line wraps into a narrow box instead of running out of it.
  float w1 = 0, h1 = 0;
  fonts.Measure("Build the car wash now", FontLibrary::Face::General, 24, false, w1, h1);
  // Half the width of the unwrapped line, so the text cannot stay on one line without leaving the
  // box.
  ScreenRect narrow{10, 0, w1 / 2, 120};
  fonts.Draw("Build the car wash now", FontLibrary::Face::General, 24, false, {1, 1, 1, 1}, narrow,
             "top left");
  // The text was drawn straight through the font library, with no scene drawn around it, so the
  // frame is finished here before its pixels are read.
  frame.Finish();
  int inside = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < static_cast<int>(narrow.x + narrow.w); ++x) inside += frame.Pixel(x, y) != 0;
  EXPECT_GT(inside, 200);
  // Counting starts two pixels past the box, which leaves room for the soft edge of a glyph;
  // beyond that a single lit pixel fails the test.
  int right = 0;
  for (int y = 0; y < 120; ++y)
    for (int x = static_cast<int>(narrow.x + narrow.w) + 2; x < 320; ++x) right += frame.Pixel(x, y) != 0;
  EXPECT_EQ(right, 0);
}

// A Japanese line that would leave only its full stop for the next line takes its last character
// along: no line starts with a closing mark.
TEST_F(TextDrawing, AClosingMarkDoesNotStartALine) {
  float w = 0, h = 0;
  fonts.Measure("あいうえお", FontLibrary::Face::General, 24, false, w, h);
  // Wide enough for the five measured characters but not for the full stop after them, which
  // forces the choice of what moves down.
  ScreenRect box{0, 0, w + 2, 120};
  FontLibrary::TextFit fit =
      fonts.Draw("あいうえお。", FontLibrary::Face::General, 24, false, {1, 1, 1, 1}, box, "top left");
  EXPECT_EQ(fit.lines, 2u);
  // With all five characters kept, the first line would be about w wide; with four it is about a
  // fifth narrower, well below w - 4.
  EXPECT_LT(fit.width, w - 4) << "the first line kept all five characters";
}

// Korean is written with blanks between its words and breaks only there: a line that cannot hold the
// second word whole moves all of it to the next line, not its last syllable.
TEST_F(TextDrawing, AKoreanLineBreaksBetweenWords) {
  float firstWord = 0, tooLong = 0, h = 0;
  fonts.Measure("가나다", FontLibrary::Face::Korean, 24, false, firstWord, h);
  fonts.Measure("가나다 라마", FontLibrary::Face::Korean, 24, false, tooLong, h);
  // Holds the first word, the blank and two of the second word's three syllables. A break between
  // syllables would fill the line to about `tooLong`; a break at the blank leaves just the first
  // word on it.
  ScreenRect box{0, 0, tooLong + 2, 120};
  FontLibrary::TextFit fit =
      fonts.Draw("가나다 라마바", FontLibrary::Face::Korean, 24, false, {1, 1, 1, 1}, box, "top left");
  EXPECT_EQ(fit.lines, 2u);
  EXPECT_LT(fit.width, tooLong - 4) << "the first line kept part of the second word";
}

TEST(Sound, EveryEffectIsMadeAudibleAndDifferent) {
  std::vector<std::vector<std::int16_t>> made;
  for (const std::string& name : SoundSynth::Names()) {
    SCOPED_TRACE(name);
    auto s = SoundSynth::Make(name, 44100);
    // At 44100 samples a second this is 882 samples, or 20 ms; the upper limit below is three
    // seconds.
    ASSERT_GT(s.size(), 44100u / 50);
    EXPECT_LT(s.size(), 44100u * 3) << "effects are short";
    int peak = 0;
    double energy = 0;
    for (std::int16_t v : s) {
      peak = std::max(peak, std::abs(static_cast<int>(v)));
      energy += static_cast<double>(v) * v;
    }
    // The peak must be loud yet stay below the 16-bit maximum. The root mean square further down
    // rejects a sound that is one spike in near silence.
    EXPECT_GT(peak, 20000);
    EXPECT_LT(peak, 32767);
    EXPECT_GT(std::sqrt(energy / static_cast<double>(s.size())), 500);
    EXPECT_LT(std::abs(static_cast<int>(s.front())), 200) << "starts without a click";
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 200);
    // Each new sound is compared with those made before it, so by the end every pair has been
    // compared.
    for (const auto& other : made) EXPECT_NE(other, s);
    made.push_back(s);
  }
  // An unknown name gives an empty buffer, not an exception.
  EXPECT_TRUE(SoundSynth::Make("thunder", 44100).empty());
}

// Case, hyphens and underscores do not matter, "build" is a second name for "construction", and a
// name without a sound gives an empty string.
TEST(Sound, ClipNamesAreReadLooselyAsTheScenesWriteThem) {
  EXPECT_EQ(SoundSynth::Canonical("Tick-Tock"), "ticktock");
  EXPECT_EQ(SoundSynth::Canonical("tick_tock"), "ticktock");
  EXPECT_EQ(SoundSynth::Canonical("Construction"), "construction");
  EXPECT_EQ(SoundSynth::Canonical("build"), "construction");
  EXPECT_EQ(SoundSynth::Canonical("Cash"), "cash");
  EXPECT_EQ(SoundSynth::Canonical("present"), "present");
  EXPECT_EQ(SoundSynth::Canonical("thunder"), "");
}

TEST(Sound, TheDevicePlaysFromATimeAndKeepsTheListenerVolume) {
  // The dummy driver is a real SDL audio device that plays into nothing.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  MemoryLog log;
  {
    SdlAudio audio(&log);
    ASSERT_TRUE(audio.DeviceOpen()) << (log.Lines().empty() ? "" : log.Lines().back());
    audio.Play("construction", 0.1f, 1);
    audio.Play("construction", 0.1f, 0.5f);
    audio.Play("cash", 0, 1);
    audio.Play("present", 99, 1);  // past its end: nothing to play
    // Both "construction" calls count separately and "cash" is the third; the call that began past
    // the end of its clip is not counted.
    EXPECT_EQ(audio.Started(), 3);
    audio.Play("thunder", 0, 1);
    audio.Play("thunder", 0, 1);
    // Counts every call with an unknown clip, while the log takes the name only once.
    EXPECT_EQ(audio.Unknown(), 2);
    EXPECT_EQ(log.Count(), 1u) << "an unknown clip is reported once";
    audio.SetListenerVolume(0);
    EXPECT_EQ(audio.ListenerVolume(), 0);
    // Volumes are limited to the range 0 to 1, so 3 is stored as 1.
    audio.SetListenerVolume(3);
    EXPECT_EQ(audio.ListenerVolume(), 1);
  }
  {
    // Opened later: by the first sound, which still plays, with the volume set before.
    SdlAudio audio(&log, false);
    // The `false` passed to the constructor leaves the device closed until something is played.
    EXPECT_FALSE(audio.DeviceOpen());
    audio.SetListenerVolume(0.5f);
    audio.Play("cash", 0, 1);
    EXPECT_TRUE(audio.DeviceOpen());
    EXPECT_EQ(audio.Started(), 1);
    EXPECT_EQ(audio.ListenerVolume(), 0.5f);
  }
  unsetenv("SDL_AUDIODRIVER");
}

TEST(Sound, WithoutADeviceTheLogSaysSoOnceAndNothingReachesTheTerminal) {
  // ALSA with a card no machine has: the search for it fails as on a machine without sound.
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("AUDIODEV", "hw:99", 1);
  MemoryLog log;
  // Empties the buffer while descriptor 2 still leads to the terminal; otherwise earlier output
  // could end up in the captured file.
  std::fflush(stderr);
  int terminal = dup(2);
  FILE* captured = std::tmpfile();
  ASSERT_NE(captured, nullptr);
  // Redirects the descriptor itself, so text that a C library writes to standard error is caught
  // as well.
  dup2(fileno(captured), 2);
  // Starts as true, so the check below passes only if the audio object really reported a closed
  // device.
  bool open = true;
  {
    SdlAudio audio(&log);
    open = audio.DeviceOpen();
    audio.Play("cash", 0, 1);  // plays nothing, says nothing more
  }
  // Flushed before the descriptor is restored, so that buffered text still lands in the file and
  // not on the terminal.
  std::fflush(stderr);
  dup2(terminal, 2);
  close(terminal);
  std::string written;
  // The duplicated descriptor shares its position with this stream, so after writing it stands at
  // the end.
  std::rewind(captured);
  for (int c; (c = std::fgetc(captured)) != EOF;) written += static_cast<char>(c);
  std::fclose(captured);
  // The variables are cleared ahead of the checks below, so a failing assertion there cannot carry
  // them into a later test.
  unsetenv("AUDIODEV");
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(open);
  EXPECT_EQ(written, "");
  ASSERT_EQ(log.Count(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. The
  // reason between the parentheses is left open.
  EXPECT_EQ(log.Lines()[0].rfind("No sound device found (", 0), 0u) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("): the game plays silent"), std::string::npos) << log.Lines()[0];
}

}  // namespace
}  // namespace fc::test
