#pragma once
// The publisher's settings screen, as far as the home screen opens it.

#include "engine/scene/Component.h"

namespace game {

class SettingManager : public sky::Component {
 public:
  // Shows the settings screen.
  void Show();
};

}  // namespace game
