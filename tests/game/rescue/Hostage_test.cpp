// Hostage rescue on a platform in play: the pole pays its rope out only while its handle is held
// and unties the hostage at full length, which clears the platform; the hanging hostage is slid,
// dropped onto its stand and saved once at rest, which frees the rig's hook once; the death zone
// loses the level; the landing guide colours its line and switches the HUD hints by what lies
// below. Every step is driven by a finger on the screen, picked through a camera as in play: the
// pole's handle is held, the hanging hostage is grabbed, slid by the platform's drag controller
// and let go.

#include <cmath>
#include <functional>

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include "../platforms/PlatformWorld.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderAssets.h"
#include "game/rescue/HangingTurbo.h"
#include "game/rescue/Hook.h"
#include "game/rescue/Hostage.h"
#include "game/rescue/HostageController.h"
#include "game/rescue/Pole.h"
#include "game/rescue/PoleController.h"
#include "game/rescue/Projection.h"
#include "game/rope/RopeWrapper.h"
#include "game/screens/HUDPanel.h"

namespace game::testing {
namespace {

constexpr int kStandLayer = 10;
constexpr float kRigZ = 10.0f;  // the rig hangs at the drag depth (at least 8 in front)

// A band that completes after eight frames of winding.
constexpr const char* kBand = R"({"name": "Band", "scale": [1, 1, 0], "components": [
    {"type": "RopeWrapper", "limit": 1, "speed": 0.125}], "children": [{"name": "Strip"}]})";

// The platform's drag controller as shipped, idle until a grab enables it.
constexpr const char* kDragController = R"({"name": "drag_controller", "components": [
    {"type": "DragController", "enabled": false, "rangeType": "RECTANGLE",
     "moveRange": [100, 100]}]})";
// Finger travel per unit of sideways drag: the controller moves 60 units per screen width (540).
constexpr float kPixelsPerUnit = 540.0f / 60.0f;

