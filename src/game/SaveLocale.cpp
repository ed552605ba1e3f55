/*
 * Rewrites the number and date texts of a save from the locale they were written under into the
 * device's current one. BringIntoCurrentLocale completes any interrupted conversion, compares the
 * recorded tag with the current one and converts the listed texts in memory. The results go into
 * the store as one JSON record before Apply changes the first key, and the record is deleted after
 * the last. A run that is cut short can thus be repeated from the record, without converting a
 * text twice.
 */
#include "game/SaveLocale.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/Amount.h"
#include "core/DecimalNumber.h"
#include "platform/Device.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace fc::save_locale {

namespace {

std::optional<std::string> ConvertNumber(std::string_view text, const NumberSymbols& from,
                                         const NumberSymbols& to) {
  const std::optional<DecimalNumber> n = DecimalNumber::TryParse(text, from);
  if (!n) return std::nullopt;
  return n->ToString(to);
}

// Only the number is converted: "1,62 k" splits off "1,62", which becomes "1.62", and the
// remaining " k" is appended. This relies on the number standing at the very start of the text,
// because its length is used as the offset of the rest.
std::optional<std::string> ConvertAmount(std::string_view text, const NumberSymbols& from,
                                         const NumberSymbols& to) {
  amount::AmountFields fields;
  try {
    fields = amount::Split(text);
  } catch (const AmountFormatError&) {
    return std::nullopt;
  }
  std::optional<std::string> number = ConvertNumber(fields.number, from, to);
  if (!number) return std::nullopt;
  // The blank and the suffix stay exactly as written.
  number->append(text.substr(fields.number.size()));
  return number;
}

// An empty result means that the text cannot be read in the notation of `from`; the caller then
// keeps the old text.
std::optional<std::string> Convert(const LocaleText& t, std::string_view text, const Locale& from,
                                   const Locale& to) {
  switch (t.kind) {
    case TextKind::Amount:
      return ConvertAmount(text, from.Numbers(), to.Numbers());
    case TextKind::Number:
      return ConvertNumber(text, from.Numbers(), to.Numbers());
    case TextKind::DateTime:
      // Goes through a UTC time, so the new text names the same moment.
      if (const std::optional<UtcTime> when = from.ParseDateTime(text)) return to.FormatDateTime(*when);
      return std::nullopt;
  }
  return std::nullopt;
}

// Writes the converted texts, then the locale they are now in, then drops the record of the conversion.
// Setting a text twice is harmless, so this may run again after a kill.
void Apply(KeyValueStore& store, const std::string& tag, const std::map<std::string, std::string>& texts) {
  // Walks the list rather than the map, so a key in the record that is not a known locale text is
  // ignored.
  for (const LocaleText& t : LocaleTexts())
    if (auto it = texts.find(t.key); it != texts.end()) store.SetString(t.key, it->second);
  store.SetString(kKey, tag);
  store.DeleteKey(kConversionKey);
}

void FinishUnfinished(KeyValueStore& store, Log& log) {
  if (store.KindOf(kConversionKey) != KeyValueStore::Kind::Text) return;
  const std::string record = store.GetString(kConversionKey, "");
  // With exceptions turned off, malformed JSON gives a discarded value, which fails the is_object
  // test below.
  const nlohmann::json doc = nlohmann::json::parse(record, nullptr, false);
  if (!doc.is_object() || !doc.contains("locale") || !doc["locale"].is_string() || !doc.contains("texts") ||
      !doc["texts"].is_object()) {
    log.Write("The unfinished conversion of the saved texts cannot be read and is dropped: " + record);
    store.DeleteKey(kConversionKey);
    return;
  }
  std::map<std::string, std::string> texts;
  for (const auto& [key, value] : doc["texts"].items())
    if (value.is_string()) texts[key] = value.get<std::string>();
  // The target recorded then, which need not be the current locale. If a change from de-DE to
  // en-US was cut short and the device now uses fr-FR, the texts are first finished as en-US and
  // then converted from there.
  const std::string tag = doc["locale"].get<std::string>();
  Apply(store, tag, texts);
  log.Write("Finished converting the saved texts to " + tag);
}

}  // namespace

