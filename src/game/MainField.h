#pragma once
// The game manager: one component in the game scene that scene files, buttons and the other components
// address by name. Its state is grouped by concern below; each concern's operations are defined in that
// concern's folder (the wallet and amounts in game/MainFieldWallet.cpp and game/MainFieldAmounts.cpp,
// traffic in station/, boosts in boosts/, and so on), so that no one file holds the whole manager.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/DecimalNumber.h"
#include "core/Wallet.h"
#include "platform/Analytics.h"
#include "platform/Component.h"
#include "platform/Locale.h"
#include "platform/Math.h"
#include "platform/Random.h"

namespace fc {

template <class C>
class TypeBuilder;
class AudioSource;
class Button;
class RightCarSpawner;
class LeftCarSpawner;
class FuelPump;
class Building;
struct PlaceKind;
class KeyValueStore;
class UIController;
class TranslateTextFields;
class LocalizationManager;

class MainField final : public Component {
 public:
  MainField();
  static void Describe(TypeBuilder<MainField>& t);

  // ----- amounts: the operations of the money texts, over this manager's suffix list -----
  std::array<std::string, 21> NumbersDesignations;
  std::string Add(const std::string& currentMoney, const std::string& numberPart,
                  const std::string& letterPart) const;
  std::string Subtract(const std::string& currentMoney, const std::string& numberPart,
                       const std::string& letterPart) const;
  std::string GetMaxMoney(const std::string& First, const std::string& Second) const;
  std::string IncreaseLetter(const std::string& currentLetter) const;
  std::string DecreaseLetter(const std::string& currentLetter) const;
  // The number symbols of the device's current locale, which amount texts are read and printed with.
  const NumberSymbols& Numbers() const;
  // An amount text built into the game (written with a comma) in the current locale's notation.
  std::string BuiltIn(std::string_view commaText) const;

  // ----- wallet -----
  Wallet wallet;  // CurrentMoney, TotalMoney, DiamondsCount
  SceneObject* CoinsField = nullptr;
  SceneObject* DiamondsField = nullptr;
  void AddMoney(const std::string& amount);
  void SubtractMoney(const std::string& amount);
  void SendMoneyInCanvas();

  // ----- start-up and save cycle -----
  int carSpeedMultiplier = 1;
  bool startProcessFinished = false;
  bool welcomeProcessIsActive = false;
  std::string LastActive;
  bool tutorialPassedOrStarted = false;
  bool FirstBuildIsActive = false;
  bool SecondBuildIsActive = false;
  bool rateUsShowed = false;
  bool soundStatus = true;
  bool playerDataLoaded = false;  // LoadPlayerData has run: CurrentProfitPerMinute holds a text
  int MaxOfflineMinutes = 180;
  std::string CurrentProfitPerMinute;
  std::string LoadedCurrentProfitPerMinute;
  SceneObject* ShopButton = nullptr;
  std::array<std::string, 3> BuffsTypes;
  std::array<std::string, 3> DurationBuffsTypes;
  std::array<int, 3> IncomeBuffMultipliers{};
  std::array<Vec3, 4> pumpPositions;
  std::array<Vec3, 6> buildPositions;
  std::array<Vec3, 4> pumpCloudPositions;
  std::array<Vec3, 6> buildCloudPositions;
  Routine SaveRoutine();
  void RunStartUp();  // the start-up sequence; the start step runs it

  // ----- saved game -----
  // Remaining times of the boosts running at the last save, in seconds (the store holds 60 x seconds).
  int SpeedBonusTimerX2RemainingTime = 0;
  int SpeedBonusTimerX5RemainingTime = 0;
  int IncomeBonusTimerX2RemainingTime = 0;
  int IncomeBonusTimerX5RemainingTime = 0;
  int AccelerationRemainingTime = 0;
  int AccelerationRemainingMultiplier = 0;
  int ImproveRemainingTime = 0;
  int ImproveRemainingMultiplier = 0;
  std::map<int, float> BuildingAnimDurations;
  std::vector<Button*> allButtons;
  std::vector<std::string> PumpsProfits;
  std::vector<std::string> PumpsBuldPrices;
  std::vector<std::string> BuildingsProfits;
  std::vector<std::string> BuildingsBuldPrices;
  std::vector<int> BuildingsProcessingTime;
  std::vector<SceneObject*> Pumps;
  std::vector<SceneObject*> TrashPumps;
  std::vector<SceneObject*> Buildings;
  std::vector<SceneObject*> TrashBuildings;
  void LoadPlayerData();
  void SavePlayerData();
  void InitializePumpsValues();
  void InitializeBuildingsValues();
  void InitializePlaceValues(const PlaceKind& kind);

