// The translation files: any bytes as a PO file, read as the catalogue reads the game's nine.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gettext/GettextPoReader.h"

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
      TemporaryFolder() / ("po-fuzzer-" + std::to_string(::getpid()) + ".po");
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  fc::GettextPoReader reader;
  fc::PoFile po = reader.Read(file);
  for (const fc::PoMessage& m : po.messages) (void)m.msgid.size();
  return 0;
}