// Built once, at the first call. A key missing here keeps its old notation when the locale
// changes, so a new saved amount, number or date has to be added.
const std::vector<LocaleText>& LocaleTexts() {
  static const std::vector<LocaleText> texts = [] {
    std::vector<LocaleText> v;
    for (const char* key : {"CurrentMoney", "TotalMoney", "CurrentMoneyRemainder", "TotalMoneyRemainder",
                            "CurrentProfitPerMinute"})
      v.push_back({key, TextKind::Amount});
    for (int n = 0; n < 4; ++n)
      for (const char* field : {"_PumpMoneyByCycle", "_StartPumpMoneyByCycle", "_UpgradePrice"})
        v.push_back({"Pump_" + std::to_string(n) + field, TextKind::Amount});
    for (int n = 0; n < 6; ++n)
      for (const char* field : {"_BuildingMoneyByCycle", "_StartBuildingMoneyByCycle", "_UpgradePrice"})
        v.push_back({"Building_" + std::to_string(n) + field, TextKind::Amount});
    v.push_back({"ProcessingTimeInSeconds", TextKind::Number});
    v.push_back({"LastActive", TextKind::DateTime});
    return v;
  }();
  return texts;
}

void BringIntoCurrentLocale(KeyValueStore& store, const Device& device, Log& log) {
  FinishUnfinished(store, log);
  const Locale& current = device.CurrentLocale();
  // Read after FinishUnfinished, which may just have replaced it.
  const std::string writerTag = store.GetString(kKey, "");
  if (writerTag == current.Tag()) return;
  if (writerTag.empty()) {
    // Saved before the locale was recorded: read as it is, and recorded from now on.
    store.SetString(kKey, current.Tag());
    return;
  }
  const std::unique_ptr<Locale> writer = device.LocaleOf(writerTag);
  if (!writer) {
    log.Write("The saved texts were written under " + writerTag +
              ", which this device cannot read; they are read as they are");
    return;
  }
  // Locales can share their number symbols and differ in dates alone; then only the DateTime texts
  // need converting.
  const bool numbersDiffer = writer->Numbers() != current.Numbers();
  std::map<std::string, std::string> converted;
  for (const LocaleText& t : LocaleTexts()) {
    if (t.kind != TextKind::DateTime && !numbersDiffer) continue;
    // Absent keys are passed over, so the conversion creates none.
    if (store.KindOf(t.key) != KeyValueStore::Kind::Text) continue;
    const std::string text = store.GetString(t.key, "");
    if (text.empty()) continue;
    const std::optional<std::string> now = Convert(t, text, *writer, current);
    if (!now) {
      log.Write(std::string(t.key)
                    .append(" '")
                    .append(text)
                    .append("' cannot be read in the notation of ")
                    .append(writerTag)
                    .append(" and is left as it is"));
      continue;
    }
    // A text that comes out the same stays out of the record and the count.
    if (*now == text) continue;
    // dump throws on invalid UTF-8. Tested text by text, one bad value is left out instead of
    // making the dump of the whole record fail.
    try {
      (void)nlohmann::json(*now).dump();  // the record below is JSON, which holds UTF-8 only
    } catch (const nlohmann::json::exception&) {
      log.Write(t.key + " is not UTF-8 text and is left as it is");
      continue;
    }
    converted[t.key] = *now;
  }
  // With nothing converted, Apply only has the tag to set, and that needs no record.
  if (!converted.empty()) {
    nlohmann::json record{{"locale", current.Tag()}, {"texts", converted}};
    store.SetString(kConversionKey, record.dump());
  }
  Apply(store, current.Tag(), converted);
  log.Write("Saved texts written under " + writerTag + " read in " + current.Tag() + ": " +
            std::to_string(converted.size()) + " converted");
}

}  // namespace fc::save_locale
