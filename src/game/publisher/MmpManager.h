#pragma once
// Starts the install-attribution service once per run.

#include "game/publisher/BaseManager.h"

namespace game {

class MmpManager : public BaseManager {
 public:
  // Starts attribution; later calls (a second ads start-up) do nothing.
  void Init();
};

}  // namespace game
