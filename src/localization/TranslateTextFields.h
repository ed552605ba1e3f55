#pragma once
// The language of the UI: chosen at scene start from the stored choice or else the device's system
// language, changed on the languages screen. It writes the catalogue's text into every translatable
// label, switches the labels to the Korean face for Korean, and shows the language's flag.
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;
class Device;
class LocalizationManager;
class SceneObject;
class Text;
class Toggle;

class TranslateTextFields final : public Component {
 public:
  static void Describe(TypeBuilder<TranslateTextFields>& t);

  // One label field: its name in the scene, the member, and the catalogue key of its text (null for the
  // two offer results, which only get the font; the reward offer writes their text).
  struct LabelField {
    const char* name;
    Text* TranslateTextFields::*label;
    const char* key;
  };
  // The 110 label fields in the order the text refresh writes them.
  static std::span<const LabelField> Labels();

  // The code for the device's system language; "en" for a language the game does not have.
  static std::string GetSupportedLanguageCode(const Device& device);
  static std::string GetDefaultSupportedLanguageCode() { return "en"; }
  // The code for a system language by its English name ("German" -> "de").
  static std::string CodeOfLanguage(std::string_view englishName);
  static bool IsLanguageCode(std::string_view code);

  void UpdateTexts();
  // Only the nine codes: anything else is refused, so that no other value is ever stored.
  void ChangeLanguage(std::string newLanguageCode);
  std::string GetCurrentLang() const { return currentLanguage; }

