#pragma once
// A tap on the station: on a place to build or a built place, the construction menu opens on the tab of
// its kind with its row lit for a moment. A tap is a press and a release close together in place and
// time, on no part of the UI and while no screen is open; a drag moves the camera and opens nothing.
#include <optional>
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Time.h"

namespace fc {

template <class C>
class TypeBuilder;

class MainField;
class UIController;

class PlaceTap final : public Component {
 public:
  PlaceTap() { WantFrames(); }
  static void Describe(TypeBuilder<PlaceTap>& t);

  float slop = 12;       // pixels a tap may move
  float longest = 0.6f;  // seconds a tap may last
  std::string canvasTag = "UI";
  std::string menu = "BuildingCanvas";

  // The place the camera sees at a screen point (bottom-left pixels): ("pump" or "build", number), or
  // nothing.
  std::optional<std::pair<std::string, int>> PlaceAt(Vec2 screen) const;
  // Opens the menu at the place's row, as a tap on it does.
  void OpenAt(const std::string& kind, int number);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool OverUi(Vec2 screen) const;
  void Tapped(Vec2 screen);

  MainField* mainField_ = nullptr;
  UIController* screens_ = nullptr;
  bool down_ = false;
  Vec2 downAt_;
  Ticks downSince_ = 0;
  int finger_ = -1;
};

}  // namespace fc
