#pragma once
// Two channels through which screens and the gun models talk without knowing each other. They
// belong to the scene's manager, so their listeners go with the scene.

#include "engine/scene/Component.h"
#include "engine/signals/Signal.h"

namespace game {

// Listeners receive (coin amount, replay flag).
using ParametersEvent = sky::Signal<int, bool>;
// Listeners receive a gun skin index.
using SkinEvent = sky::Signal<int>;

class EventManager : public sky::Component {
 public:
  ParametersEvent increaseCoin;
  SkinEvent skin;
};

}  // namespace game
