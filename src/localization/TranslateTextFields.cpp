/*
 * Ties a table of label fields to catalogue keys and drives the language of the UI from it.
 * OnStart builds the lookup maps and the label list, settles currentLanguage, then sets fonts and
 * texts; ChangeLanguage repeats those last two steps for a new code and stores it. SetFonts and
 * UpdateTexts take no arguments and read currentLanguage, so it must be set before either runs.
 * The table also feeds the type description, which keeps a label's name, member and key in one
 * row. A missing translation ends in the English key being shown.
 */
#include "localization/TranslateTextFields.h"

#include <stdexcept>
#include <utility>

#include "localization/LocalizationManager.h"
#include "localization/TranslationCatalogue.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Toggle.h"

namespace fc {

namespace {

// One row per label, walked by Describe, OnStart and UpdateTexts, so a label left out here is
// neither described, given a font nor translated. The third value is both the lookup key and the
// English text shown when the lookup fails. It has to equal the msgid in the .po files character
// for character, line breaks and punctuation included: rewording "Get it!" here alone would make
// three buttons fall back to English in all languages. Labels may share a key, as the ones with
// "hours" do, and then get the same translation.
constexpr TranslateTextFields::LabelField kLabels[] = {
    {"buildingText", &TranslateTextFields::buildingText, "BUILDINGS"},
    {"settingsText", &TranslateTextFields::settingsText, "SETTINGS"},
    {"contactUsText", &TranslateTextFields::contactUsText, "CONTACT US"},
    {"languageNameText", &TranslateTextFields::languageNameText, "English"},
    {"languageTitleText", &TranslateTextFields::languageTitleText, "LANGUAGES"},
    {"languageText", &TranslateTextFields::languageText, "Language"},
    {"shopTitleText", &TranslateTextFields::shopTitleText, "SHOP"},
    {"professionalTeamTitleText", &TranslateTextFields::professionalTeamTitleText, "Professional team"},
    {"professionalTeamDescriptionText", &TranslateTextFields::professionalTeamDescriptionText,
     "Increase the speed of customer service x2 for 7 minutes"},
    {"fastPaymentsTitleText", &TranslateTextFields::fastPaymentsTitleText, "Fast payments"},
    {"fastPaymentsDescriptionText", &TranslateTextFields::fastPaymentsDescriptionText,
     "Increase the speed of customer service x5 for 15 minutes"},
    {"taxCutsTitleText", &TranslateTextFields::taxCutsTitleText, "Tax cuts"},
    {"taxCutsDescriptionText", &TranslateTextFields::taxCutsDescriptionText, "Income Boost x2 for 7 minutes"},
    {"marketingCompanyTitleText", &TranslateTextFields::marketingCompanyTitleText, "Marketing campaign"},
    {"marketingCompanyDescriptionText", &TranslateTextFields::marketingCompanyDescriptionText,
     "Income Boost x5 for 15 minutes"},
    {"loyalCustomersTitleText", &TranslateTextFields::loyalCustomersTitleText, "Loyal customers"},
    {"loyalCustomersDescriptionText", &TranslateTextFields::loyalCustomersDescriptionText,
     "Increase passive income collection time by 30 minutes"},
    {"aiTitleText", &TranslateTextFields::aiTitleText, "Artificial intelligence"},
    {"aiDescriptionText", &TranslateTextFields::aiDescriptionText,
     "Increase passive income collection time by 1.5 hours"},
    {"BuildingsTitleText", &TranslateTextFields::BuildingsTitleText, "BUILDINGS"},
    {"pump1TitleText", &TranslateTextFields::pump1TitleText, "Regular"},
    {"pump1DescriptionText", &TranslateTextFields::pump1DescriptionText, "10/car per level"},
    {"pump2TitleText", &TranslateTextFields::pump2TitleText, "Plus"},
    {"pump2DescriptionText", &TranslateTextFields::pump2DescriptionText, "540/car per level"},
    {"pump3TitleText", &TranslateTextFields::pump3TitleText, "Premium"},
    {"pump3DescriptionText", &TranslateTextFields::pump3DescriptionText, "60 k/car per level"},
    {"pump4TitleText", &TranslateTextFields::pump4TitleText, "Supreme"},
    {"pump4DescriptionText", &TranslateTextFields::pump4DescriptionText, "20 M/car per level"},
    {"pumpsTypeText", &TranslateTextFields::pumpsTypeText, "Pumps"},
    {"servicesTypeText", &TranslateTextFields::servicesTypeText, "Services"},
    {"cafeTitleText", &TranslateTextFields::cafeTitleText, "Cafe"},
    {"cafeDescriptionText", &TranslateTextFields::cafeDescriptionText, "Hot coffee and delicious cakes!"},
    {"cafePerLvlText", &TranslateTextFields::cafePerLvlText, "36/car per level"},
    {"carwashTitleText", &TranslateTextFields::carwashTitleText, "Car wash"},
    {"carwashDescriptionText", &TranslateTextFields::carwashDescriptionText, "Here customers can wash cars"},
    {"carwashPerLvlText", &TranslateTextFields::carwashPerLvlText, "4,4 k/car per level"},
    {"hotdogTitleText", &TranslateTextFields::hotdogTitleText, "Hot Dog"},
    {"hotdogDescriptionText", &TranslateTextFields::hotdogDescriptionText, "Hungry? Run to us!"},
    {"hotdogPerLvlText", &TranslateTextFields::hotdogPerLvlText, "830 k/car per level"},
    {"autoserviceTitleText", &TranslateTextFields::autoserviceTitleText, "Car service"},
    {"autoserviceDescriptionText", &TranslateTextFields::autoserviceDescriptionText,
     "Repair shop in case of breakdown"},
    {"autoservicePerLvlText", &TranslateTextFields::autoservicePerLvlText, "440 M/car per level"},
    {"pizzaTitleText", &TranslateTextFields::pizzaTitleText, "Pizza"},
    {"pizzaDescriptionText", &TranslateTextFields::pizzaDescriptionText, "Delicious pizza for the road"},
    {"pizzaPerLvlText", &TranslateTextFields::pizzaPerLvlText, "14 B/car per level"},
    {"ramenTitleText", &TranslateTextFields::ramenTitleText, "Ramen"},
    {"ramenDescriptionText", &TranslateTextFields::ramenDescriptionText, "Asian food for real fans!"},
    {"ramenPerLvlText", &TranslateTextFields::ramenPerLvlText, "500 B/car per level"},
    {"accelerationHeaderText", &TranslateTextFields::accelerationHeaderText, "REWARD FOR YOU"},
    {"accelerationTitleText", &TranslateTextFields::accelerationTitleText, "Time accelerator"},
    {"accelerationDescriptionText", &TranslateTextFields::accelerationDescriptionText,
     "Increase the speed of payments"},
    {"accelerationResultText", &TranslateTextFields::accelerationResultText, nullptr},
    {"improveHeaderText", &TranslateTextFields::improveHeaderText, "REWARD FOR YOU"},
    {"improveTitleText", &TranslateTextFields::improveTitleText, "Manager's hand"},
    {"improveDescriptionText", &TranslateTextFields::improveDescriptionText, "Increase your profit"},
    {"improveResultText", &TranslateTextFields::improveResultText, nullptr},
    {"incomeHeaderText", &TranslateTextFields::incomeHeaderText, "REWARD FOR YOU"},
    {"incomeTitleText", &TranslateTextFields::incomeTitleText, "Stack of banknotes"},
    {"incomeDescriptionText", &TranslateTextFields::incomeDescriptionText, "Get cash reward"},
    {"welcomeHeaderText", &TranslateTextFields::welcomeHeaderText, "WELCOME!"},
    {"welcomeDescriptionText", &TranslateTextFields::welcomeDescriptionText,
     "While you were away you earned..."},
    {"welcomeFreeButtonText", &TranslateTextFields::welcomeFreeButtonText, "Take this!"},
    {"welcomeGetx2Text", &TranslateTextFields::welcomeGetx2Text, "Get x2"},
    {"welcomeYouWereGoneText", &TranslateTextFields::welcomeYouWereGoneText,
     "The station worked without you for:"},
    {"welcomeMaxHoursText", &TranslateTextFields::welcomeMaxHoursText, "hours"},
    {"welcomeMaxHoursPhraseText", &TranslateTextFields::welcomeMaxHoursPhraseText,
     "Maximum offline work time:"},
    {"welcomeShopButtonText", &TranslateTextFields::welcomeShopButtonText, "Increase time"},
    {"welcomeGemsButtonText", &TranslateTextFields::welcomeGemsButtonText, "Get x3"},
    {"minText", &TranslateTextFields::minText, "/min)"},
    {"pump1ProfitCarText", &TranslateTextFields::pump1ProfitCarText, "/car"},
    {"pump2ProfitCarText", &TranslateTextFields::pump2ProfitCarText, "/car"},
    {"pump3ProfitCarText", &TranslateTextFields::pump3ProfitCarText, "/car"},
    {"pump4ProfitCarText", &TranslateTextFields::pump4ProfitCarText, "/car"},
    {"cafeProfitCarText", &TranslateTextFields::cafeProfitCarText, "/car"},
    {"carwashProfitCarText", &TranslateTextFields::carwashProfitCarText, "/car"},
    {"hotdogProfitCarText", &TranslateTextFields::hotdogProfitCarText, "/car"},
    {"serviceProfitCarText", &TranslateTextFields::serviceProfitCarText, "/car"},
    {"pizzaProfitCarText", &TranslateTextFields::pizzaProfitCarText, "/car"},
    {"ramenProfitCarText", &TranslateTextFields::ramenProfitCarText, "/car"},
    {"youGoneHoursText", &TranslateTextFields::youGoneHoursText, "hours"},
    {"maxOfflineHoursText", &TranslateTextFields::maxOfflineHoursText, "hours"},
    {"accelerationGetItButtonText", &TranslateTextFields::accelerationGetItButtonText, "Get it!"},
    {"improveGetItButtonText", &TranslateTextFields::improveGetItButtonText, "Get it!"},
    {"incomeGetItButtonText", &TranslateTextFields::incomeGetItButtonText, "Get it!"},
    {"welcomeMinutesText", &TranslateTextFields::welcomeMinutesText, "minutes"},
    {"tutorialHeaderText", &TranslateTextFields::tutorialHeaderText, "WELCOME!"},
    {"tutorialDescription1Text", &TranslateTextFields::tutorialDescription1Text,
     "Hello boss!\nCongratulations on purchasing your own gas station."},
    {"tutorialDescription2Text", &TranslateTextFields::tutorialDescription2Text,
     "What it will be like depends only on you.\nBuild fuel pumps, open cafes and other services, attract "
     "customers."},
    {"tutorialDescription3Text", &TranslateTextFields::tutorialDescription3Text,
     "Increase your income and turn your gas station into a thriving empire!"},
    {"tutorialButtonText", &TranslateTextFields::tutorialButtonText, "Let's go!"},
    {"postTutorialHeaderText", &TranslateTextFields::postTutorialHeaderText, "CONGRATULATIONS!"},
    {"postTutorialDescription1Text", &TranslateTextFields::postTutorialDescription1Text,
     "You have taken the first steps towards building your own unique petrol station!"},
    {"postTutorialDescription2Text", &TranslateTextFields::postTutorialDescription2Text,
     "Your buildings can be improved to receive more income from customers."},
    {"postTutorialDescription3Text", &TranslateTextFields::postTutorialDescription3Text,
     "The petrol station will continue to serve customers and generate income for some time, even if you "
     "leave the game."},
    {"postTutorialButtonText", &TranslateTextFields::postTutorialButtonText, "Let's go!"},
    {"rateUsHeaderText", &TranslateTextFields::rateUsHeaderText, "RATE US!"},
    {"rateUsDescription1Text", &TranslateTextFields::rateUsDescription1Text, "Greetings, dear player!"},
    {"rateUsDescription2Text", &TranslateTextFields::rateUsDescription2Text,
     "Do you like our game? It was created by two novice developers. If you're having a good time, could you "
     "rate our game?"},
    {"rateUsDescription3Text", &TranslateTextFields::rateUsDescription3Text,
     "Your support will help us continue to develop games and to delight our players."},
    {"rateUsButtonText", &TranslateTextFields::rateUsButtonText, "Rate now!"},
    {"tutorialConstructionTitle", &TranslateTextFields::tutorialConstructionTitle, "CONSTRUCTION"},
    {"tutorialConstructionSkip", &TranslateTextFields::tutorialConstructionSkip, "Skip tutorial"},
    {"tutorialConstructionText", &TranslateTextFields::tutorialConstructionText,
     "Let's build your first petrol pump! To do this, let's go to the buildings menu."},
    {"tutorialIncomeTitle", &TranslateTextFields::tutorialIncomeTitle, "INCOME"},
    {"tutorialIncomeSkip", &TranslateTextFields::tutorialIncomeSkip, "Skip tutorial"},
    {"tutorialIncomeText", &TranslateTextFields::tutorialIncomeText,
     "Your petrol station has begun to generate stable income from its customers!"},
    {"tutorialIncomeNext", &TranslateTextFields::tutorialIncomeNext, "Next"},
    {"tutorialServicesTitle", &TranslateTextFields::tutorialServicesTitle, "SERVICES"},
    {"tutorialServicesSkip", &TranslateTextFields::tutorialServicesSkip, "Skip tutorial"},
    {"tutorialServicesText", &TranslateTextFields::tutorialServicesText,
     "Your customers leave immediately after refueling the car. Let's build a cafe so that after refueling, "
     "customers can come in and have a coffee!"},
};

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied. Callers see the rows with a null key too and must check for them before using the key as
// text.
std::span<const TranslateTextFields::LabelField> TranslateTextFields::Labels() {
  return kLabels;
}

// Registers the members under the names by which they are reached from outside the code. The
// strings are therefore part of the contract: renaming a C++ member is harmless as long as its
// string stays the same. The maps flagsIcons and toggles are left out because OnStart builds them
// from the flag and toggle fields that are described here.
void TranslateTextFields::Describe(TypeBuilder<TranslateTextFields>& t) {
  // The label fields come from the table, so adding a row is enough to describe a new label; it
  // needs no line of its own below.
  for (const LabelField& f : kLabels) t.Field(f.name, f.label);
  t.Field("genralFont", &TranslateTextFields::genralFont)
      .Field("koreanFont", &TranslateTextFields::koreanFont)
      .Field("localizationManager", &TranslateTextFields::localizationManager)
      .Field("currentLanguage", &TranslateTextFields::currentLanguage)
      .Field("languageIcon", &TranslateTextFields::languageIcon)
      .Field("EspFlag", &TranslateTextFields::EspFlag)
      .Field("JapFlag", &TranslateTextFields::JapFlag)
      .Field("EngFlag", &TranslateTextFields::EngFlag)
      .Field("RusFlag", &TranslateTextFields::RusFlag)
      .Field("ChineseFlag", &TranslateTextFields::ChineseFlag)
      .Field("GermanFlag", &TranslateTextFields::GermanFlag)
      .Field("FrenchFlag", &TranslateTextFields::FrenchFlag)
      .Field("KoreanFlag", &TranslateTextFields::KoreanFlag)
      .Field("PortugueseFlag", &TranslateTextFields::PortugueseFlag)
      .Field("EngToggle", &TranslateTextFields::EngToggle)
      .Field("PortToggle", &TranslateTextFields::PortToggle)
      .Field("JapToggle", &TranslateTextFields::JapToggle)
      .Field("ChiToggle", &TranslateTextFields::ChiToggle)
      .Field("KorToggle", &TranslateTextFields::KorToggle)
      .Field("EspToggle", &TranslateTextFields::EspToggle)
      .Field("FrToggle", &TranslateTextFields::FrToggle)
      .Field("GerToggle", &TranslateTextFields::GerToggle)
      .Field("RusToggle", &TranslateTextFields::RusToggle)
      .Field("allFields", &TranslateTextFields::allFields)
      .Op("UpdateTexts", &TranslateTextFields::UpdateTexts)
      .Op("ChangeLanguage", &TranslateTextFields::ChangeLanguage)
      .Op("GetCurrentLang", &TranslateTextFields::GetCurrentLang)
      .Op("GetSupportedLanguageCode", &TranslateTextFields::SupportedLanguageCodeOfDevice);
}

// Compares the whole name with regard to case, so "German" gives "de" while "german" or "Italian"
// finds no row. The result is one of the codes IsLanguageCode accepts, which lets OnStart use it
// without a second check.
std::string TranslateTextFields::CodeOfLanguage(std::string_view englishName) {
  // The platform names one Chinese; a platform that names simplified and traditional Chinese apart
  // reports neither as "Chinese", and both get English.
  static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
      {"Chinese", "zh"}, {"French", "fr"},     {"German", "de"},  {"Japanese", "ja"},
      {"Korean", "ko"},  {"Portuguese", "pt"}, {"Russian", "ru"}, {"Spanish", "es"}};
  // English has no row because it needs none: it runs through the loop unmatched and gets the
  // default below, the same way as a language the game lacks.
  for (const auto& [name, code] : kCodes)
    if (name == englishName) return std::string(code);
  return GetDefaultSupportedLanguageCode();
}

// Static and given its device, so the mapping can be used without a component or a running scene;
// the member function below supplies the engine's own device.
std::string TranslateTextFields::GetSupportedLanguageCode(const Device& device) {
  return CodeOfLanguage(device.SystemLanguage());
}

// The form without arguments that OnStart calls and that Describe publishes under the name
// "GetSupportedLanguageCode". It dereferences the engine's device service directly, so that
// service must be present before this runs.
std::string TranslateTextFields::SupportedLanguageCodeOfDevice() const {
  return GetSupportedLanguageCode(*GetEngine().Svc().device);
}

// Checks against the same list from which the catalogue is built, so a code accepted here has a
// language in a built catalogue, even if that language is empty because its file could not be
// used. The match is exact: "de" passes, "DE" and "de-AT" do not.
bool TranslateTextFields::IsLanguageCode(std::string_view code) {
  for (std::string_view c : TranslationCatalogue::kLanguageOrder)
    if (c == code) return true;
  return false;
}

// The order of the steps matters. The maps, the label list and the manager pointer come first,
// then the language, and the font and text passes last, since they read all of these. Running it
// again rebuilds the lists and reads the stored choice afresh.
void TranslateTextFields::OnStart() {
  // Pairs a code with the addresses of this component's own flag and toggle fields, so that one
  // loop can fill both maps with the same nine keys. For "de" the loop puts the value of
  // GermanFlag into flagsIcons and the GerToggle pointer into toggles. A new language needs a row
  // here as well as its code in the catalogue's list, or it would have no flag and no toggle.
  const std::pair<const char*, std::pair<std::string*, Toggle**>> byCode[] = {
      {"ja", {&JapFlag, &JapToggle}},    {"en", {&EngFlag, &EngToggle}},
      {"ru", {&RusFlag, &RusToggle}},    {"zh", {&ChineseFlag, &ChiToggle}},
      {"de", {&GermanFlag, &GerToggle}}, {"fr", {&FrenchFlag, &FrToggle}},
      {"ko", {&KoreanFlag, &KorToggle}}, {"pt", {&PortugueseFlag, &PortToggle}},
      {"es", {&EspFlag, &EspToggle}}};
  // Emptied first so that a second run starts clean and no entry from before survives beside the
  // new ones.
  flagsIcons.clear();
  toggles.clear();
  for (const auto& [code, fields] : byCode) {
    // The sprite name is copied, so assigning RusFlag later does not change the icon until this
    // function runs again.
    flagsIcons[code] = *fields.first;
    // A toggle the scene did not set is stored as null, which is why the pointer is tested before
    // it is switched on further down.
    toggles[code] = *fields.second;
  }
  // The list is described as a field, but whatever it held is replaced by the set labels in table
  // order. Unset ones are dropped here, so SetFonts can use the pointers without a check. Labels
  // with a null key are kept, because they still need the right font.
  allFields.clear();
  for (const LabelField& f : kLabels)
    if (Text* label = this->*f.label) allFields.push_back(label);
  // Overwrites any value the field had before. It must precede UpdateTexts, which shows the
  // English keys while this pointer is null.
  localizationManager = GetScene().FindComponent<LocalizationManager>(true);

  // Replaces the member's initial "en" at once; the check that follows leaves one of the supported
  // codes in place before anything uses it. With "fr" stored, a German device starts in French;
  // with "it" stored, it starts in "de".
  currentLanguage = GetEngine().Svc().store->GetString("LanguageCode", "");
  // A code that is not one of the nine (a store written by hand or by another build) counts as none:
  // there would be no flag, toggle or catalogue for it.
  if (!IsLanguageCode(currentLanguage)) currentLanguage = SupportedLanguageCodeOfDevice();
  // Needs both allFields and the final currentLanguage, so it cannot move further up.
  SetFonts();
  // Without its bindings: the start shows the language, it does not choose one, so nothing is stored
  // and a later change of the device's language still reaches a player who never picked one.
  if (Toggle* on = toggles[currentLanguage]) on->SetIsOnWithoutNotify(true);
  // Comes last because it uses the flag map, the manager and the language settled above.
  UpdateTexts();
}

// Covers the labels in allFields, including the two offer results that UpdateTexts passes over.
// The general font is assigned as well as the Korean one, so going from "ko" to "en" puts the
// labels back instead of leaving them in the Korean face.
void TranslateTextFields::SetFonts() {
  const std::string& font = currentLanguage == "ko" ? koreanFont : genralFont;
  for (Text* label : allFields) label->font = font;
}

// Rewrites the icon and the label texts from currentLanguage and changes no setting, so it can be
// called repeatedly with the same result. It does not touch fonts: code that changes the language
// has to call SetFonts too.
void TranslateTextFields::UpdateTexts() {
  GetLog().Write("UPDATE TEXT");
  if (languageIcon) {
    // Uses find because operator[] would add an empty entry for an unknown code. Without a match,
    // the icon keeps the sprite it had.
    auto flag = flagsIcons.find(currentLanguage);
    // The icon object may lack an Image, so both the component and the map entry are checked
    // before the sprite is set.
    if (Image* image = languageIcon->Get<Image>(); image && flag != flagsIcons.end())
      image->sprite = flag->second;
  }
  // Walks the table and not allFields, since the list holds the labels without their keys.
  for (const LabelField& f : kLabels) {
    Text* label = this->*f.label;
    // A null key must not get past this line, because a string view cannot be built from a null
    // pointer. Skipping it also keeps the text that the reward offer wrote into a result label.
    if (!label || !f.key) continue;
    // The English text appears in two ways: Translate returns the key when it has no entry, and
    // without a manager the key is used directly.
    label->text = localizationManager ? localizationManager->Translate(currentLanguage, f.key) : f.key;
  }
}

// Checks first and changes state afterwards, so a refused code such as "it" throws while the
// current language, the stored choice and the labels all stay as they were. It does not move the
// toggles; it handles the language itself, the fonts, the store and the texts. Choosing the
// language already in use is allowed and simply applies it again.
void TranslateTextFields::ChangeLanguage(std::string newLanguageCode) {
  if (!IsLanguageCode(newLanguageCode))
    throw std::invalid_argument("ChangeLanguage: \"" + newLanguageCode +
                                "\" is not one of the nine language codes");
  // The argument is moved from here, so the lines below use currentLanguage. It has to be assigned
  // before SetFonts, which would otherwise pick the font of the previous language.
  currentLanguage = std::move(newLanguageCode);
  SetFonts();
  // Flushed with the rest by the next save of the save cycle.
  GetEngine().Svc().store->SetString("LanguageCode", currentLanguage);
  // Shows the new texts and flag at once, without waiting for the store to be flushed.
  UpdateTexts();
}

}  // namespace fc
