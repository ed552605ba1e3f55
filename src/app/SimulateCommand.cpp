#include "app/SimulateCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "core/Amount.h"
#include "game/MainField.h"
#include "platform/KeyValueStore.h"
#include "platform/Locale.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "station/Building.h"
#include "station/FuelPump.h"
#include "station/PlaceKinds.h"

namespace fc {

namespace {

struct SimulateArgs {
  double hours = 24;
  double every = 5;
  std::string store = ":memory:";
  std::string locale = "de-DE";
  bool upgrades = true;
  std::uint64_t seed = 1;
  // Replacements for the scene's lists, entries separated by ";" (amounts with a decimal comma).
  std::string pumpPrices, buildingPrices, buildingTimes;
};

std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= text.size()) {
    std::size_t to = text.find(';', from);
    if (to == std::string::npos) to = text.size();
    out.push_back(text.substr(from, to - from));
    from = to + 1;
  }
  return out;
}

// A price as the scene writes it, from what was typed: a decimal comma, one blank, then the suffix
// ("8 k", "1,5 B"); a price without a suffix gets its blank ("700" -> "700 "). Anything that is not
// such an amount is refused here, before it could stop the game in the middle of the simulation.
std::string BuildPriceFromOption(std::string text, const char* option) {
  if (text.find(' ') == std::string::npos) text += ' ';
  try {
    const NumberSymbols builtIn{",", "", "-"};
    amount::CheckWalletAmount(text, builtIn);
  } catch (const std::exception&) {
    throw std::runtime_error(
        std::string(option) + ": '" + text +
        "' is not a price (a number with a decimal comma, a blank and a suffix: \"1,5 k\")");
  }
  return text;
}

std::string Clock(double seconds) {
  long s = static_cast<long>(seconds);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return buf;
}

const char* const kPlaceNames[10] = {"pump 1",   "pump 2",        "pump 3",      "pump 4", "cafe",
                                     "car wash", "hot-dog stand", "car service", "pizza",  "ramen"};

// One thing the player can buy: building or upgrading place `place` (0..3 pumps, 4..9 buildings).
struct Offer {
  int place;
  std::string price;
  bool build;
};

class Player {
 public:
  Player(MainField& m, bool upgrades) : m_(m), upgrades_(upgrades) {}

  // What the player can press now: the upgrade of every built place, and the build of the first
  // unbuilt place of each tab (rows open one after another) while no construction is under way.
  std::vector<Offer> Offers() const {
    std::vector<Offer> out;
    int first = 0;  // the number of the kind's first place among all ten
    for (const PlaceKind* kind : {&kPumpKind, &kBuildingKind}) {
      bool previousBuilt = true;
      for (std::size_t n = 0; n < kind->count; ++n) {
        const SceneObject* o = (m_.*kind->places).at(n);
        bool built = o && o->ActiveSelf();
        int place = first + static_cast<int>(n);
        if (built && upgrades_) out.push_back({place, kind->placeOn(*o)->upgradePrice, false});
        if (!built && previousBuilt && !m_.constructionUnderway)
          out.push_back({place, (m_.*kind->buildPrices).at(n), true});
        previousBuilt = built;
      }
      first += static_cast<int>(kind->count);
    }
    return out;
  }

  // Buys the cheapest offer the money covers, as its menu button would; the build finishes a few
  // seconds later, when the clouds signal.
  std::optional<Offer> Act() {
    std::optional<Offer> best;
    for (const Offer& o : Offers()) {
      if (!m_.Covers(o.price)) continue;
      if (!best || amount::CompareValue(o.price, best->price, m_.Numbers()) < 0) best = o;
    }
    if (!best) return std::nullopt;
    m_.UpgradePlace(KindOf(best->place), NumberInKind(best->place));
    return best;
  }

  bool Built(int place) const {
    const SceneObject* o = PlaceObject(place);
    return o && o->ActiveSelf();
  }
  int Level(int place) const { return Built(place) ? KindOf(place).placeOn(*PlaceObject(place))->level : 0; }

