// The drive script parser: any text. A word's text quoted again reads back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/DriveScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view script(reinterpret_cast<const char*>(data), size);
  for (const fc::DriveLine& line : fc::ParseDriveScript(script)) {
    if (!line.error.empty()) continue;
    for (const auto& word : line.words) {
      std::string quoted = fc::QuoteDriveText(word.text);
      auto again = fc::ParseDriveScript("x " + quoted);
      if (again.size() != 1 || again[0].words.size() != 2 || again[0].words[1].text != word.text)
        std::abort();
    }
  }
  return 0;
}
