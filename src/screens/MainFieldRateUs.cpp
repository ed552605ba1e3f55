// The rating prompt: shown once per save, and never before the second service building stands. The
// end of every construction effect asks for it (game/MainFieldConstruction.cpp), so it comes right
// after the car wash is built.
#include "game/MainField.h"
#include "platform/Address.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Settings.h"

namespace fc {

void MainField::ActivateRateUsCanvas() {
  if (!SecondBuildIsActive || rateUsShowed) return;
  if (rateUsCanvas) rateUsCanvas->SetActive(true);
  rateUsShowed = true;
  Store().SetInt("rateUsShowed", 1);
}

void MainField::OpenGameURL() {
  const Settings* settings = GetEngine().Svc().settings;
  std::string url = settings ? settings->GetString("storePageUrl") : std::string();
  if (url.empty() || !GetEngine().Svc().device->OpenUrl(url))
    GetLog().Write("The store page '" + AddressForMessages(url) + "' could not be opened");
}

void MainField::DescribeScreens(TypeBuilder<MainField>& t) {
  t.Field("rateUsCanvas", &MainField::rateUsCanvas)
      .Op("InitSound", &MainField::InitSound)
      .Op("ActivateRateUsCanvas", &MainField::ActivateRateUsCanvas)
      .Op("OpenGameURL", &MainField::OpenGameURL);
}

}  // namespace fc
