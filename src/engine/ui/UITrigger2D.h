#pragma once
// An interface element whose laid-out rectangle reports overlaps with other such elements: the
// reward wheel's needle against its multiplier zones (tagged "UITrigger" by the game). Enter is
// raised once when two rectangles start to overlap and exit once when they stop (or one of them
// is hidden, disabled or destroyed); both elements hear each event, with the other as argument.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"
#include "engine/ui/FreshOnCopy.h"

namespace sky {

class UITrigger2D : public Component {
 public:
  Signal<UITrigger2D&>& onEnter() { return onEnter_.value; }
  Signal<UITrigger2D&>& onExit() { return onExit_.value; }
  // The triggers this one overlaps as of the last check, oldest first.
  const std::vector<Ref<UITrigger2D>>& overlapping() const { return overlapping_; }

 private:
  friend class UISystem;
  FreshOnCopy<Signal<UITrigger2D&>> onEnter_, onExit_;
  std::vector<Ref<UITrigger2D>> overlapping_;
};

}  // namespace sky
