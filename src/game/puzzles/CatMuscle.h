#pragma once
// A touchable body part of the cat: the rope winds round it and the cat is dragged by it.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/rope/RopeGrab.h"

namespace game {

class CatController;
class RopeWrapper;

class CatMuscle : public sky::Component, public IRopeGrabOwner {
 public:
  sky::Ref<CatController> catController;  // found among the parents before the first frame
  sky::Ref<RopeWrapper> ropeWrapper;

  static void Describe(sky::FieldSet<CatMuscle>& f);

  // Its rope grab (the cat's controller shoots the rope).
  void Awake() override;
  void Start() override;
  // Play, the cat grabbable and alive; a release only while the cat is held.
  bool RopeTouchable(RopeTouch touch) override;
  RopeWrapper* RopeBand() const override;
  // The band winds and the cat goes limp on the rope.
  void OnGrabbed() override;
  // The band unwinds and the cat comes back to life.
  void OnReleased(bool fullyWrapped) override;

 private:
  bool Accepts() const;
};

}  // namespace game
