// The cat rescue: grabbed, the cat goes limp on the joint and the drag; let go, it comes back to
// life 0.1 s later; got up, it can no longer be grabbed, sets off 1.5 s after its first Move
// moment (later ones change nothing) and walks to the girl at 2 units per second; she pays 10
// coins to the level 0.85 s after the arrival, once, and the platform clears a second after it.
// A cat with no girl lets the platform clear.

#include <glm/geometric.hpp>

#include "../GrabTouch.h"
#include "EncounterWorld.h"
#include "engine/core/Log.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/puppet/Puppet.h"
#include "game/puzzles/CatController.h"
#include "game/puzzles/CatMuscle.h"
#include "game/puzzles/GirlController.h"

namespace game::testing {
namespace {

class CatTest : public EncounterWorld {
 protected:
  CatTest() {
    LoadTemplates({{"drag_handle", kHandleTemplate},
                   {"drag_controller", kControllerTemplate},
                   {"plus_text", R"({"name": "PlusText", "children": [{"name": "Label"}]})"}});
  }

  // The cat at local (3, 0, 8) with a stock puppet, and (unless told not to) the girl at
  // (-2, 0, 8).
  CatController* MakeCat(bool withGirl = true) {
    sky::GameObject* root = h.Create("Cat", platformObject);
    root->transform().SetLocalPosition({3.0f, 0.0f, 8.0f});
    sky::GameObject* pose = h.Create("Pose", root);
    sky::GameObject* puppetObject = h.Create("Puppet", root);
    puppet = puppetObject->AddComponent<sky::Puppet>();
    puppet->target = &pose->transform();
    sky::GameObject* joint = h.Create("Joint", root);
    joint->AddComponent<sky::RigidBody>()->isKinematic = true;
    joint->AddComponent<sky::ConfigurableJoint>()->autoConfigureConnectedAnchor = false;
    CatController* cat = root->AddComponent<CatController>();
    cat->mesh = pose;
    cat->puppet = puppet;
    cat->joint = joint->GetComponent<sky::ConfigurableJoint>();
    if (withGirl) {
      sky::GameObject* g = h.Create("Girl", platformObject);
      g->transform().SetLocalPosition({-2.0f, 0.0f, 8.0f});
      girl = g->AddComponent<GirlController>();
      girl->helpUI = h.Create("Help", g);
      girl->emojiCry = h.Create("Cry", g);
      girl->emojiHappy = h.Create("Happy", g);
      girl->coinParticle = h.Create("Coins", g);
      girl->coinParticle->SetActive(false);
      girl->plusText = "plus_text";
      cat->girlController = girl;
    }
    return cat;
  }

  // Cat and girl started, the player arrived, a muscle on the cat's spine.
  CatController* Ready() {
    CatController* cat = MakeCat();
    Settle();
    sky::GameObject* spine = puppet->spine();
    EXPECT_NE(spine, nullptr);
    muscle = spine->AddComponent<CatMuscle>();
    cat->muscle = &spine->transform();
    h.Step();
    platform->EnableControls();
    return cat;
  }

  // The floating reward text, if one is up.
  sky::GameObject* PlusText() { return h.scene().Find("PlusText"); }

