#pragma once
// The `forecourt drive` script language: one command a line, words separated by blanks, texts in
// double quotes with \" \\ and \n escapes. Parsing only; DriveSession runs the commands.
#include <string>
#include <string_view>
#include <vector>

namespace fc {

struct DriveWord {
  std::string text;
  bool quoted = false;  // written as one "text"
};

struct DriveLine {
  int number = 0;
  std::vector<DriveWord> words;
  std::string error;  // why the line could not be read; empty when it could
  std::string source;
};

// Splits a script into lines of words; blank lines and lines starting with '#' are left out.
std::vector<DriveLine> ParseDriveScript(std::string_view script);

// A text as a script would write it: in quotes, with escapes.
std::string QuoteDriveText(std::string_view text);

// A whole word as a whole number, or as a decimal number (with a full stop); false when it is not one.
bool ParseDriveWhole(std::string_view s, long& out);
bool ParseDriveNumber(std::string_view s, double& out);

}  // namespace fc
