#pragma once
// The platform's in-app review flow, started by the rating screen. Sits on the game manager
// object; the request itself comes with the rating screen.

#include "engine/scene/Component.h"

namespace game {

class Review : public sky::Component {};

}  // namespace game
