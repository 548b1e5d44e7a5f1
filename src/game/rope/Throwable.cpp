/*
 * Takes a dragged thing from its handle to its break through free functions that keep no state of
 * their own: what they share is in the Hold the caller passes in. MakeHandle builds the joint,
 * Attach ties a body to it, StartDrag gives it to the drag controller and LetGo undoes both. Break
 * ends the thing itself, and first checks whether the player's rope and the drag are still on it.
 * An empty ref in a Hold is tolerated: the step that needs it is skipped or passes null on.
 */
#include "game/rope/Throwable.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/DragController.h"
#include "game/rope/RopeWrapper.h"

namespace game::throwable {

namespace {

constexpr float kHitEffectLife = 1.0f;

}  // namespace

sky::ConfigurableJoint* MakeHandle(sky::Component& owner,
                                   const sky::AssetRef<sky::Prefab>& jointOb) {
  sky::Scene* scene = owner.gameObject().scene();
  if (!scene) return nullptr;
  const sky::Prefab* prefab = jointOb.name.empty() ? nullptr : jointOb.get();
  if (!prefab || !prefab->root()) {
    sky::Log::Error(sky::Str("'", owner.gameObject().name, "': drag handle template '",
                             jointOb.name, "' not found; it cannot be dragged"));
    return nullptr;
  }
  sky::Transform& t = owner.transform();
  // Placed under the owner's parent rather than the owner, so the handle does not move or die with
  // the thing it holds. The quaternion is the identity, written w first.
  sky::GameObject* handle =
      scene->Instantiate(*prefab, t.position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), t.parent());
  sky::ConfigurableJoint* joint = handle ? handle->GetComponent<sky::ConfigurableJoint>() : nullptr;
  if (handle && !joint) {
    sky::Log::Error(sky::Str("'", owner.gameObject().name, "': drag handle template '",
                             jointOb.name, "' has no ConfigurableJoint; it cannot be dragged"));
  }
  return joint;
}

void Attach(const Hold& hold, const glm::vec3& at, sky::RigidBody* body) {
  sky::ConfigurableJoint* joint = hold.joint.get();
  if (!joint) return;
  // Moved first, so the body is connected to a joint that already stands at its place.
  joint->transform().SetPosition(at);
  joint->SetConnectedBody(body);
}

RopeAim Aim(const Hold& hold) {
  RopeWrapper* wrapper = hold.ropeWrapper.get();
  sky::ConfigurableJoint* joint = hold.joint.get();
  return {hold.player.get(), wrapper ? &wrapper->transform() : nullptr,
          joint ? &joint->transform() : nullptr};
}

void StartDrag(const Hold& hold) {
  DragController* drag = hold.dragController.get();
  if (!drag) return;
  sky::ConfigurableJoint* joint = hold.joint.get();
  // Break later compares this object with its own handle to tell whose drag is running.
  drag->indicatorChild = joint ? &joint->gameObject() : nullptr;
  drag->SetEnabled(true);
  drag->SetStartZ();
}

void LetGo(const Hold& hold) {
  // Only the body is released; the handle object stays for the next grab.
  if (sky::ConfigurableJoint* joint = hold.joint.get()) joint->SetConnectedBody(nullptr);
  if (RopeWrapper* wrapper = hold.ropeWrapper.get()) wrapper->DisableWrap();
  if (Player* player = hold.player.get()) player->PullRope();
  if (DragController* drag = hold.dragController.get()) {
    // Cleared as well as disabled, because StartDrag enables the controller without resetting this
    // flag.
    drag->controllable = false;
    drag->SetEnabled(false);
  }
}

namespace {

// The rope was shot at this thing last, or its end still rides on it.
bool RopeOn(const sky::Component& thing, const Player& player, const RopeWrapper* wrapper) {
  // The band's transform is the target that Aim hands out, so it identifies the thing the rope was
  // shot at.
  if (wrapper && player.ropeTarget.get() == &wrapper->transform()) return true;
  const sky::Transform* end = player.ropeThrowPoint.get();
  return end && end->IsChildOf(thing.transform());
}

}  // namespace

void Break(sky::Component& thing, const BreakSetup& setup) {
  sky::Scene* scene = thing.gameObject().scene();
  if (!scene) return;
  const Hold& hold = setup.hold;
  if (sky::ConfigurableJoint* joint = hold.joint.get()) {
    // Broken while held: the drag stops here, or the next grab would start live and jump from
    // this drag's capture.
    DragController* drag = hold.dragController.get();
    if (drag && drag->indicatorChild.get() == &joint->gameObject()) {
      drag->controllable = false;
      drag->SetEnabled(false);
    }
    // The handle sits beside the thing in the hierarchy, so destroying the thing would leave it
    // behind.
    scene->Destroy(&joint->gameObject());
  }
  if (hold.ropeWrapper) hold.ropeWrapper->DisableWrap();
  if (Player* player = hold.player.get();
      player && RopeOn(thing, *player, hold.ropeWrapper.get())) {
    player->PullRope();
    player->SetThrowPointParent();  // the rope's end is not destroyed with the thing
  }
  const sky::Prefab* effect =
      setup.hitEffect && !setup.hitEffect->name.empty() ? setup.hitEffect->get() : nullptr;
  if (effect && effect->root()) {
    const sky::Transform& t = thing.transform();
    scene->Destroy(scene->Instantiate(*effect, t.position(), t.rotation()), kHitEffectLife);
  }
  // Without the test on the control, a null one would match each list entry whose ref has gone
  // empty and erase those too.
  if (Platform* platform = setup.platform.get(); platform && setup.control) {
    std::erase_if(platform->controllables,
                  [&](const sky::Ref<IControllable>& c) { return c.get() == setup.control; });
  }
  // Comes last, since the rope check and the effect above still read the thing's transform.
  scene->Destroy(&thing.gameObject());
}

}  // namespace game::throwable
