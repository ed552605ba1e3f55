/*
 * Takes a pump's id and store key prefix from the name of its object and its processing time from
 * the store, and registers the inherited service members under pump names. A name that fails the
 * check is logged and leaves id and prefix as they were.
 */
#include "station/FuelPump.h"

#include <charconv>

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace fc {

FuelPump::FuelPump() : ServicePlace(kPumpKind) {}

bool FuelPump::ReadIdentity() {
  // Fuel_Pump_3 is pump 2: the number is the third "_" part, counted from 1.
  const std::string& name = Object().Name();
  // In Fuel_Pump_3 the underscores are at 4 and 9, so the number starts at index 10 and runs to
  // the end of the name, or to a third underscore if there is one. A missing underscore carries
  // npos through the later searches.
  std::size_t first = name.find('_');
  std::size_t second = first == std::string::npos ? first : name.find('_', first + 1);
  std::size_t end = second == std::string::npos ? second : name.find('_', second + 1);
  int number = 0;
  bool ok = second != std::string::npos;
  if (ok) {
    const char* b = name.data() + second + 1;
    const char* e = name.data() + (end == std::string::npos ? name.size() : end);
    auto r = std::from_chars(b, e, number);
    // The digits must fill the whole part: "3a" stops before e and fails, and so does an empty
    // part.
    ok = r.ec == std::errc() && r.ptr == e && b != e && number >= 1 &&
         number <= static_cast<int>(kPumpKind.count);
  }
  if (!ok) {
    GetLog().Write("Pump object '" + name +
                   "' does not carry a pump number 1 to 4 as the third \"_\" part of its " +
                   "name; it serves no car");
    return false;
  }
  id = number - 1;
  // The prefix carries the zero-based id, so Fuel_Pump_3 uses the keys of pump 2.
  keyPrefix = std::string(kPumpKind.keyPrefix) + std::to_string(id);
  return true;
}

DecimalNumber FuelPump::ReadProcessingTime() {
  // One key for all pumps, written by no part of the game: every pump serves in 1 second unless the
  // store says otherwise.
  return DecimalNumber::Parse(GetEngine().Svc().store->GetString("ProcessingTimeInSeconds", "1"), Numbers());
}

void FuelPump::Describe(TypeBuilder<FuelPump>& t) {
  // The first argument is the registered name, which differs from the base class member it binds.
  Member<FuelPump>(t, "PumpId", &ServicePlace::id);
  Member<FuelPump>(t, "PumpLvl", &ServicePlace::level);
  Member<FuelPump>(t, "PumpName", &ServicePlace::keyPrefix);
  Member<FuelPump>(t, "PumpMoneyByCycle", &ServicePlace::money);
  Member<FuelPump>(t, "DefaultPumpMoneyByCycle", &ServicePlace::defaultMoney);
  Member<FuelPump>(t, "StartPumpMoneyByCycle", &ServicePlace::startMoney);
  Member<FuelPump>(t, "DefaultStartPumpMoneyByCycle", &ServicePlace::defaultStartMoney);
  DescribeShared(t);
  t.Op("Fueling", &FuelPump::Fueling)
      .Op("FuelingProcess", &FuelPump::FuelingProcess)
      .Op("UpgradePump", &FuelPump::UpgradePump);
}

}  // namespace fc
