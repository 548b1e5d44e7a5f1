#pragma once
// Base of the publisher layer's managers: on creation each registers with the publisher core on
// its own object (or the registered one), so BVManager reaches every manager of the layer. A
// manager on a copy of the publisher object that is about to destroy itself (a reloaded scene's)
// registers nowhere and does none of its start-up work.

#include "engine/scene/Component.h"

namespace game {

class BVManager;

class BaseManager : public sky::Component {
 public:
  void Awake() override;

 protected:
  // Registers with the core; false on a copy that is going away. Derived Awakes call this first.
  bool RegisterWithCore();
  // The core this manager registered with, or null.
  BVManager* Core() const;
  // True once registered with a live core: the manager may start its work.
  bool Registered() const { return registered_; }

 private:
  bool registered_ = false;
};

}  // namespace game
