#pragma once
// The look of a buy button in the construction menu: dimmed, and marked with a lock that does not
// depend on colour, while the money does not cover the price on its label. It stays pressable; the
// request then does nothing, as any request the money does not cover.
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
  MainField* mainField_ = nullptr;
  Text* price_ = nullptr;
  Image* image_ = nullptr;
  SceneObject* mark_ = nullptr;
  std::string lastPrice_, lastMoney_, lastRemainder_;
  bool shownOnce_ = false;
};

}  // namespace fc
