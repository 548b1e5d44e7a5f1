#pragma once
// The pole a tied hostage hangs from: while its handle is held the rope pays out at 1.5 units per
// second and lowers the hostage; let go, it draws in at 2.5 down to length 1. At `downTarget`
// the hostage is untied and leaves the platform's hostage list.

#include <vector>

#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Hostage;
class Platform;

class Pole : public sky::Component {
 public:
  sky::Ref<sky::GameObject> rope;  // local y scale is the rope's length
  std::vector<sky::AssetRef<sky::Prefab>> hostages;
  sky::Ref<sky::Transform> hostagePosition;  // the rope's end
  float downTarget = 3.0f;                   // rope length at which the hostage touches down
  bool down = false;
  bool reachedTarget = false;
  sky::Ref<Hostage> hostage;
  sky::Ref<Platform> platform;

  static void Describe(sky::FieldSet<Pole>& f);

  // A random hostage template at the rope's end, tilted, listed on the platform.
  void SpawnHostage();
  // One physics step of paying out.
  void Down();
  // One physics step of drawing in at `speed`, down to length 1.
  void Up(float speed);
  // The handle is held (true) or let go.
  void ChangeDirection(bool value);

  // Platform lookup and the hostage.
  void Start() override;
  // The rope pays out or draws in; the untie at full length.
  void FixedUpdate() override;

 private:
  float RopeLength() const;
  void SetRopeLength(float length);
};

}  // namespace game
