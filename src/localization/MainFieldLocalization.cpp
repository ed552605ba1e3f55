// The game manager's references to the language choice and the catalogue, which the reward offers use
// to show their caption in the current language.
#include "game/MainField.h"
#include "localization/LocalizationManager.h"
#include "localization/TranslateTextFields.h"
#include "platform/Registry.h"

namespace fc {

void MainField::DescribeLocalization(TypeBuilder<MainField>& t) {
  t.Field("textTranslater", &MainField::textTranslater).Field("langDictiories", &MainField::langDictiories);
}

}  // namespace fc