class HostageTest : public PlatformWorld {
 protected:
  HostageTest() {
    sky::RegisterPhysicsComponents();
    sky::RegisterRenderComponents();
    LoadTemplates({
        {"drag_controller", kDragController},
        {"TiedHostage", sky::Str(R"({"name": "Tied", "components": [{"type": "Hostage",
            "rope": "Body/Rope", "emojiCry": "Body/Cry", "emojiHappy": "Body/Happy",
            "emojiCool": "Body/Cool"}], "children": [{"name": "Body", "components": [
              {"type": "HostageController"}], "children": [{"name": "Rope"}, {"name": "Cry"},
              {"name": "Happy", "active": false}, {"name": "Cool", "active": false}]}]})")},
        {"HangingHostage", sky::Str(R"({"name": "Hanging", "components": [{"type": "Hostage",
            "rope": "Body/Rope", "emojiCool": "Body/Cool"}], "children": [
            {"name": "Body", "layer": 3, "components": [
              {"type": "RigidBody", "mass": 30, "constraints": 112},
              {"type": "Collider", "size": [0.6, 1.8, 0.5], "touchable": true},
              {"type": "HostageController", "ropeWrapper": "Body/Band", "joint": "Joint",
               "standLayer": )",
                                    1 << kStandLayer, R"(},
              {"type": "Projection", "lineRenderer": "Body/Guide", "safeColor": "#00ff00",
               "layerMask": )",
                                    1 | (1 << kStandLayer), R"(}],
             "children": [{"name": "Rope"}, {"name": "Cool", "active": false},
               {"name": "Guide", "components": [{"type": "LineRenderer",
                 "startColor": "#ff0000", "endColor": "#ff0000"}]}, )",
                                    kBand, R"(]},
            {"name": "Joint", "components": [{"type": "RigidBody", "isKinematic": true},
              {"type": "ConfigurableJoint", "connectedBody": "Body", "xMotion": "Locked",
               "yMotion": "Locked", "zMotion": "Locked", "angularXMotion": "Locked",
               "angularYMotion": "Locked", "angularZMotion": "Locked",
               "autoConfigureConnectedAnchor": false}]}]})")},
    });
    platformParts = MakePlatform("Platform", {0, 0, 0}, PlatformType::Hostage);
    platform = platformParts.platform;
    platform->controllerPrefab = "drag_controller";
    platform->limits = {Marker("MinX", {-50, 0, 0}), Marker("MaxX", {50, 0, 0}),
                        Marker("MinY", {0, 0.5f, 0}), Marker("MaxY", {0, 8, 0})};
    // Touches are picked through an eye in front of the platform, looking at the rig and pole.
    MakeTouchEye({0.0f, 4.0f, -14.0f}, {0.0f, 3.0f, kRigZ});
    player->gameObject().AddComponent<sky::NavMeshAgent>();
    HUDPanel* screen = hud->AddComponent<HUDPanel>();
    screen->slideTip = h.Create("SlideTip", hud);
    screen->releaseTip = h.Create("ReleaseTip", hud);
    hudPanel = screen;
  }

  // A pole whose rope (length 1) hangs from y 5 and whose touchable handle has a band.
  Pole* MakePole(float downTarget) {
    sky::GameObject* fixture = h.Create("Pole", &platform->gameObject());
    sky::GameObject* rope = h.Create("Rope", fixture);
    rope->transform().SetLocalPosition({0.0f, 5.0f, 0.0f});
    sky::GameObject* end = h.Create("End", rope);
    end->transform().SetLocalPosition({0.0f, -1.0f, 0.0f});
    Pole* pole = fixture->AddComponent<Pole>();
    pole->rope = rope;
    pole->hostagePosition = &end->transform();
    pole->hostages = {"TiedHostage"};
    pole->downTarget = downTarget;
    sky::GameObject* handle = h.Create("Handle", fixture);
    handle->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    sky::Collider* grip = handle->AddComponent<sky::Collider>();
    grip->size = {0.7f, 1.6f, 0.7f};
    grip->center = {0.0f, 0.8f, 0.0f};
    grip->touchable = true;
    sky::GameObject* lever = h.Create("Lever", handle);
    handleTip = h.Create("Tip", handle);
    poleHandle = handle->AddComponent<PoleController>();
    poleHandle->mesh = &lever->transform();
    poleHandle->tip = handleTip;
    poleHandle->ropeWrapper = Band(handle);
    return pole;
  }

  RopeWrapper* Band(sky::GameObject* on) {
    sky::GameObject* band = h.Create("Band", on);
    band->transform().SetLocalScale({1.0f, 1.0f, 0.0f});
    h.Create("Strip", band);
    RopeWrapper* wrapper = band->AddComponent<RopeWrapper>();
    wrapper->limit = 1.0f;
    wrapper->speed = 0.125f;
    return wrapper;
  }

  sky::Transform* Marker(const char* name, glm::vec3 local) {
    sky::GameObject* m = h.Create(name, &platform->gameObject());
    m->transform().SetLocalPosition(local);
    return &m->transform();
  }

  float RopeLength(const Pole* pole) const { return pole->rope->transform().localScale().y; }

  // A rig at the drag depth: a stand pad (top at y 0, x 3), a death zone far below, its hook and
  // one hostage hanging at x 0, y 4.
  HangingTurbo* MakeRig() {
    sky::GameObject* rigObject = h.Create("Rig", &platform->gameObject());
    rigObject->transform().SetLocalPosition({0.0f, 0.0f, kRigZ});
    sky::GameObject* stand = h.Create("Stand", rigObject);
    stand->transform().SetLocalPosition({3.0f, 0.0f, 0.0f});
    sky::GameObject* ground = h.Create("Ground", stand);
    ground->layer = kStandLayer;
    ground->tag = "Platform";
    ground->transform().SetLocalPosition({0.0f, -0.5f, 0.0f});
    ground->AddComponent<sky::Collider>()->size = {2.0f, 1.0f, 2.0f};
    sky::GameObject* zone = h.Create("Zone", stand);
    zone->tag = "Stand";
    zone->layer = 2;  // as shipped: the landing guide and touches look through it
    zone->transform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    sky::Collider* volume = zone->AddComponent<sky::Collider>();
    volume->size = {2.2f, 3.0f, 2.2f};
    volume->isTrigger = true;
    sky::GameObject* death = h.Create("DeathZone", rigObject);
    death->tag = "HostageDeath";
    death->transform().SetLocalPosition({0.0f, -8.0f, 0.0f});
    sky::Collider* deathVolume = death->AddComponent<sky::Collider>();
    deathVolume->size = {80.0f, 2.0f, 40.0f};
    deathVolume->isTrigger = true;
    sky::GameObject* spawn = h.Create("Spawn", rigObject);
    spawn->transform().SetLocalPosition({0.0f, 4.0f, 0.0f});
    sky::GameObject* hookObject = h.Create("Hook", rigObject);
    rigHook = hookObject->AddComponent<Hook>();
    rigHook->tip = h.Create("Tip", hookObject);
    HangingTurbo* rig = rigObject->AddComponent<HangingTurbo>();
    rig->hostages = {"HangingHostage"};
    rig->stands = {stand};
    rig->spawnPositions = {&spawn->transform()};
    rig->hook = hookObject;
    rig->turbo = h.Create("Turbo", rigObject);
    rig->turbo->transform().SetLocalPosition({-5.0f, 6.0f, 0.0f});
    return rig;
  }

  bool RunFor(const std::function<bool()>& done, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      h.Step();
      if (done()) return true;
    }
    return false;
  }

  // A finger goes down on the screen where `world` is seen.
  void Press(const glm::vec3& world) {
    finger = ScreenOf(world);
    h.TouchDown(finger);
    h.Step();
  }
  // The finger stays down (and still) for `frames` frames, or until `done`.
  bool Hold(int frames, const std::function<bool()>& done = {}) {
    for (int i = 0; i < frames; ++i) {
      h.TouchMove(finger);
      h.Step();
      if (done && done()) return true;
    }
    return false;
  }
  void Lift() {
    h.TouchUp(finger);
    h.Step();
  }

  // Presses the handle and holds it until the band is complete and the pole lowers.
  void PressHandleUntilLowering(const Pole* pole) {
    Press(poleHandle->transform().position() + glm::vec3(0.0f, 0.8f, 0.0f));
    ASSERT_TRUE(Hold(30, [&] { return pole->down; })) << "the handle never took the rope";
  }

  // The hostage's body under the finger until its band is complete.
  void Grab(HostageController* body) {
    Press(body->transform().position());
    ASSERT_TRUE(Hold(30, [&] { return body->ropeWrapper->wrapped; })) << "never wrapped";
  }

  // Slides the held finger sideways until the dragged hostage root is at `x`, at most 0.1 units
  // of drag a frame, then holds it there a moment.
  void SlideTo(sky::GameObject* root, float x) {
    for (int i = 0; i < 600; ++i) {
      const float left = x - root->transform().position().x;
      if (std::abs(left) < 1e-3f) break;
      finger.x += glm::clamp(left, -0.1f, 0.1f) * kPixelsPerUnit;
      h.TouchMove(finger);
      h.Step();
    }
    Hold(10);
  }

  PlatformParts platformParts;
  Platform* platform = nullptr;
  HUDPanel* hudPanel = nullptr;
  PoleController* poleHandle = nullptr;
  sky::GameObject* handleTip = nullptr;
  Hook* rigHook = nullptr;
  glm::vec2 finger{0.0f};
};

