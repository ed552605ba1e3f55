// The reader of exported saved games: any text as the file given to `forecourt save import`.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "app/SaveTransfer.h"
#include "platform/icu/IcuLocale.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::unique_ptr<fc::Locale> locale = fc::MakeIcuLocale("de-DE");
  try {
    auto values =
        fc::save_transfer::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), *locale);
    // What it accepts, it writes back in a form it reads as the same values.
    try {
      if (fc::save_transfer::FromJson(fc::save_transfer::ToJson(values), *locale) != values) std::abort();
    } catch (const fc::save_transfer::ImportError&) {
      std::abort();
    }
  } catch (const fc::save_transfer::ImportError&) {
  }
  return 0;
}
