#pragma once
// The saved game writes its numbers and its time stamp in the notation of the device's locale at the
// time ("1,62 k" under de-DE, "1.62 k" under en-US). It also records which locale that was, so that a
// player whose locale changes keeps exactly the money, prices and time stamp they had: before anything
// reads the save, texts written under another locale are rewritten in the current one.
#include <string>
#include <string_view>
#include <vector>

namespace fc {

class Device;
class KeyValueStore;
class Log;

namespace save_locale {

// The BCP 47 tag of the locale whose notation the save's texts are written in.
inline constexpr std::string_view kKey = "SaveLocale";
// Present only while a conversion is being written: the target tag and every converted text, as one
// JSON value, so that a conversion cut short by a kill is finished at the next start instead of being
// applied twice to the texts it had already rewritten.
inline constexpr std::string_view kConversionKey = "SaveLocaleConversion";

enum class TextKind { Amount, Number, DateTime };
struct LocaleText {
  std::string key;
  TextKind kind;
};
// Every key of the save whose text is written in the locale's notation.
const std::vector<LocaleText>& LocaleTexts();

// Finishes a conversion left unfinished, then rewrites the texts of a save recorded under another
// locale in the device's current one and records the current locale. A save that records no locale
// (written before the locale was recorded) is read as it is. A text that the writer's locale cannot
// read is left as it is and logged.
void BringIntoCurrentLocale(KeyValueStore& store, const Device& device, Log& log);

}  // namespace save_locale
}  // namespace fc