TEST_F(HostageTest, APoleLowersItsHostageOnlyWhileHeldAndUntiesItAtFullLength) {
  Pole* pole = MakePole(3.0f);
  h.Step();
  ASSERT_TRUE(pole->hostage);
  Hostage* tied = pole->hostage.get();
  ASSERT_EQ(platform->hostages.size(), 1u);
  HostageController* body = tied->gameObject().GetComponentInChildren<HostageController>();
  EXPECT_FALSE(body->controllable) << "a tied hostage is never grabbed";
  EXPECT_TRUE(tied->rope->activeSelf());

  // Held for 1 s after the wrap: 1 + 1.5 = 2.5, then let go: back in at 2.5 per second.
  PressHandleUntilLowering(pole);
  Hold(60);
  EXPECT_NEAR(RopeLength(pole), 2.5f, 0.05f);
  EXPECT_TRUE(tied->emojiHappy->activeSelf());
  Lift();
  const float released = RopeLength(pole);
  h.StepSeconds(0.4);
  EXPECT_NEAR(RopeLength(pole), released - 1.0f, 0.05f);
  EXPECT_TRUE(tied->emojiCry->activeSelf());
  h.StepSeconds(1.0);
  EXPECT_FLOAT_EQ(RopeLength(pole), 1.0f) << "never shorter than 1";

  // From 1 to 3 takes 1.33 s of holding; the untie empties the platform's hostage list.
  PressHandleUntilLowering(pole);
  Hold(75);
  EXPECT_FALSE(pole->reachedTarget);
  Hold(9);
  EXPECT_TRUE(pole->reachedTarget);
  EXPECT_TRUE(platform->hostages.empty());
  EXPECT_FALSE(tied->rope->activeSelf());
  EXPECT_TRUE(tied->emojiCool->activeSelf());
  EXPECT_EQ(tied->transform().parent(), nullptr) << "it stands on its own";
  Hold(60);
  EXPECT_LT(RopeLength(pole), 3.0f) << "done: the empty rope draws in, held or not";
  Lift();
}

