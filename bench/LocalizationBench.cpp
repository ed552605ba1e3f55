// The translation catalogue and the text refresh: building the catalogue from the nine PO files (as
// every load of the game scene does), the heap it holds, and a refresh of all 110 labels.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "app/GameSetup.h"
#include "localization/LocalizationManager.h"
#include "localization/TranslateTextFields.h"
#include "localization/TranslationCatalogue.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/EngineTypes.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"
#include "platform/Registry.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/gettext/GettextPoReader.h"
#include "platform/icu/IcuLocale.h"

namespace fc {
namespace {

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

void BM_CatalogueBuild(benchmark::State& state) {
  const auto folder = FindAssets() / "locale";
  GettextPoReader reader;
  NullLog log;
  for (auto _ : state) {
    TranslationCatalogue c = TranslationCatalogue::Build(reader, folder, log);
    benchmark::DoNotOptimize(c);
  }
  // What the catalogue holds on the heap: what its destruction gives back (so that what the PO parser
  // keeps for itself is not counted).
  TranslationCatalogue* c = new TranslationCatalogue(TranslationCatalogue::Build(reader, folder, log));
  const std::size_t with = HeapInUse();
  delete c;
  state.counters["catalogue_bytes"] = static_cast<double>(with - HeapInUse());
}
BENCHMARK(BM_CatalogueBuild)->Unit(benchmark::kMillisecond);

// A scene with every one of the 110 label fields bound to a label of its own.
struct RefreshScene {
  Registry registry;
  NullLog log;
  MemoryStore store;
  FakeDevice device{MakeIcuLocale("en-US")};
  GettextPoReader reader;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Scene> scene;
  TranslateTextFields* fields = nullptr;

  RefreshScene() {
    RegisterEngineTypes(registry);
    Services s;
    s.log = &log;
    s.store = &store;
    s.device = &device;
    s.poReader = &reader;
    engine = std::make_unique<Engine>(registry, s, FindAssets());
    scene = std::make_unique<Scene>(*engine, "Refresh");
    SceneObject& root = scene->CreateRoot("Localization");
    auto& manager = root.Add<LocalizationManager>();
    manager.translations = TranslationCatalogue::Build(reader, FindAssets() / "locale", log);
    fields = &root.Add<TranslateTextFields>();
    fields->localizationManager = &manager;
    fields->genralFont = "Noto Sans CJK JP";
    fields->koreanFont = "Noto Sans CJK KR";
    for (const TranslateTextFields::LabelField& f : TranslateTextFields::Labels()) {
      Text& label = root.CreateChild(f.name).Add<Text>();
      fields->*f.label = &label;
      fields->allFields.push_back(&label);
    }
  }
};

void BM_TextRefresh(benchmark::State& state) {
  RefreshScene r;
  r.fields->currentLanguage = "ja";
  for (auto _ : state) r.fields->UpdateTexts();
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 110);
}
BENCHMARK(BM_TextRefresh)->Unit(benchmark::kMicrosecond);

// A pick on the languages screen: fonts, the stored choice and the refresh, Korean and French in turn.
void BM_ChangeLanguage(benchmark::State& state) {
  RefreshScene r;
  bool korean = false;
  for (auto _ : state) {
    r.fields->ChangeLanguage((korean = !korean) ? "ko" : "fr");
  }
}
BENCHMARK(BM_ChangeLanguage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fc
