/*
 * Writes the balance into the Text on its own object: OnStart takes it from the store, with 0 for
 * a missing key, and later amounts arrive through SetMoney.
 */
#include "station/prototype/ShowMoney.h"

#include <string>

#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "station/prototype/Fueling.h"

namespace fc {

void ShowMoney::OnStart() {
  if (Text* label = Object().Get<Text>())
    label->text = std::to_string(GetEngine().Svc().store->GetInt(Fueling::kMoneyKey, 0));
}

void ShowMoney::SetMoney(int Money) {
  Text* label = Object().Get<Text>();
  GetLog().Write("New money to show: " + std::to_string(Money));
  // Logged before the text is overwritten; without a Text the old value is logged as empty.
  GetLog().Write("Current text: " + (label ? label->text : std::string()));
  if (label) label->text = std::to_string(Money);
}

void ShowMoney::Describe(TypeBuilder<ShowMoney>& t) {
  t.Op("SetMoney", &ShowMoney::SetMoney);
}

}  // namespace fc
