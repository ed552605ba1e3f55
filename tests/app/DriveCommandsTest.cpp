// The drive language's table of commands: the reference page lists exactly its rows, every form it
// documents reaches its own row, and a line that fits no form is answered the same way for every command.
#include "app/DriveCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DriveSession.h"

namespace fc {
namespace {

std::string Unescape(std::string cell) {
  for (std::size_t at; (at = cell.find("\\|")) != std::string::npos;) cell.replace(at, 2, "|");
  return cell;
}

// The cells of a Markdown table row, split at the bars that are not written \|.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  std::string cell;
  for (std::size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '|' && row[i - 1] != '\\') {
      std::size_t first = cell.find_first_not_of(' '), last = cell.find_last_not_of(' ');
      cells.push_back(Unescape(first == std::string::npos ? "" : cell.substr(first, last - first + 1)));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

bool IsSection(const std::string& heading) {
  for (const DriveCommand& c : DriveCommands())
    if (c.section == heading) return true;
  return false;
}

TEST(DriveCommandsTest, TheReferencePageListsEveryCommandAsTheTableHasIt) {
  std::ifstream in(std::string(FORECOURT_SOURCE_DIR) + "/docs/DRIVE.md");
  ASSERT_TRUE(in) << "docs/DRIVE.md is missing";
  std::vector<std::string> documented;
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.starts_with("## ")) section = line.substr(3);
    if (!IsSection(section) || !line.starts_with("| ") || line.starts_with("| Command |")) continue;
    std::vector<std::string> cells = Cells(line);
    ASSERT_EQ(cells.size(), 2u) << line;
    documented.push_back(section + ": " + cells[0] + " | " + cells[1]);
  }

  std::vector<std::string> table;
  for (const DriveCommand& c : DriveCommands()) {
    std::string forms, shape(c.shape);
    for (std::size_t from = 0;;) {
      std::size_t bar = shape.find(" | ", from);
      forms += (from ? " / `" : "`") + shape.substr(from, bar - from) + "`";
      if (bar == std::string::npos) break;
      from = bar + 3;
    }
    table.push_back(std::string(c.section) + ": " + forms + " | " + std::string(c.help));
  }
  // Name the rows that differ, then the order.
  for (const std::string& row : table)
    EXPECT_NE(std::find(documented.begin(), documented.end(), row), documented.end())
        << "not in docs/DRIVE.md as the table has it: " << row;
  for (const std::string& row : documented)
    EXPECT_NE(std::find(table.begin(), table.end(), row), table.end()) << "not in the table: " << row;
  if (!HasFailure()) {
    EXPECT_EQ(documented, table) << "the same rows, in another order";
  }
}

TEST(DriveCommandsTest, EveryFormOfACommandReachesThatCommand) {
  for (const DriveCommand& c : DriveCommands()) {
    std::string shape(c.shape);
    for (std::size_t from = 0;;) {
      std::size_t bar = shape.find(" | ", from);
      std::string form = shape.substr(from, bar - from);
      SCOPED_TRACE(form);
      // The form as a script writes it, with its first alternative wherever it offers a choice.
      std::vector<DriveWord> words;
      std::istringstream in(form);
      for (std::string w; in >> w;) words.push_back({w.substr(0, w.find('|'))});
      std::size_t required = 0;
      while (required < words.size() && !words[required].text.starts_with('[')) ++required;
      words.resize(required);
      EXPECT_EQ(FindDriveCommand(words), &c);
      EXPECT_TRUE(FitsDriveShape(c.shape, words.size()));
      if (bar == std::string::npos) break;
      from = bar + 3;
    }
  }
}

TEST(DriveCommandsTest, ALineThatFitsNoFormIsAnsweredWithTheForms) {
  struct Case {
    const char* line;
    const char* answer;
  } cases[] = {
      {"locale", "expected: locale TAG"},
      {"locale de-DE en-US", "expected: locale TAG"},
      {"start MainField again", "expected: start [SCENE]"},  // an optional word, but only one
      {"call", "expected: call TARGET.Operation [ARG...]"},  // any number, but at least the target
      {"expect error \"a\" \"b\"", "expected: expect error [\"T\"]"},
      {"ads sometimes", "expected: ads ready | ads ready-after SECONDS | ads fail | ads unsupported"},
      {"set int Key", "expected: set int KEY N | set text KEY \"T\""},
      {"expect shown Path", "expected: expect active|shown PATH true|false"},
      {"expect key", "expected: expect key KEY \"T\""},  // the key was once read past the words
      {"expect nokey", "expected: expect nokey KEY"},
      // families chosen by the second word
      {"set", "unknown command 'set'"},
      {"set shape Key 1", "unknown command 'set'"},
      {"expect", "expected: expect WHAT ..."},
      {"expect colour Path", "unknown check 'colour'"},
      {"print", "expected: print text PATH | print field TARGET.field | print key KEY | print log"},
      {"print colour Path", "unknown print 'colour'"},
      {"fly to the moon", "unknown command 'fly'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::ostringstream out;
    DriveOptions options;
    options.store = ":memory:";
    DriveSession session(options, out);
    session.Run(ParseDriveScript(c.line));
    EXPECT_EQ(session.Failed(), 1);
    EXPECT_EQ(out.str(), std::string("FAIL 1: ") + c.answer + "\n    " + c.line + "\n");
  }
}

}  // namespace
}  // namespace fc
