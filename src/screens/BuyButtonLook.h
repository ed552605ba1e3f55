#pragma once
// The look of a buy button in the construction menu: dimmed, and marked with a lock that does not
// depend on colour, while the money does not cover the price on its label, and the button of a place
// not built yet also while a construction is under way (a second one is refused). It stays pressable;
// the request then does nothing, as any request the money does not cover.
#include <string>

#include "platform/Component.h"
#include "platform/UiTypes.h"

namespace fc {

class MainField;
class Image;
class Text;

class BuyButtonLook final : public Component {
 public:
  BuyButtonLook() { WantFrames(); }
  static void Describe(TypeBuilder<BuyButtonLook>& t);

  std::string priceLabel = "Text_Send";     // child path of the label with the price
  std::string notEnoughMark = "NotEnough";  // child path of the mark shown while not covered
  // The button's place: "pump" or "build" (the manager's list it is in) and its number there; with no
  // kind the button is taken for one that a construction does not stop.
  std::string kind;
  int number = 0;
  Color coveredColor{0.25f, 0.64f, 0.3f, 1};
  Color notCoveredColor{0.72f, 0.7f, 0.65f, 1};
  bool covered = true;  // as last shown

 protected:
  void OnCreate() override;
  void OnActivate() override { Refresh(true); }
  void OnFrame() override { Refresh(false); }

 private:
  // Compares the money with the price when either changed (or always, when `force`).
  void Refresh(bool force);
  void Show(bool coveredNow);
  // Whether the button builds a place, which waits while another construction is under way.
  bool Builds() const;
  MainField* mainField_ = nullptr;
  Text* price_ = nullptr;
  Image* image_ = nullptr;
  SceneObject* mark_ = nullptr;
  std::string lastPrice_, lastMoney_, lastRemainder_;
  bool shownOnce_ = false, lastUnderway_ = false;
};

}  // namespace fc
