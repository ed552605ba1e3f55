// The start-up sequence and the save cycle of the game manager.
#include "game/MainField.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace fc {

void MainField::OnStart() {
  RunStartUp();
}

// The order of the steps matters, since later ones use what earlier ones loaded. An exception
// skips the rest of the block, the save cycle included, but the lines after the catch still run.
void MainField::RunStartUp() {
  carSpeedMultiplier = 1;
  try {
    InitServices();
    // Sets tutorialPassedOrStarted and FirstBuildIsActive, which the conditions below test, and
    // brings the saved texts into the current locale before the place values are touched.
    LoadPlayerData();
    InitSound();
    InitTutorial();
    StartBonusTimers();
    // Places with a saved level of 0 or less get their first values written again at every start,
    // so changed defaults reach them.
    InitializePumpsValues();
    InitializeBuildingsValues();
    if (!welcomeProcessIsActive && tutorialPassedOrStarted) StartRoutine(ShowWelcomeCanvas());
    if (FirstBuildIsActive) {
      if (ShopButton) ShopButton->SetActive(true);
      StartRoutine(ActivateBuffs());
    }
    StartRoutine(SaveRoutine());
    SendMoneyInCanvas();
    SendPumpValuesInCanvas();
    SendBuildingValuesInCanvas();
  } catch (const std::exception& e) {
    GetLog().Write(std::string("START POCESS FAILED BECAUSE ") + e.what());
  }
  GetLog().Write(LastActive);
  // From here on SavePlayerData also moves LastActive to the time of each save. Until then the
  // member keeps the stamp loaded from the store, although the store already holds a newer one.
  startProcessFinished = true;
}

Routine MainField::SaveRoutine() {
  while (true) {
    // The wait comes first, so the saves fall at about 30 s, 60 s and so on after the start.
    co_await WaitSeconds(30);
    SavePlayerData();
  }
}

// playerDataLoaded keeps a resume that comes before the save has been read from loading the scene
// again.
void MainField::OnAppPause(bool isPaused) {
  // Nothing is saved on the way to the background: every value is stored when it changes.
  if (isPaused) return;
  // A welcome screen that waits for its claim keeps the scene: a reload would lose its income.
  if (!welcomeProcessIsActive && playerDataLoaded && tutorialPassedOrStarted && !WelcomeIncomeWaiting())
    GetEngine().LoadScene("MainField");
}

void MainField::DescribeStartUp(TypeBuilder<MainField>& t) {
  t.Field("carSpeedMultiplier", &MainField::carSpeedMultiplier)
      .Field("startProcessFinished", &MainField::startProcessFinished)
      .Field("welcomeProcessIsActive", &MainField::welcomeProcessIsActive)
      .Field("LastActive", &MainField::LastActive)
      .Field("tutorialPassedOrStarted", &MainField::tutorialPassedOrStarted)
      .Field("FirstBuildIsActive", &MainField::FirstBuildIsActive)
      .Field("SecondBuildIsActive", &MainField::SecondBuildIsActive)
      .Field("rateUsShowed", &MainField::rateUsShowed)
      .Field("soundStatus", &MainField::soundStatus)
      .Field("MaxOfflineMinutes", &MainField::MaxOfflineMinutes)
      .Field("CurrentProfitPerMinute", &MainField::CurrentProfitPerMinute)
      .Field("LoadedCurrentProfitPerMinute", &MainField::LoadedCurrentProfitPerMinute)
      .Field("ShopButton", &MainField::ShopButton)
      .Field("BuffsTypes", &MainField::BuffsTypes)
      .Field("DurationBuffsTypes", &MainField::DurationBuffsTypes)
      .Field("IncomeBuffMultipliers", &MainField::IncomeBuffMultipliers)
      .Field("pumpPositions", &MainField::pumpPositions)
      .Field("buildPositions", &MainField::buildPositions)
      .Field("pumpCloudPositions", &MainField::pumpCloudPositions)
      .Field("buildCloudPositions", &MainField::buildCloudPositions)
      .Op("SaveRoutine", &MainField::SaveRoutine)
      .Op("SavePlayerData", &MainField::SavePlayerData);
}

}  // namespace fc