 private:
  // Place `place` (0..3 pumps, 4..9 buildings) as its kind and its number within the kind.
  static const PlaceKind& KindOf(int place) {
    return place < static_cast<int>(kPumpKind.count) ? kPumpKind : kBuildingKind;
  }
  static int NumberInKind(int place) {
    return place < static_cast<int>(kPumpKind.count) ? place : place - static_cast<int>(kPumpKind.count);
  }
  const SceneObject* PlaceObject(int place) const {
    return (m_.*KindOf(place).places).at(static_cast<std::size_t>(NumberInKind(place)));
  }

  MainField& m_;
  bool upgrades_;
};

int Simulate(const SimulateArgs& a) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // a line as soon as a place is reached
  NullLog log;
  GameOptions options;
  options.store = a.store;
  options.locale = a.locale;
  options.log = &log;
  options.seed = a.seed;
  std::unique_ptr<Game> game;
  try {
    game = std::make_unique<Game>(options);
    // A returning player: no tutorial in the way.
    game->store().SetInt("tutorialStarted", 1);
    game->engine().AddSceneSetup([&a](Scene& scene) {
      MainField* m = scene.FindComponent<MainField>(true);
      if (!m) return;
      auto replace = [](std::vector<std::string>& list, const std::string& given, const char* what) {
        if (given.empty()) return;
        std::vector<std::string> values = SplitList(given);
        if (values.size() != list.size())
          throw std::runtime_error(std::string(what) + " needs " + std::to_string(list.size()) + " entries");
        for (std::string& v : values) v = BuildPriceFromOption(v, what);
        list = values;
      };
      replace(m->PumpsBuldPrices, a.pumpPrices, "--pump-prices");
      replace(m->BuildingsBuldPrices, a.buildingPrices, "--building-prices");
      if (!a.buildingTimes.empty()) {
        std::vector<std::string> times = SplitList(a.buildingTimes);
        if (times.size() != m->BuildingsProcessingTime.size())
          throw std::runtime_error("--building-times needs 6 entries");
        for (std::size_t i = 0; i < times.size(); ++i) m->BuildingsProcessingTime[i] = std::stoi(times[i]);
      }
    });
    game->engine().LoadSceneNow("MainField");
  } catch (const std::exception& e) {
    std::cerr << "forecourt: " << e.what() << "\n";
    return 2;
  }
  Engine& e = game->engine();
  e.RunFrame(kFixedStepTicks);
  MainField* m = e.CurrentScene()->FindComponent<MainField>();
  if (!m) {
    std::cerr << "forecourt: the scene has no MainField\n";
    return 2;
  }
  Player player(*m, a.upgrades);
  std::printf("start: money %s\n", m->wallet.CurrentMoney.c_str());
  bool reached[10] = {};
  for (int p = 0; p < 10; ++p) reached[p] = player.Built(p);
  double lastReached = 0;
  const Ticks end = SecondsToTicks(a.hours * 3600);
  const Ticks step = SecondsToTicks(a.every);
  Ticks nextAct = 0;
  Ticks nextReport = SecondsToTicks(3600);
  std::string totalAtReport = m->wallet.TotalMoney;
  // What was really bought, when: a build counts once its place stands, an upgrade once the level rose.
  std::vector<double> purchases;
  std::size_t builds = 0, upgrades = 0;
  // A build under way hides the menu until the place stands: the player cannot press anything then.
  int underConstruction = -1;  // the place, or -1
  double longestWait = 0;      // between new places, in the first two hours
  auto wallStart = std::chrono::steady_clock::now();
  while (e.Now() < end) {
    e.RunFrame(kFixedStepTicks);
    double now = TicksToSeconds(e.Now());
    for (int p = 0; p < 10; ++p) {
      if (reached[p] || !player.Built(p)) continue;
      reached[p] = true;
      std::printf("%s  %-13s built (%.1f min after the place before; profit %s/min)\n", Clock(now).c_str(),
                  kPlaceNames[p], (now - lastReached) / 60, m->CurrentProfitPerMinute.c_str());
      if (now <= 2 * 3600) longestWait = std::max(longestWait, now - lastReached);
      lastReached = now;
      if (underConstruction == p) {
        underConstruction = -1;
        ++builds;
        purchases.push_back(now);
      }
    }
    if (e.Now() >= nextAct && underConstruction < 0) {
      nextAct = e.Now() + step;
      int levels[10];
      for (int p = 0; p < 10; ++p) levels[p] = player.Level(p);
      if (std::optional<Offer> o = player.Act()) {
        if (o->build) {
          underConstruction = o->place;
        } else if (player.Level(o->place) > levels[o->place]) {
          ++upgrades;
          purchases.push_back(now);
        }
      }
    }
    if (e.Now() >= nextReport) {
      nextReport += SecondsToTicks(3600);
      std::string levels;
      for (int p = 0; p < 10; ++p) levels += (p ? " " : "") + std::to_string(player.Level(p));
      // What the cars paid in the hour, beside the estimate of the money label.
      amount::AmountFields before = amount::Split(totalAtReport);
      std::string earned =
          m->Subtract(m->wallet.TotalMoney, std::string(before.number), std::string(before.suffix));
      totalAtReport = m->wallet.TotalMoney;
      std::printf("%s  money %s, earned %s in the hour, profit estimate now %s/min, levels %s\n",
                  Clock(now).c_str(), m->wallet.CurrentMoney.c_str(), earned.c_str(),
                  m->CurrentProfitPerMinute.c_str(), levels.c_str());
    }
  }
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  double ended = TicksToSeconds(e.Now());
  if (ended <= 2 * 3600) longestWait = std::max(longestWait, ended - lastReached);
  auto within = [&](double seconds) {
    return std::count_if(purchases.begin(), purchases.end(), [&](double t) { return t <= seconds; });
  };
  std::printf("after %s: money %s, total %s, %zu purchases (%zu builds, %zu upgrades); simulated in %.1f s\n",
              Clock(ended).c_str(), m->wallet.CurrentMoney.c_str(), m->wallet.TotalMoney.c_str(),
              purchases.size(), builds, upgrades, wall);
  std::printf(
      "purchases in the first 30 s: %td, in the first 5 min: %td; second purchase at %s; longest wait "
      "for a new place in the first 2 hours: %.1f min\n",
      within(30), within(300), purchases.size() > 1 ? Clock(purchases[1]).c_str() : "never",
      longestWait / 60);
  for (int p = 0; p < 10; ++p)
    if (!reached[p]) std::printf("not reached: %s\n", kPlaceNames[p]);
  return 0;
}

}  // namespace

