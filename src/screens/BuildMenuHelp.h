#pragma once
// What the construction menu tells a player besides the game's own texts: on each row what the next
// level adds per car ("+10/car"), and under a price the money does not cover yet how long the station
// needs to earn it at its current profit (a clock and "in 40 s", "in 12 min" or "in 5 h"); on the HUD's
// build button a badge while anything in the menu can be paid. The texts are made of numbers, amounts
// in the money's notation and the catalogue's own words ("/car", "in # min"), so that they read right
// in every language. They only show: nothing of the game's state or the save changes.
#include <string>
#include <string_view>
#include <vector>

#include "core/Wallet.h"
#include "platform/Component.h"
#include "platform/Locale.h"
#include "platform/Time.h"
#include "platform/UiTypes.h"

namespace fc {

template <class C>
class TypeBuilder;

class MainField;
class ServicePlace;
class Text;
class Image;
class LocalizationManager;
class TranslateTextFields;

// The text for `seconds` to wait, made of the current language's forms ("in # s", "in # min",
// "in # h", # for the number): whole seconds under a minute, whole minutes under two hours, whole hours
// beyond, each rounded up.
std::string WaitText(double seconds, std::string_view secondsForm, std::string_view minutesForm,
                     std::string_view hoursForm);

// How long, at `perMinute`, until `money` reaches `price` (all amount texts in the locale's notation);
// negative when it never will (no profit) or the texts cannot be read.
double SecondsToAfford(const std::string& price, const std::string& money, const std::string& perMinute,
                       const NumberSymbols& symbols);

class RowHelp final : public Component {
 public:
  RowHelp() { WantFrames(); }
  static void Describe(TypeBuilder<RowHelp>& t);

  std::string kind = "pump";  // "pump" or "build": which list of the manager the row's place is in
  int number = 0;             // the place's number in that list
  std::string gainLabel = "Gain";
  std::string priceLabel = "Button_Send/Text_Send";
  std::string waitMark = "Button_Send/Afford";  // shown while the price is not covered
  std::string waitLabel = "Button_Send/Afford/Text_Time";
  std::string carLabel = "Text_Info/ProfitCarText";  // the "/car" of the row, in the current language
  std::string background = "Background";
  Color flashColor{1.0f, 0.86f, 0.55f, 1};

  // Draws the eye to the row for a moment (a tap on its place opened the menu here).
  void Flash();
  // Works out the texts now.
  void Refresh();

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnFrame() override;

 private:
  const ServicePlace* Place() const;
  std::string Translated(const char* key) const;

  MainField* mainField_ = nullptr;
  LocalizationManager* catalogue_ = nullptr;
  TranslateTextFields* language_ = nullptr;
  Text* gain_ = nullptr;
  Text* price_ = nullptr;
  Text* wait_ = nullptr;
  Text* car_ = nullptr;
  SceneObject* waitMark_ = nullptr;
  Image* background_ = nullptr;
  Color backgroundColor_;
  Ticks nextRefresh_ = 0;
  Ticks flashUntil_ = 0;
};

// On the HUD's build button: shows its badge while the money covers any build or upgrade the menu offers
// and the button takes presses.
class AffordableBadge final : public Component {
 public:
  AffordableBadge() { WantFrames(); }
  static void Describe(TypeBuilder<AffordableBadge>& t);

  std::string badge = "Badge";
  bool shown = false;  // as last shown

  // Whether the money covers a build or an upgrade the menu offers now.
  bool AnythingAffordable(const MainField& m);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  MainField* mainField_ = nullptr;
  SceneObject* badge_ = nullptr;
  Ticks nextCheck_ = 0;
  // The prices of the last look in the order they were asked about, read under `pricesSymbols_`: a
  // price changes with an upgrade, and the money with nearly every frame.
  std::vector<Wallet::Price> prices_;
  NumberSymbols pricesSymbols_;
};

}  // namespace fc
