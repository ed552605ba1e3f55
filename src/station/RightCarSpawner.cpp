#include "station/RightCarSpawner.h"

#include "platform/Engine.h"
#include "station/CarRoutes.h"

namespace fc {

void RightCarSpawner::OnCreate() {
  // Before the first car, which comes at once.
  traffic_ = std::make_shared<Traffic>(CarRoutes::kCarLength / 2 + CarRoutes::kSpacingLength,
                                       CarRoutes::kCarWidth / 2 + CarRoutes::kSpacingWidth);
  traffic_->SetGiveWays(CarRoutes::GiveWays(GetScene()));
  CarSpawner::OnCreate();
}

}  // namespace fc
