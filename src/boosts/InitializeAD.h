#pragma once
// Starts the advertising service when the scene is made, and tells the game manager once it is ready:
// the welcome-back screen waits for that while the device is online.
#include <string>

#include "platform/Ads.h"
#include "platform/Component.h"

namespace fc {

template <class C>
class TypeBuilder;
class MainField;

class InitializeAD final : public Component, public AdsInitializationListener {
 public:
  static void Describe(TypeBuilder<InitializeAD>& t);

  std::string _androidGameId;  // the game's identifier at the service
  bool _testMode = true;
  MainField* _mainField = nullptr;
  std::string _gameId;  // the identifier in use

  void InitializeAds();
  void OnInitializationComplete() override;
  void OnInitializationFailed(AdsInitializationError error, const std::string& message) override;

 protected:
  void OnCreate() override { InitializeAds(); }
  void OnRemove() override;
};

}  // namespace fc