// The rope end can move faster than a step (a swing of the pole): the tied hostage catches up at
// its own speed, 5 units a second, and stops once within 0.1.
TEST_F(HostageTest, ATiedHostageCatchesUpWithItsRopeEnd) {
  Pole* pole = MakePole(3.0f);
  h.Step();
  Hostage* tied = pole->hostage.get();
  ASSERT_TRUE(tied && tied->target);
  sky::Transform& end = *tied->target.get();
  end.SetPosition(end.position() + glm::vec3(1.5f, 0.0f, 0.0f));
  const auto gap = [&] { return glm::distance(tied->transform().position(), end.position()); };
  h.StepSeconds(0.1);
  EXPECT_NEAR(gap(), 1.0f, 0.06f) << "half a unit in a tenth of a second";
  h.StepSeconds(0.3);
  EXPECT_LT(gap(), 0.1f);
}

TEST_F(HostageTest, WithItsEnemiesDeadThePlatformMovesOnOnlyAtTheUntie) {
  PlatformParts next = MakePlatform("Next", {0, 0, 30});
  Chain(platformParts, next);
  player->currentPlatform = platform;
  Pole* pole = MakePole(2.0f);
  h.Step();
  platform->CheckPersonLeft();  // the last enemy died
  h.StepSeconds(1.0);
  EXPECT_NE(player->currentPlatform.get(), next.platform) << "the hostage still hangs";
  PressHandleUntilLowering(pole);
  ASSERT_TRUE(Hold(90, [&] { return pole->reachedTarget; }));
  Lift();
  h.StepSeconds(0.5);
  EXPECT_EQ(player->currentPlatform.get(), next.platform);
}

TEST_F(HostageTest, TheHandleTiltsThePoleOnlyOnceWrappedAndShowsItsHintWhileTheHostageHangs) {
  Pole* pole = MakePole(3.0f);
  h.Step();
  Press(poleHandle->transform().position() + glm::vec3(0.0f, 0.8f, 0.0f));
  EXPECT_TRUE(player->RopeOut());
  Hold(4);
  EXPECT_FALSE(pole->down) << "not wrapped yet";
  Hold(10);
  EXPECT_TRUE(pole->down);
  EXPECT_NE(poleHandle->mesh->localRotation(), glm::quat(1, 0, 0, 0)) << "tilting";
  Lift();
  EXPECT_FALSE(pole->down);
  EXPECT_FALSE(player->RopeOut());
  EXPECT_FALSE(poleHandle->ropeWrapper->wrapped);
  EXPECT_TRUE(handleTip->activeSelf()) << "the hostage still hangs";
  h.StepSeconds(1.0);
  EXPECT_NEAR(glm::angle(poleHandle->mesh->localRotation()), 0.0f, 0.05f) << "back upright";
  gameManager->gameState = GameState::Pause;
  Press(poleHandle->transform().position() + glm::vec3(0.0f, 0.8f, 0.0f));
  Hold(20);
  EXPECT_FALSE(player->RopeOut()) << "no touches outside play";
  EXPECT_FALSE(pole->down);
  Lift();
}

TEST_F(HostageTest, AHangingHostageDroppedOverItsStandIsSavedAtRestAndFreesTheHookOnce) {
  HangingTurbo* rig = MakeRig();
  h.Step(2);
  ASSERT_TRUE(rig->spawnedHostage());
  HostageController* body = rig->spawnedHostage()->GetComponentInChildren<HostageController>();
  Hostage* hostage = rig->spawnedHostage()->GetComponent<Hostage>();
  ASSERT_TRUE(body && hostage);
  EXPECT_FALSE(hostage->rope->activeSelf()) << "no binding rope under a turbo";
  EXPECT_EQ(rig->turbo->transform().parent(), &hostage->transform()) << "the turbo hangs along";
  EXPECT_FALSE(rigHook->controllable);

  // Let go before the band is complete: it keeps hanging and can be grabbed again.
  Press(body->transform().position());
  Hold(2);
  ASSERT_FALSE(body->ropeWrapper->wrapped);
  Lift();
  h.StepSeconds(1.0);
  EXPECT_TRUE(body->controllable);
  EXPECT_NEAR(body->transform().position().y, 4.0f, 0.1f);

  // Slid over the stand by the finger, wrapped, let go.
  Grab(body);
  SlideTo(&hostage->gameObject(), 3.0f);
  Lift();
  EXPECT_FALSE(body->controllable);
  EXPECT_EQ(rig->turbo->transform().parent(), nullptr) << "the turbo stays in the air";
  ASSERT_TRUE(RunFor([&] { return rigHook->controllable; }, 6.0)) << "never saved";
  EXPECT_NEAR(body->transform().position().x, 3.0f, 0.3f);
  EXPECT_TRUE(hostage->emojiCool->activeSelf());
  EXPECT_EQ(rig->hostageSavedCount, 1);
  EXPECT_EQ(gameManager->gameState, GameState::Play);

  rigHook->ChangeControllable(false);
  rig->HostageSaved();
  EXPECT_FALSE(rigHook->controllable) << "only the first save frees the hook";
}

