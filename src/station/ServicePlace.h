#pragma once
// A place of the station that serves cars: a fuel pump or a service building. Both reserve parking
// spaces in a random order, serve a car for their processing time and pay their profit per car, are
// upgraded with the same arithmetic, take part in the same timed boosts and write the same three menu
// texts. What differs (keys, log lines, number of spaces, where the processing time and the id come
// from) is data of the kind or a small override.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/DecimalNumber.h"
#include "platform/Component.h"
#include "platform/Random.h"
#include "platform/Registry.h"
#include "platform/Time.h"
#include "station/DecimalNumberField.h"
#include "station/PlaceKinds.h"

namespace fc {

class MainField;

class ServicePlace : public Component {
 public:
  explicit ServicePlace(const PlaceKind& kind);
  static constexpr int kMaxSpaces = 64;

  // Reserves a free space, chosen in a random order, and returns it; -1 when all are taken.
  int GetFreeParkingSpace();
  // Run by the car, which waits for it: starts the serving routine on this place, so that the payment
  // and the release of the space happen even if the car goes away meanwhile.
  Routine Serve(int space);
  Routine ServeProcess(int space);
  // The wallet has been charged already.
  void Upgrade();
  void ImproveProcessingByTime(int TimeInSeconds, int Multiplier);
  void ImproveMoneyByTime(int TimeInSeconds, int Multiplier);
  Routine SpeedBoostRoutine(int TimeInSeconds, int Multiplier);
  Routine IncomeBoostRoutine(int TimeInSeconds, int Multiplier);
  // Joins the boosts whose timers are shown, for the time their labels still show.
  void CheckAndActivateBuffs();
  void SendProfitInCanvas();
  void SendPriceInCanvas();
  void SendLvlInCanvas();
  std::string IncreaseLetter(const std::string& currentLetter) const;
  std::string DecreaseLetter(const std::string& currentLetter) const;

  // What the front end shows of the work here; nothing of the game reads it. When the service on each
  // space began and how long it takes, and the last few payments, numbered from the first.
  struct Service {
    Ticks since = 0;
    float seconds = 0;
    bool busy = false;
  };
  struct Payment {
    std::uint64_t number = 0;
    Ticks at = 0;
    int space = 0;
    std::string amount;  // in the locale's notation, as it was paid
    int times = 1;       // paid again for an offer's multiplier
  };
  const std::vector<Service>& Services() const { return services_; }
  const std::deque<Payment>& Payments() const { return payments_; }

  // False when the object's name did not say which place this is: such a place serves no car.
  bool InService() const { return inService_; }
  const PlaceKind& Kind() const { return kind_; }

  // The state. FuelPump and Building register it under the names the game uses (PumpLvl, BuildingLvl).
  int id = 0;
  int level = 0;
  std::string keyPrefix;  // "Pump_0", "Building_3"
  std::string money, defaultMoney, startMoney, defaultStartMoney, upgradePrice;
  DecimalNumber processingTime, defaultProcessingTime;
  int maxParkingSpaces;
  std::vector<bool> parkingSpaces;
  SceneObject* menuRow = nullptr;          // BuildingMenuString
  SceneObject* mainFieldObject = nullptr;  // MainField
  std::array<std::string, 21> NumbersDesignations;

 protected:
  void OnCreate() override;
  // Takes the place's id (and name) from its object's name; false, after a log line, when it cannot.
  virtual bool ReadIdentity() = 0;
  virtual DecimalNumber ReadProcessingTime() = 0;

  const NumberSymbols& Numbers() const;
  fc::MainField* Manager() const { return manager_; }

  // Registers the shared fields and operations under the names of the derived type.
  template <class D, class T>
  static void Member(TypeBuilder<D>& t, std::string name, T ServicePlace::*m) {
    t.template Property<T>(
        std::move(name), [m](const D& d) { return d.*m; }, [m](D& d, T v) { d.*m = std::move(v); });
  }
  template <class D, class R, class... A>
  static auto As(R (ServicePlace::*f)(A...)) -> R (D::*)(A...) {
    return f;
  }
  template <class D, class R, class... A>
  static auto As(R (ServicePlace::*f)(A...) const) -> R (D::*)(A...) const {
    return f;
  }
  template <class D>
  static void DescribeShared(TypeBuilder<D>& t);

 private:
  std::string AddAmounts(const std::string& amount, const std::string& added) const;
  bool BoostMultiplierHolds(int Multiplier);
  void SetMenuText(std::string_view path, const std::string& text);

  const PlaceKind& kind_;
  fc::MainField* manager_ = nullptr;
  bool inService_ = false;
  std::optional<RandomGenerator> random_;
  std::vector<Service> services_;
  std::deque<Payment> payments_;
  std::uint64_t paid_ = 0;
};

template <class D>
void ServicePlace::DescribeShared(TypeBuilder<D>& t) {
  Member<D>(t, "MaxParkingSpaces", &ServicePlace::maxParkingSpaces);
  Member<D>(t, "ParkingSpaces", &ServicePlace::parkingSpaces);
  Member<D>(t, "BuildingMenuString", &ServicePlace::menuRow);
  Member<D>(t, "MainField", &ServicePlace::mainFieldObject);
  Member<D>(t, "UpgradePrice", &ServicePlace::upgradePrice);
  Member<D>(t, "ProcessingTimeInSeconds", &ServicePlace::processingTime);
  Member<D>(t, "DefaultProcessingTimeInSeconds", &ServicePlace::defaultProcessingTime);
  Member<D>(t, "NumbersDesignations", &ServicePlace::NumbersDesignations);
  t.Op("GetFreeParkingSpace", As<D>(&ServicePlace::GetFreeParkingSpace))
      .Op("ImproveProcessingByTime", As<D>(&ServicePlace::ImproveProcessingByTime))
      .Op("ImproveMoneyByTime", As<D>(&ServicePlace::ImproveMoneyByTime))
      .Op("SpeedBoostRoutine", As<D>(&ServicePlace::SpeedBoostRoutine))
      .Op("IncomeBoostRoutine", As<D>(&ServicePlace::IncomeBoostRoutine))
      .Op("CheckAndActivateBuffs", As<D>(&ServicePlace::CheckAndActivateBuffs))
      .Op("SendProfitInCanvas", As<D>(&ServicePlace::SendProfitInCanvas))
      .Op("SendPriceInCanvas", As<D>(&ServicePlace::SendPriceInCanvas))
      .Op("SendLvlInCanvas", As<D>(&ServicePlace::SendLvlInCanvas))
      .Op("IncreaseLetter", As<D>(&ServicePlace::IncreaseLetter))
      .Op("DecreaseLetter", As<D>(&ServicePlace::DecreaseLetter));
}

}  // namespace fc
