#pragma once
// The touch playground scene (--scene Playground): puts the game in play so the joystick
// controller moves, and shows the last swipe on a label.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"
#include "engine/ui/UIText.h"

namespace game {

class TouchPlayground : public sky::Component {
 public:
  sky::Ref<sky::UIText> swipeText;  // "SWIPE UP" and so on
  int swipes = 0;                   // swipes seen since the scene started

  static void Describe(sky::FieldSet<TouchPlayground>& f);

  void Start() override;
  void OnDestroy() override;

 private:
  sky::SignalToken token_;
};

}  // namespace game