  sky::Puppet* puppet = nullptr;
  GirlController* girl = nullptr;
  CatMuscle* muscle = nullptr;
};

TEST_F(CatTest, AGrabbedCatGoesLimpOnTheDragAndComesBackToLifeAfterTheRelease) {
  CatController* cat = Ready();
  EXPECT_TRUE(girl->helpUI->activeSelf());
  EXPECT_FALSE(girl->emojiHappy->activeSelf());
  for (int round = 0; round < 2; ++round) {  // grabbed again before it got up: works again
    SendTouchDown(*muscle);
    EXPECT_EQ(puppet->state, sky::PuppetState::Dead);
    EXPECT_EQ(puppet->transform().parent(), nullptr);
    EXPECT_EQ(cat->joint->connectedBody.get(), muscle->gameObject().GetComponent<sky::RigidBody>());
    ASSERT_TRUE(platform->dragController);
    EXPECT_EQ(platform->dragController->indicatorChild.get(), &cat->gameObject());
    EXPECT_TRUE(player->RopeOut());
    h.Step();
    SendTouchUp(*muscle);
    EXPECT_FALSE(cat->joint->connectedBody);
    EXPECT_FALSE(platform->dragController->enabled());
    h.StepSeconds(0.05);
    EXPECT_EQ(puppet->state, sky::PuppetState::Dead);
    h.StepSeconds(0.1);
    EXPECT_EQ(puppet->state, sky::PuppetState::Alive);
  }
  // Up again: no more grabs.
  cat->StandUp();
  EXPECT_FALSE(cat->Controllable);
  EXPECT_EQ(puppet->transform().parent(), &cat->transform());
  SendTouchDown(*muscle);
  EXPECT_EQ(puppet->state, sky::PuppetState::Alive);
}

TEST_F(CatTest, TheCatWalksToTheGirlOnceAndSheCheersAndPaysTenCoinsOnce) {
  CatController* cat = Ready();
  // Got up 5 units from the girl.
  cat->transform().SetLocalPosition({3.0f, 0.0f, 8.0f});
  cat->Move();  // not up yet: ignored
  EXPECT_FALSE(cat->stopMovement);
  cat->StandUp();
  cat->Move();
  cat->Move();  // a second moment does not restart the wait
  h.StepSeconds(1.45);
  EXPECT_FALSE(cat->moveToTarget);
  EXPECT_NEAR(cat->transform().localPosition().x, 3.0f, 1e-4f);
  h.StepSeconds(0.1);
  EXPECT_TRUE(cat->moveToTarget);
  const int coinsBefore = coins->levelCoin;
  // (5 - 1) units at 2 per second: arrival after about 2 s of walking.
  h.StepSeconds(1.9);
  EXPECT_TRUE(cat->moveToTarget);
  h.StepSeconds(0.2);
  EXPECT_FALSE(cat->moveToTarget);
  EXPECT_LT(glm::distance(cat->transform().position(), girl->transform().position()), 1.0f);
  EXPECT_TRUE(girl->emojiHappy->activeSelf());
  EXPECT_FALSE(girl->helpUI->activeSelf());
  EXPECT_EQ(coins->levelCoin, coinsBefore);  // paid a moment later, not at once
  h.StepSeconds(0.9);
  EXPECT_EQ(coins->levelCoin, coinsBefore + 10);
  EXPECT_NE(PlusText(), nullptr);
  cat->Move();
  h.StepSeconds(2.0);
  // The level's own 25 on completion; the girl paid once.
  EXPECT_EQ(gameManager->gameState, GameState::Completed);
  EXPECT_EQ(coins->levelCoin, coinsBefore + 10 + 25);
}

TEST_F(CatTest, ACatThatFallsOffTheIslandIsGivenUpAndThePlatformClears) {
  sky::LogCapture log;
  CatController* cat = Ready();
  cat->transform().SetPosition({3.0f, -10.0f, 8.0f});  // the body follows its pose down
  h.StepSeconds(0.5);
  EXPECT_EQ(log.Count(sky::LogLevel::Warning, "the cat fell off the island"), 1);
  EXPECT_FALSE(cat->Controllable);
  EXPECT_EQ(gameManager->gameState, GameState::Completed);
  EXPECT_EQ(coins->levelCoin, 25);  // the level's own reward; the girl kept hers
}

TEST_F(CatTest, ACatWithoutAGirlIsNamedAndThePlatformClearsWhenThePlayerArrives) {
  sky::LogCapture log;
  MakeCat(false);
  Settle();
  EXPECT_EQ(log.Count(sky::LogLevel::Error,
                      "CatController 'Cat' on platform 'Platform': no girlController"),
            1);
  platform->EnableControls();
  h.StepSeconds(0.5);
  EXPECT_EQ(gameManager->gameState, GameState::Completed);
}

}  // namespace
}  // namespace game::testing