  Text* buildingText = nullptr;
  Text* settingsText = nullptr;
  Text* contactUsText = nullptr;
  Text* languageNameText = nullptr;
  Text* languageTitleText = nullptr;
  Text* languageText = nullptr;
  Text* shopTitleText = nullptr;
  Text* professionalTeamTitleText = nullptr;
  Text* professionalTeamDescriptionText = nullptr;
  Text* fastPaymentsTitleText = nullptr;
  Text* fastPaymentsDescriptionText = nullptr;
  Text* taxCutsTitleText = nullptr;
  Text* taxCutsDescriptionText = nullptr;
  Text* marketingCompanyTitleText = nullptr;
  Text* marketingCompanyDescriptionText = nullptr;
  Text* loyalCustomersTitleText = nullptr;
  Text* loyalCustomersDescriptionText = nullptr;
  Text* aiTitleText = nullptr;
  Text* aiDescriptionText = nullptr;
  Text* BuildingsTitleText = nullptr;
  Text* pump1TitleText = nullptr;
  Text* pump1DescriptionText = nullptr;
  Text* pump2TitleText = nullptr;
  Text* pump2DescriptionText = nullptr;
  Text* pump3TitleText = nullptr;
  Text* pump3DescriptionText = nullptr;
  Text* pump4TitleText = nullptr;
  Text* pump4DescriptionText = nullptr;
  Text* pumpsTypeText = nullptr;
  Text* servicesTypeText = nullptr;
  Text* cafeTitleText = nullptr;
  Text* cafeDescriptionText = nullptr;
  Text* cafePerLvlText = nullptr;
  Text* carwashTitleText = nullptr;
  Text* carwashDescriptionText = nullptr;
  Text* carwashPerLvlText = nullptr;
  Text* hotdogTitleText = nullptr;
  Text* hotdogDescriptionText = nullptr;
  Text* hotdogPerLvlText = nullptr;
  Text* autoserviceTitleText = nullptr;
  Text* autoserviceDescriptionText = nullptr;
  Text* autoservicePerLvlText = nullptr;
  Text* pizzaTitleText = nullptr;
  Text* pizzaDescriptionText = nullptr;
  Text* pizzaPerLvlText = nullptr;
  Text* ramenTitleText = nullptr;
  Text* ramenDescriptionText = nullptr;
  Text* ramenPerLvlText = nullptr;
  Text* accelerationHeaderText = nullptr;
  Text* accelerationTitleText = nullptr;
  Text* accelerationDescriptionText = nullptr;
  Text* accelerationResultText = nullptr;
  Text* improveHeaderText = nullptr;
  Text* improveTitleText = nullptr;
  Text* improveDescriptionText = nullptr;
  Text* improveResultText = nullptr;
  Text* incomeHeaderText = nullptr;
  Text* incomeTitleText = nullptr;
  Text* incomeDescriptionText = nullptr;
  Text* welcomeHeaderText = nullptr;
  Text* welcomeDescriptionText = nullptr;
  Text* welcomeFreeButtonText = nullptr;
  Text* welcomeGetx2Text = nullptr;
  Text* welcomeYouWereGoneText = nullptr;
  Text* welcomeMaxHoursText = nullptr;
  Text* welcomeMaxHoursPhraseText = nullptr;
  Text* welcomeShopButtonText = nullptr;
  Text* welcomeGemsButtonText = nullptr;
  Text* minText = nullptr;
  Text* pump1ProfitCarText = nullptr;
  Text* pump2ProfitCarText = nullptr;
  Text* pump3ProfitCarText = nullptr;
  Text* pump4ProfitCarText = nullptr;
  Text* cafeProfitCarText = nullptr;
  Text* carwashProfitCarText = nullptr;
  Text* hotdogProfitCarText = nullptr;
  Text* serviceProfitCarText = nullptr;
  Text* pizzaProfitCarText = nullptr;
  Text* ramenProfitCarText = nullptr;
  Text* youGoneHoursText = nullptr;
  Text* maxOfflineHoursText = nullptr;
  Text* accelerationGetItButtonText = nullptr;
  Text* improveGetItButtonText = nullptr;
  Text* incomeGetItButtonText = nullptr;
  Text* welcomeMinutesText = nullptr;
  Text* tutorialHeaderText = nullptr;
  Text* tutorialDescription1Text = nullptr;
  Text* tutorialDescription2Text = nullptr;
  Text* tutorialDescription3Text = nullptr;
  Text* tutorialButtonText = nullptr;
  Text* postTutorialHeaderText = nullptr;
  Text* postTutorialDescription1Text = nullptr;
  Text* postTutorialDescription2Text = nullptr;
  Text* postTutorialDescription3Text = nullptr;
  Text* postTutorialButtonText = nullptr;
  Text* rateUsHeaderText = nullptr;
  Text* rateUsDescription1Text = nullptr;
  Text* rateUsDescription2Text = nullptr;
  Text* rateUsDescription3Text = nullptr;
  Text* rateUsButtonText = nullptr;
  Text* tutorialConstructionTitle = nullptr;
  Text* tutorialConstructionSkip = nullptr;
  Text* tutorialConstructionText = nullptr;
  Text* tutorialIncomeTitle = nullptr;
  Text* tutorialIncomeSkip = nullptr;
  Text* tutorialIncomeText = nullptr;
  Text* tutorialIncomeNext = nullptr;
  Text* tutorialServicesTitle = nullptr;
  Text* tutorialServicesSkip = nullptr;
  Text* tutorialServicesText = nullptr;

  std::string genralFont;  // the font of every label in all languages but Korean
  std::string koreanFont;  // the font of every label while the language is "ko"
  LocalizationManager* localizationManager = nullptr;
  std::string currentLanguage = "en";
  SceneObject* languageIcon = nullptr;            // an object with an Image: the current language's flag
  std::map<std::string, std::string> flagsIcons;  // code -> flag sprite
  // The flags are sprite names, as an Image shows them.
  std::string EspFlag, JapFlag, EngFlag, RusFlag, ChineseFlag, GermanFlag, FrenchFlag, KoreanFlag,
      PortugueseFlag;
  Toggle* EngToggle = nullptr;
  Toggle* PortToggle = nullptr;
  Toggle* JapToggle = nullptr;
  Toggle* ChiToggle = nullptr;
  Toggle* KorToggle = nullptr;
  Toggle* EspToggle = nullptr;
  Toggle* FrToggle = nullptr;
  Toggle* GerToggle = nullptr;
  Toggle* RusToggle = nullptr;
  std::map<std::string, Toggle*> toggles;  // code -> toggle
  std::vector<Text*> allFields;            // the label fields the scene set

 protected:
  void OnStart() override;

 private:
  void SetFonts();
  std::string SupportedLanguageCodeOfDevice() const;
};

}  // namespace fc
