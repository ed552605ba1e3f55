/*
 * Turns script text into numbered lines of unescaped words, and a text back into its quoted form.
 * ParseDriveScript cuts the lines and drops blanks and comments; ParseLine splits the rest and
 * stores a syntax error in the line instead of throwing, so the caller can report it and go on.
 * QuoteDriveText writes the escapes that ParseLine reads.
 */
#include "app/DriveScript.h"

#include <charconv>

namespace fc {

namespace {

void ParseLine(DriveLine& line, std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
    if (i >= s.size()) break;
    DriveWord w;
    bool sawQuote = false, sawPlain = false;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r') {
      if (s[i] == '"') {
        sawQuote = true;
        ++i;
        bool closed = false;
        while (i < s.size()) {
          char c = s[i++];
          if (c == '"') {
            closed = true;
            break;
          }
          if (c == '\\') {
            // A backslash that ends the line leaves closed false, so it is reported as an unclosed
            // text.
            if (i >= s.size()) break;
            char e = s[i++];
            if (e == 'n')
              w.text += '\n';
            else if (e == '"' || e == '\\')
              w.text += e;
            else {
              line.error = std::string("unknown escape \\") + e + " in a text";
              return;
            }
          } else {
            w.text += c;
          }
        }
        if (!closed) {
          line.error = "a text is not closed with \"";
          return;
        }
      } else {
        sawPlain = true;
        w.text += s[i++];
      }
    }
    // Quoted and plain pieces that touch form one word: a"b c" gives the text ab c with quoted
    // false, as only a word wholly in quotes counts.
    w.quoted = sawQuote && !sawPlain;
    line.words.push_back(std::move(w));
  }
}

}  // namespace

std::vector<DriveLine> ParseDriveScript(std::string_view script) {
  std::vector<DriveLine> out;
  int number = 0;
  std::size_t pos = 0;
  while (pos <= script.size()) {
    std::size_t nl = script.find('\n', pos);
    std::string_view raw =
        script.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // Skipped lines are counted too, so the number is the line's place in the script.
    ++number;
    pos = nl == std::string_view::npos ? script.size() + 1 : nl + 1;
    std::size_t first = raw.find_first_not_of(" \t\r");
    if (first == std::string_view::npos || raw[first] == '#') continue;
    DriveLine line;
    line.number = number;
    line.source = std::string(raw.substr(first));
    while (!line.source.empty() && (line.source.back() == '\r' || line.source.back() == ' '))
      line.source.pop_back();
    ParseLine(line, raw);
    out.push_back(std::move(line));
  }
  return out;
}

std::string QuoteDriveText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The ptr test refuses a partial match such as 12x; an empty or out-of-range word fails through
// ec.
bool ParseDriveWhole(std::string_view s, long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseDriveNumber(std::string_view s, double& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace fc