TEST_F(HostageTest, AHostageThatSlidesOffItsStandBeforeItRestsIsNotSaved) {
  HangingTurbo* rig = MakeRig();
  h.Step(2);
  HostageController* body = rig->spawnedHostage()->GetComponentInChildren<HostageController>();
  Grab(body);
  SlideTo(rig->spawnedHostage(), 3.0f);
  Lift();
  ASSERT_TRUE(RunFor([&] { return body->IsGrounded(); }, 3.0)) << "never landed";
  body->rigidbody->SetVelocity({9.0f, 0.0f, 0.0f});  // still sliding: over the edge
  ASSERT_TRUE(RunFor([&] { return gameManager->gameState == GameState::GameOver; }, 4.0));
  EXPECT_EQ(rig->hostageSavedCount, 0);
  EXPECT_FALSE(rigHook->controllable);
}

TEST_F(HostageTest, AHangingHostageDroppedOverTheVoidLosesTheLevel) {
  HangingTurbo* rig = MakeRig();
  h.Step(2);
  HostageController* body = rig->spawnedHostage()->GetComponentInChildren<HostageController>();
  Grab(body);
  Lift();
  ASSERT_TRUE(RunFor([&] { return gameManager->gameState == GameState::GameOver; }, 4.0));
  EXPECT_FALSE(rigHook->controllable);
  h.StepSeconds(1.1);
  EXPECT_TRUE(gameOver->activeSelf()) << "the game-over screen a second later";
}

TEST_F(HostageTest, TheLandingGuideReadsWhatLiesBelow) {
  HangingTurbo* rig = MakeRig();
  sky::GameObject* rock = h.Create("Rock");
  rock->transform().SetPosition({-6.0f, -0.5f, kRigZ});
  rock->AddComponent<sky::Collider>()->size = {2.0f, 1.0f, 2.0f};
  h.Step(2);
  HostageController* body = rig->spawnedHostage()->GetComponentInChildren<HostageController>();
  Projection* guide = body->projection.get();
  ASSERT_TRUE(guide && guide->lineRenderer);
  EXPECT_FALSE(guide->lineRenderer->enabled()) << "off until grabbed";
  Grab(body);
  EXPECT_TRUE(guide->lineRenderer->enabled());
  struct Case {
    float x;
    bool hit;    // something lies below
    bool safe;   // a collider tagged "Platform"
    float endY;  // the top of what was hit
  };
  // The stand, the rock, the death zone (a trigger, reached too), and the open sky.
  const Case cases[] = {{3.0f, true, true, 0.0f},
                        {-6.0f, true, false, 0.0f},
                        {-15.0f, true, false, -7.0f},
                        {-45.0f, false, false, 0.0f}};
  const glm::vec4 safe(0, 1, 0, 1), warning(1, 0, 0, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Line and hints of the case before stay when nothing lies below.
    const bool slideBefore = hudPanel->slideTip->activeSelf();
    const glm::vec3 endBefore = guide->lineRenderer->GetPosition(1);
    SlideTo(rig->spawnedHostage(), c.x);
    EXPECT_EQ(guide->lineRenderer->startColor, c.safe ? safe : warning);
    if (!c.hit) {
      // Still where the death zone's rim was last seen below the hostage on the way out.
      EXPECT_EQ(hudPanel->slideTip->activeSelf(), slideBefore);
      EXPECT_NEAR(guide->lineRenderer->GetPosition(1).y, endBefore.y, 0.05f);
      EXPECT_GT(guide->lineRenderer->GetPosition(1).x, -40.5f) << "not under the hostage";
      continue;
    }
    EXPECT_EQ(hudPanel->releaseTip->activeSelf(), c.safe);
    EXPECT_EQ(hudPanel->slideTip->activeSelf(), !c.safe);
    EXPECT_NEAR(guide->lineRenderer->GetPosition(1).y, c.endY, 0.05f) << "down to what it hit";
    EXPECT_NEAR(guide->lineRenderer->GetPosition(1).x, c.x, 0.05f);
  }
  Lift();
  EXPECT_FALSE(guide->lineRenderer->enabled());
  EXPECT_FALSE(hudPanel->slideTip->activeSelf());
  EXPECT_FALSE(hudPanel->releaseTip->activeSelf());
}

}  // namespace
}  // namespace game::testing