  // ----- timed boosts: the timer elements the items read, and the multipliers -----
  SceneObject* SpeedBonusTimerX2 = nullptr;
  SceneObject* SpeedBonusTimerX5 = nullptr;
  SceneObject* IncomeBonusTimerX2 = nullptr;
  SceneObject* IncomeBonusTimerX5 = nullptr;
  SceneObject* GlobalBonusTimerAcceleration = nullptr;
  SceneObject* GlobalBonusTimerImprove = nullptr;
  SceneObject* ButtonSpeedX2 = nullptr;
  SceneObject* ButtonSpeedX5 = nullptr;
  SceneObject* ButtonIncomeX2 = nullptr;
  SceneObject* ButtonIncomeX5 = nullptr;
  int GlobalBonusTimerAccelerationMultiplier = 0;
  int GlobalBonusTimerImproveMultiplier = 0;
  int globalTimerMultiplier = 1;
  int globalMoneyMultiplier = 1;
  // Resumes the boosts that ran at the last save, less the time away.
  void StartBonusTimers();
  // Counts `bonusDuration` seconds down on the timer's label (child 1), then EndBonus.
  Routine BonusTimer(int bonusDuration, SceneObject* bonusButton, SceneObject* bonusTimer);
  void EndBonus(SceneObject* bonusButton, SceneObject* bonusTimer);
  // The two fan-outs: every active pump and building boosts itself; the speed one also the road.
  void ImproveProcessingByTimeWithMultiplier(int timeInSeconds, int multiplier, bool globalTimer);
  void ImproveMoneyByTime(int timeInSeconds, int multiplier, bool globalTimer);

  // ----- diamond shop (boosts/MainFieldShop.cpp) -----
  AudioSource* TickTockSoundSource = nullptr;
  void ImproveProcessingByTime(int cost);
  void ImproveMoneyByTimeX5(int cost);
  void ImproveMoneyByTimeX2(int cost);
  void ImproveOfflineProfitTime(int additionalTimeInMinutes);

  // ----- offline earnings and welcome back (boosts/MainFieldWelcome.cpp) -----
  std::string OfflineIncome;
  bool adsServiceReady = false;
  SceneObject* WelcomeCanvas = nullptr;
  SceneObject* GetX2WithoutAd = nullptr;
  // Set while the filled welcome screen waits for a claim; a resume then keeps the scene.
  bool welcomeIncomeClaimable = false;
  Routine ShowWelcomeCanvas();
  std::string CalculateOfflineEarnings(double offlineMinutes);
  void AddOfflineIncome();
  void AddOfflineIncomeX2();
  void AddOfflineIncomeByGems(int price);
  bool WelcomeIncomeWaiting() const;

  // ----- screens, sound and rating prompt (screens/) -----
  SceneObject* rateUsCanvas = nullptr;
  void InitSound();
  void ActivateRateUsCanvas();
  void OpenGameURL();
  // The UIController on "Main Camera", where the other components find it; null when the scene has none.
  UIController* FindUIController() const;

  // ----- traffic (station/MainFieldTraffic.cpp) -----
  RightCarSpawner* rightCarSpawner = nullptr;
  LeftCarSpawner* leftCarSpawner = nullptr;
  std::pair<SceneObject*, int> ChoosePump();
  std::pair<SceneObject*, int> ChooseService();
  Routine IncreaseCarsSpeed(int timeInSeconds, int multiplier);
  int GetSpeedMultiplier() const { return carSpeedMultiplier; }
  // Draws the visiting orders of ChoosePump and ChooseService; made at the first choice.
  std::optional<RandomGenerator> trafficRandom;

  // ----- profit per minute (game/MainFieldProfit.cpp) -----
  std::string CalculateCurrentProfit(bool boostedProfit);
  Routine RecalculateProfit(int TimeInSeconds);
  // What the last profit was worked out from (each counted place's money per car and processing times,
  // with and without boosts, and its animation time, in order; the speed factor, the number symbols and
  // the suffixes) and what it came to. Every payment shows the profit again, and it changes only with a
  // level, a boost or the locale: the same inputs give the same terms, so the same sums, without the
  // amount arithmetic. They are compared where they lie, since scripts and scene data set them too.
  struct ProfitInput {
    bool building = false;
    std::string money, defaultMoney;
    DecimalNumber time, defaultTime;
    float anim = 0;
  };
  struct ProfitMemo {
    std::vector<ProfitInput> inputs;
    int speed = 0;
    NumberSymbols symbols;
    std::array<std::string, 21> suffixes;
    std::string boosted, plain;
    bool valid = false;
  };
  ProfitMemo profitMemo_;

