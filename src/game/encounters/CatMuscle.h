#pragma once
// A touchable body part of the cat: the rope winds round it and the cat is dragged by it.

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class CatController;
class RopeWrapper;

class CatMuscle : public sky::Component {
 public:
  sky::Ref<CatController> catController;  // found among the parents before the first frame
  sky::Ref<RopeWrapper> ropeWrapper;

  static void Describe(sky::FieldSet<CatMuscle>& f);

  void Start() override;
  // Grab: the band winds and the cat goes limp on the rope.
  void OnTouchDown() override;
  // Release: the band unwinds and the cat comes back to life.
  void OnTouchUp() override;

 private:
  // Play, the cat grabbable and alive.
  bool Accepts() const;
};

}  // namespace game
