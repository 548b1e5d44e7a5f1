// The shipped hook, hostages and hanging rig as a player sees them: each one's animation
// controller is wired to its model, starts in the pose of its situation and changes with it — the
// current hook pulses, a tied or hanging hostage struggles, a saved one cheers with its arms up,
// and the emptied turbo flies off.

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "../shared/EncounterWorld.h"
#include "engine/animation/Animator.h"
#include "game/rescue/HangingTurbo.h"
#include "game/rescue/Hook.h"
#include "game/rescue/Hostage.h"
#include "game/rescue/Pole.h"

namespace game::testing {
namespace {

class HookHostageLooks : public EncounterWorld {
 protected:
  // Raising of the model's left arm (degrees about z, outwards positive).
  static float LeftArm(const Hostage* hostage) {
    const sky::Transform* arm = hostage->animator->transform().Find("Pose/Rig/ShoulderL");
    return arm ? glm::degrees(glm::roll(arm->localRotation())) : NAN;
  }

  // Whether `part` moves (position, rotation or scale) within the next `frames` frames.
  bool Moves(const sky::Transform* part, int frames = 30) {
    const glm::mat4 before = part->localToWorldMatrix();
    h.Step(frames);
    const glm::mat4 after = part->localToWorldMatrix();
    float change = 0.0f;
    for (int c = 0; c < 4; ++c) change += glm::length(after[c] - before[c]);
    return change > 1e-3f;
  }
};

TEST_F(HookHostageLooks, TheHangingRigsHostageStrugglesThenCheersAndItsTurboAndHookReact) {
  Platform* platform = Load("platform_hanging");
  ASSERT_NE(platform, nullptr);
  HangingTurbo* rig = platform->gameObject().GetComponentInChildren<HangingTurbo>();
  ASSERT_TRUE(rig && rig->spawnedHostage() && rig->animator && rig->hook);
  Hostage* hostage = rig->spawnedHostage()->GetComponent<Hostage>();
  Hook* hook = rig->hook->GetComponent<Hook>();
  ASSERT_TRUE(hostage && hostage->animator && hook && hook->animator);
  h.StepSeconds(0.3);  // past the blend out of the default pose
  EXPECT_TRUE(hostage->animator->IsInState("Hang"));
  EXPECT_TRUE(Moves(hostage->animator->transform().Find("Pose/Rig/Legs"))) << "kicking";
  EXPECT_TRUE(rig->animator->IsInState("Hover"));
  EXPECT_TRUE(hook->animator->IsInState("Idle")) << "waits for the hostage";

  hostage->Happy();  // landed on the stand and at rest
  h.StepSeconds(0.5);
  EXPECT_TRUE(hostage->animator->IsInState("Cheer"));
  EXPECT_GT(LeftArm(hostage), 20.0f) << "the arms go up and out";
  EXPECT_TRUE(hook->animator->IsInState("Ready")) << "the freed hook calls to be roped";
  EXPECT_TRUE(Moves(hook->animator->transform().Find("Swing/Ring"), 12)) << "pulsing";
  EXPECT_TRUE(rig->animator->IsInState("FlyAway"));
  const float before = rig->animator->transform().Find("Craft")->position().y;
  h.StepSeconds(2.5);
  EXPECT_GT(rig->animator->transform().Find("Craft")->position().y, before + 8.0f)
      << "the empty turbo climbs out of the picture";
}

TEST_F(HookHostageLooks, APoleHostageWrigglesWhileTiedAndCheersOnceUntied) {
  Platform* platform = Load("platform_pole");
  ASSERT_NE(platform, nullptr);
  Pole* pole = platform->gameObject().GetComponentInChildren<Pole>();
  ASSERT_TRUE(pole && pole->hostage && pole->hostage->animator);
  Hostage* hostage = pole->hostage.get();
  h.Step(2);
  EXPECT_TRUE(hostage->animator->IsInState("Tied"));
  EXPECT_TRUE(Moves(hostage->animator->transform().Find("Pose/Rig"))) << "wriggling";
  const float tied = LeftArm(hostage);
  hostage->Untie();
  h.StepSeconds(0.5);
  EXPECT_TRUE(hostage->animator->IsInState("Cheer"));
  EXPECT_GT(LeftArm(hostage), tied + 30.0f) << "from the knot up into the air";
}

}  // namespace
}  // namespace game::testing
