/*
 * Brings up the advertising service and passes its readiness on to the game manager through
 * adsServiceReady. Creation of the component runs InitializeAds, which registers the component as
 * listener; the outcome then arrives in one of the two callbacks, and removal withdraws the
 * listener.
 */
#include "boosts/InitializeAD.h"

#include "game/MainField.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Registry.h"

namespace fc {

void InitializeAD::InitializeAds() {
  // Set before the service check, so a stored _gameId is replaced even on a device without ads.
  _gameId = _androidGameId;
  Ads* ads = GetEngine().Svc().ads;
  if (!ads) {
    GetLog().Write("Ads: no advertising service on this device");
    return;
  }
  bool initialized = ads->IsInitialized(), supported = ads->IsSupported();
  GetLog().Write(std::string("Ads initialized: ") + (initialized ? "true" : "false") +
                 ", supported: " + (supported ? "true" : "false"));
  // A service already running gets no new Initialize call, so the flag is set directly; an
  // unsupported one leaves it untouched.
  if (!initialized && supported)
    ads->Initialize(_gameId, _testMode, this);
  else if (initialized && _mainField)
    _mainField->adsServiceReady = true;  // started by an earlier scene of this run
}

void InitializeAD::OnInitializationComplete() {
  GetLog().Write("Ads initialization complete");
  if (_mainField) _mainField->adsServiceReady = true;
}

// Failure is only logged; adsServiceReady keeps its value.
void InitializeAD::OnInitializationFailed(AdsInitializationError error, const std::string& message) {
  GetLog().Write("Ads initialization failed: " + std::string(AdsErrorText(error)) + " - " + message);
}

void InitializeAD::OnRemove() {
  // The service outlives the scene; a start it has not finished must not tell a component that is gone.
  if (Ads* ads = GetEngine().Svc().ads) ads->Forget(this);
}

void InitializeAD::Describe(TypeBuilder<InitializeAD>& t) {
  t.Field("_androidGameId", &InitializeAD::_androidGameId)
      .Field("_testMode", &InitializeAD::_testMode)
      .Field("_mainField", &InitializeAD::_mainField)
      .Field("_gameId", &InitializeAD::_gameId)
      .Op("InitializeAds", &InitializeAD::InitializeAds);
}

}  // namespace fc
