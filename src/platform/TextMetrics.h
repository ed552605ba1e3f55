#pragma once
// How the front end sets a line of text, for layouts that place labels by their text (a text row).
#include <string_view>

namespace fc {

struct TextExtent {
  float width = 0;       // of the line, in pixels
  float lineHeight = 0;  // of a line of the font at that size
  float ascent = 0;      // from the top of a line to its baseline
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // One line of `text` in the font a label names, at `pixelSize` rounded as drawing rounds it.
  virtual TextExtent Extent(std::string_view text, std::string_view font, float pixelSize, bool bold) = 0;
};

}  // namespace fc