  // ----- construction and upgrades (game/MainFieldConstruction.cpp) -----
  std::vector<SceneObject*> PumpsMenuStrings;
  std::vector<SceneObject*> HiddenPumpsMenuStrings;
  std::vector<SceneObject*> BuildingsMenuStrings;
  std::vector<SceneObject*> HiddenBuildingsMenuStrings;
  bool buildingProcessGoing = false;
  // From a construction's request until its place stands. The clouds are one object that every
  // construction shows and hides, so a second construction begun meanwhile would lose its clouds and
  // wait for the next one's signal, charging its own price there: it is refused.
  bool constructionUnderway = false;
  AudioSource* BuildSoundSource = nullptr;
  SceneObject* allSprites = nullptr;
  void UpgradePump(int PumpNumber);
  void UpgradeBuilding(int BuildingNumber);
  Routine BuildPump(int PumpNumber);
  Routine BuildBuilding(int BuildingNumber);
  Routine CameraMovesToObj(std::string objType, int objId);
  void SetBuildingProcessTrue() { buildingProcessGoing = true; }
  void SendPumpValuesInCanvas();
  void SendBuildingValuesInCanvas();
  // The operations above for any kind of place (station/PlaceKinds.h); the pump and building names
  // are the ones the scene, scripts and tests call.
  void UpgradePlace(const PlaceKind& kind, int number);
  Routine BuildPlace(const PlaceKind& kind, int number);
  void SendPlaceValuesInCanvas(const PlaceKind& kind);
  void AfterPumpBuilt(int number);
  void AfterBuildingBuilt(int number);
  // The money covers a price when GetMaxMoney of the two is the money text itself and a remainder it
  // owes is covered too (Wallet::Covers).
  bool Covers(const std::string& price) const;
  // A new place's first upgrade price: its build price times 1.08.
  std::string FirstUpgradePrice(const std::string& buildPrice) const;
  void PlayBuildSound();

  // ----- analytics (analytics/MainFieldAnalytics.cpp) -----
  void InitServices();
  void SendEvent(const std::string& eventName);
  void SendEvent(const std::string& eventName, const AnalyticsParams& eventParams);

  // ----- localization (localization/MainFieldLocalization.cpp): the reward offers' caption -----
  TranslateTextFields* textTranslater = nullptr;
  LocalizationManager* langDictiories = nullptr;

  // ----- reward offers (boosts/MainFieldOffers.cpp) -----
  SceneObject* EventButton = nullptr;  // the present; it hides itself when pressed
  SceneObject* AccelerationCanvas = nullptr;
  SceneObject* ImproveCanvas = nullptr;
  SceneObject* IncomeCanvas = nullptr;
  SceneObject* accelerationGetFreeButton = nullptr;
  SceneObject* improveGetFreeButton = nullptr;
  SceneObject* incomeGetFreeButton = nullptr;
  AudioSource* PresentSoundSource = nullptr;
  AudioSource* CashSoundSource = nullptr;
  bool ImprovedByAd = false;  // a boost offer was just claimed: the routine waits for it to run out
  // Every so often, while no offer boost runs, shows the present, and once it is pressed a random offer.
  Routine ActivateBuffs();
  void AddAccelerationEvent();
  void AddImproveEvent();
  void AddIncomeEvent();

  // ----- first-run tutorial (tutorial/MainFieldTutorial.cpp) -----
  bool step1Passed = false, step2Passed = false, step3Passed = false, step4Passed = false,
       step5Passed = false, step6Passed = false;
  SceneObject* tutorialCanvas = nullptr;
  SceneObject* ArrowToBuildings = nullptr;
  SceneObject* ArrowToPump1 = nullptr;
  SceneObject* ArrowToIncome = nullptr;
  SceneObject* ArrowToServices = nullptr;
  SceneObject* postTutorailCanvas = nullptr;
  Button* BuildingsButton = nullptr;
  Button* pump1Button = nullptr;
  void InitTutorial();
  void SetTutorialStep1();
  void SetTutorialStep2();
  void SetTutorialStep3();
  void SetTutorialStep4();
  void SetTutorialStep5();
  void SetTutorialStep6();
  void SetTutorialStep7();
  void DisableTutorial();
  void SendSkipTutorialEvent();
  // The start of a construction effect, which hides the build menu: no arrow may point into it.
  void TutorialAsConstructionBegins();
  // The end of a construction effect hands over to the tutorial: step 4 after the first pump, the end
  // after the first building.
  void TutorialAfterConstruction();

  // Concern-by-concern registration of fields and operations (each in its concern's file).
  static void DescribeAmounts(TypeBuilder<MainField>& t);
  static void DescribeWallet(TypeBuilder<MainField>& t);
  static void DescribeStartUp(TypeBuilder<MainField>& t);
  static void DescribeSavedGame(TypeBuilder<MainField>& t);
  static void DescribeBoosts(TypeBuilder<MainField>& t);
  static void DescribeShop(TypeBuilder<MainField>& t);
  static void DescribeWelcome(TypeBuilder<MainField>& t);
  static void DescribeScreens(TypeBuilder<MainField>& t);
  static void DescribeTraffic(TypeBuilder<MainField>& t);
  static void DescribeProfit(TypeBuilder<MainField>& t);
  static void DescribeConstruction(TypeBuilder<MainField>& t);
  static void DescribeAnalytics(TypeBuilder<MainField>& t);
  static void DescribeLocalization(TypeBuilder<MainField>& t);
  static void DescribeOffers(TypeBuilder<MainField>& t);
  static void DescribeTutorial(TypeBuilder<MainField>& t);

  KeyValueStore& Store() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnAppPause(bool isPaused) override;
};

}  // namespace fc
