// The store's open path on a mutated file: any bytes as the saved game. It opens with every value
// checked or is refused with a StoreError; a store that opens takes a write and a flush.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sqlite/SqliteStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = [] {
    // In memory where there is a tmpfs for it: the path is the one the game takes, only faster.
    fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    fs::path d = base / ("store-fuzzer-" + std::to_string(::getpid()));
    fs::create_directories(d);
    return d;
  }();
  const fs::path file = dir / "save.db";
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  try {
    fc::StoreOptions options;
    options.backups = 0;
    auto store = fc::SqliteStore::Open(file, options);
    for (const std::string& key : store->Keys())
      (void)store->GetString(key, store->GetInt(key, 0) ? "" : "x");
    store->SetString("CurrentMoney", "1,5 k ");
    store->Flush();
  } catch (const fc::StoreError&) {
  }
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
  return 0;
}
