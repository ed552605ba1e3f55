// The amount and decimal reader: any text under the number symbols of several locales. Besides the
// sanitizers' findings, a number that reads must print and read back to the very same number.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Amount.h"
#include "core/DecimalNumber.h"

namespace {

const fc::NumberSymbols kSymbols[] = {
    {",", ".", "-"},                  // de-DE
    {".", ",", "-"},                  // en-US
    {",", "\u202f", "-"},             // fr-FR: a narrow no-break space between groups
    {".", "\u2019", "\u2212"},        // de-CH, with a real minus sign
    {"\u066b", "\u066c", "\u061c-"},  // ar: Arabic separators and a marked minus
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const fc::NumberSymbols& symbols = kSymbols[data[0] % (sizeof kSymbols / sizeof kSymbols[0])];
  std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // Up to three texts: an amount, a number part and a suffix, as the operations take them.
  std::string_view parts[3];
  for (int i = 0; i < 3; ++i) {
    std::size_t bar = text.find('|');
    parts[i] = text.substr(0, bar);
    text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
  }

  if (auto d = fc::DecimalNumber::TryParse(parts[0], symbols)) {
    const std::string printed = d->ToString(symbols);
    auto again = fc::DecimalNumber::TryParse(printed, symbols);
    Check(again && *again == *d && again->Scale() == d->Scale() && again->ToString(symbols) == printed);
    Check(d->RoundTo2().Scale() <= 2);
  }
  try {
    (void)fc::amount::Split(parts[0]);
  } catch (const fc::AmountFormatError&) {
  }
  const auto guarded = [&](auto&& f) {
    try {
      f();
    } catch (const fc::AmountFormatError&) {
    } catch (const fc::DecimalFormatError&) {
    } catch (const fc::DecimalOverflowError&) {
    } catch (const fc::DecimalDivideByZeroError&) {
    }
  };
  guarded([&] {
    std::string sum = fc::amount::Add(parts[0], parts[1], parts[2], symbols);
    // What Add writes is an amount that reads again.
    (void)fc::amount::Add(sum, "0", "", symbols);
  });
  guarded([&] { (void)fc::amount::Subtract(parts[0], parts[1], parts[2], symbols); });
  guarded([&] { (void)fc::amount::GetMaxMoney(parts[0], parts[1], symbols); });
  guarded([&] { (void)fc::amount::CompareValue(parts[0], parts[1], symbols); });
  guarded([&] { (void)fc::amount::FromBuiltIn(parts[0], symbols); });
  return 0;
}
