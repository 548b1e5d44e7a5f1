#pragma once
// What the dragged things (items, obstacles, keys, boss items) share beside their rope grab: the
// drag handle they hang on, its let-go and the way they break on a hit.

#include <glm/vec3.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/Ref.h"
#include "game/rope/RopeGrab.h"

namespace sky {
class Component;
class ConfigurableJoint;
class RigidBody;
}  // namespace sky

namespace game {

class DragController;
class IControllable;
class Platform;
class Player;
class RopeWrapper;

namespace throwable {

// Instantiates the handle template at the owner's position, unrotated, beside the owner (under
// the owner's parent) and returns its joint; null with an error naming the owner and the template
// when it is missing or has no joint.
sky::ConfigurableJoint* MakeHandle(sky::Component& owner,
                                   const sky::AssetRef<sky::Prefab>& jointOb);

// What a held throwable hangs on and is pulled by.
struct Hold {
  sky::Ref<sky::ConfigurableJoint> joint;
  sky::Ref<RopeWrapper> ropeWrapper;
  sky::Ref<Player> player;
  sky::Ref<DragController> dragController;
};
// The handle of a grab: its joint placed at `at` and holding `body`. The rope and band are the
// thing's RopeGrab's.
void Attach(const Hold& hold, const glm::vec3& at, sky::RigidBody* body);
// The rope at the band (none: at nothing), the hand turned to the handle.
RopeAim Aim(const Hold& hold);
// After the rope: the drag enabled on the handle (controllable only once the holder says so).
void StartDrag(const Hold& hold);
// Joint off, band hidden, rope back and the drag idle and not controllable.
void LetGo(const Hold& hold);

// Hit effects of one kind a level's throwables break into within their life: copied while the
// level loads (sky::WarmPool), more are cloned.
inline constexpr int kHitEffectsWaiting = 2;

// Everything a broken throwable leaves behind and lets go of.
struct BreakSetup {
  Hold hold;
  const sky::AssetRef<sky::Prefab>* hitEffect = nullptr;
  sky::Ref<Platform> platform;
  IControllable* control = nullptr;
};
// Handle gone, band hidden, a hit effect for 1 s where the thing was, out of the platform's
// control list, and the thing's object destroyed at the end of the frame. The rope comes back
// and the drag goes idle only when they are on this thing: a thrown item that breaks while the
// player already holds something else leaves that hold alone.
void Break(sky::Component& thing, const BreakSetup& setup);

}  // namespace throwable
}  // namespace game