void AddSimulateCommand(CLI::App& app) {
  auto a = std::make_shared<SimulateArgs>();
  CLI::App* cmd = app.add_subcommand("simulate",
                                     "Play headless with a simple player who buys the cheapest build or "
                                     "upgrade it can pay, and print when each place is built");
  cmd->add_option("--hours", a->hours, "game hours to play")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  cmd->add_option("--every", a->every, "game seconds between the player's purchases")
      ->capture_default_str()
      ->check(CLI::PositiveNumber);
  cmd->add_option("--store", a->store, "save file to play on (:memory: for a new game)")
      ->capture_default_str();
  cmd->add_option("--locale", a->locale, "device locale as a BCP 47 tag")->capture_default_str();
  cmd->add_flag("!--no-upgrades", a->upgrades, "only build, never upgrade");
  cmd->add_option("--seed", a->seed, "the first seed of the random draws: the same seed plays the same game")
      ->capture_default_str();
  cmd->add_option("--pump-prices", a->pumpPrices,
                  "the four build prices instead of the scene's, separated by ';' (\"1 k;25 k;4 M;1,5 B\")");
  cmd->add_option("--building-prices", a->buildingPrices,
                  "the six building prices instead of the scene's, separated by ';'");
  cmd->add_option("--building-times", a->buildingTimes,
                  "the six building service times in seconds, separated by ';'");
  cmd->callback([a] { throw CLI::RuntimeError(Simulate(*a)); });
}

}  // namespace fc
