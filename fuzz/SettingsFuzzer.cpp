// The settings reader: any bytes as the settings file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Settings.h"

namespace {

// In memory where there is a tmpfs for it: the same reading, many times faster.
std::filesystem::path TemporaryFolder() {
  std::error_code ec;
  return std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                       : std::filesystem::temp_directory_path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file =
      TemporaryFolder() / ("settings-fuzzer-" + std::to_string(::getpid()) + ".json");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::vector<std::string> problems;
  fc::Settings settings = fc::Settings::Load(file, problems);
  for (const auto& info : fc::Settings::Catalogue()) (void)info;
  return 0;
}
