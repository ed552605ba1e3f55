#pragma once
// The localization's component types: the catalogue and the language choice with its text refresh.
namespace fc {

class Registry;

void RegisterLocalizationTypes(Registry& registry);

}  // namespace fc
