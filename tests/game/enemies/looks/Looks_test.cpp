// Armour coming off in flight, the face following the enemy's fate, the dead look, outfits by
// environment, the get-up and attack relay, and dropping a held weapon.

#include <algorithm>

#include <gtest/gtest.h>

#include "LooksWorld.h"
#include "engine/puppet/PropSlot.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/Armors.h"
#include "game/enemies/DeathManager.h"
#include "game/enemies/EnemySkin.h"
#include "game/enemies/EventHandler.h"
#include "game/enemies/FaceManager.h"
#include "game/enemies/PropManager.h"
#include "game/enemies/Weapon.h"

namespace game::testing {
namespace {

// Loose roots named `name` (the worn pieces are children and never count).
int LooseCount(sky::Scene& scene, const std::string& name) {
  const auto roots = scene.roots();
  return static_cast<int>(std::count_if(roots.begin(), roots.end(),
                                        [&](const sky::GameObject* o) { return o->name == name; }));
}

// Borrowed pointers to one enemy's parts. The two lists stay empty unless a test's build callback
// fills them with the armour or accessories it wants to check later.
struct Looks {
  sky::GameObject* root = nullptr;
  RagdollController* ctrl = nullptr;
  RagdollMovement* movement = nullptr;
  sky::GameObject* spine = nullptr;
  sky::MeshRenderer* face = nullptr;
  sky::MeshRenderer* body = nullptr;
  sky::MeshRenderer* head = nullptr;
  std::vector<sky::GameObject*> pieces;
  std::vector<sky::GameObject*> accessories;
};

class LooksTest : public LooksWorld {
 protected:
  // A ragdoll enemy's root with what its template puts there; `build` adds more before it wakes.
  template <class Build>
  Looks MakeEnemy(EnemyType type, Build build) {
    Looks l;
    l.root = h.Create("Enemy", platformObject);
    // The root sleeps until build has run, so components added by a test wake together with the
    // common ones and find their fields set.
    l.root->SetActive(false);
    l.ctrl = l.root->AddComponent<RagdollController>();
    l.ctrl->enemyType = type;
    l.ctrl->health = 5;
    l.spine = h.Create("Spine", l.root);
    // The height of 1.3 sets the spine clearly off the root, so a loose piece spawned at the root
    // instead would fail the position check.
    l.spine->transform().SetLocalPosition({0, 1.3f, 0});
    l.ctrl->spine = l.spine;
    l.face = h.Create("Face", l.root)->AddComponent<sky::MeshRenderer>();
    l.body = h.Create("BodyMesh", l.root)->AddComponent<sky::MeshRenderer>();
    l.body->material = sky::AssetRef<sky::Material>("Skin/Blue");
    l.head = h.Create("HeadMesh", l.root)->AddComponent<sky::MeshRenderer>();
    l.movement = l.root->AddComponent<RagdollMovement>();
    // Runs after the common parts exist, so the callback can wire its components to the
    // controller, movement, face and body in l, and before the activation below.
    build(l);
    l.root->SetActive(true);
    return l;
  }
  Looks MakeEnemy(EnemyType type = EnemyType::Normal) {
    // A build that adds nothing, for tests content with the common parts.
    return MakeEnemy(type, [](Looks&) {});
  }
};

// A body hit takes at most 7 pieces and a head shot at most 14, so removed is the smaller of worn
// and that limit, and armoredAfter is true only when worn exceeds it. Twenty worn and a head shot
// give 14 removed, 6 left and still armoured.
struct ArmourCase {
  const char* name;
  int worn;
  bool headShot;
  int removed;
  bool armoredAfter;
};

class ArmourTest : public LooksTest, public ::testing::WithParamInterface<ArmourCase> {};

TEST_P(ArmourTest, OneFlightKnocksOffUpToSevenOrFourteenForAHeadShot) {
  const ArmourCase c = GetParam();
  // Assigned inside the build callback, since the component has to be added while the enemy is
  // still inactive.
  Armors* armors = nullptr;
  Looks l = MakeEnemy(EnemyType::Armored, [&](Looks& e) {
    armors = e.root->AddComponent<Armors>();
    armors->spawnPieces = {sky::AssetRef<sky::Prefab>("Helmet"),
                           sky::AssetRef<sky::Prefab>("LoosePlate")};
    for (int i = 0; i < c.worn; ++i) {
      // Alternates the two names, so ten pieces are five helmets and five plates, and both have a
      // loose template. As children of the spine they are not scene roots and stay out of
      // LooseCount.
      sky::GameObject* piece = h.Create(i % 2 ? "Plate" : "Helmet", e.spine);
      e.pieces.push_back(piece);
      armors->armors.emplace_back(piece);
    }
  });
  h.Step();
  // The test sets the spine only on the controller, so Armors has to have found it by itself
  // within the first step.
  ASSERT_EQ(armors->spine.get(), &l.spine->transform());

  armors->TakeOffArmors(c.headShot);
  const int shown = static_cast<int>(std::count_if(
      l.pieces.begin(), l.pieces.end(), [](const sky::GameObject* p) { return p->activeSelf(); }));
  // Pieces taken off are hidden, not destroyed, which is why they can still be counted through
  // l.pieces. Ten worn and a body hit leave 3 shown.
  EXPECT_EQ(shown, c.worn - c.removed);
  EXPECT_EQ(armors->Armored(), c.armoredAfter);
  const int loose = LooseCount(h.scene(), "Helmet") + LooseCount(h.scene(), "Plate");
  EXPECT_EQ(loose, c.removed) << "one loose piece per piece taken off";
  // Checked before any further step, while gravity has not yet moved the loose pieces from the
  // spine where they appear.
  for (const sky::GameObject* o : h.scene().roots()) {
    if (o->name != "Helmet" && o->name != "Plate") continue;
    EXPECT_LT(glm::distance(o->transform().position(), l.spine->transform().position()), 1e-4f);
  }
  // The loose pieces clear themselves away, and by 2.1 s none may be left lying in the scene.
  h.StepSeconds(2.1);
  EXPECT_EQ(LooseCount(h.scene(), "Helmet") + LooseCount(h.scene(), "Plate"), 0);

  armors->TakeOffArmors(false);  // once gone, armour never comes back
  // This body hit takes up to 7 more, so armour would last only if more than 7 had remained.
  // Twenty with a head shot leaves 6, and these go now, so the result is false in all the cases
  // listed.
  EXPECT_EQ(armors->Armored(), c.worn - c.removed > 7);
}

INSTANTIATE_TEST_SUITE_P(Pieces, ArmourTest,
                         ::testing::Values(ArmourCase{"TenByBody", 10, false, 7, true},
                                           ArmourCase{"TenByHead", 10, true, 10, false},
                                           ArmourCase{"SevenByBody", 7, false, 7, false},
                                           ArmourCase{"TwentyByHead", 20, true, 14, true},
                                           ArmourCase{"NoneWorn", 0, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LooksTest, APieceWithoutALooseTemplateStillComesOff) {
  Armors* armors = nullptr;
  sky::GameObject* boot = nullptr;
  MakeEnemy(EnemyType::Armored, [&](Looks& e) {
    armors = e.root->AddComponent<Armors>();
    boot = h.Create("Boot", e.spine);
    // spawnPieces stays empty here, so there is nothing to spawn for the boot. It must be hidden
    // and no longer count as armour all the same.
    armors->armors.emplace_back(boot);
  });
  h.Step();
  armors->TakeOffArmors(false);
  EXPECT_FALSE(boot->activeSelf());
  EXPECT_FALSE(armors->Armored());
}

TEST_F(LooksTest, FaceFollowsTheFateAndDeathBringsTheDeadLook) {
  sky::GameObject* leftEye = nullptr;
  sky::GameObject* rightEye = nullptr;
  Looks l = MakeEnemy(EnemyType::Normal, [&](Looks& e) {
    auto* faces = e.root->AddComponent<FaceManager>();
    faces->face = e.face;
    leftEye = h.Create("LeftEye", e.root);
    rightEye = h.Create("RightEye", e.root);
    // The eye objects start hidden, so finding them active after the grab shows that FaceManager
    // switched them on.
    leftEye->SetActive(false);
    rightEye->SetActive(false);
    faces->leftEye = leftEye;
    faces->rightEye = rightEye;
    auto* death = e.root->AddComponent<DeathManager>();
    // Two materials for the body, while the head is expected to take only the first of them.
    death->bodyMaterials = {"Skin/Dead", "Skin/DeadTrim"};
    death->body = e.body;
    death->head = e.head;
  });
  h.Step();
  EXPECT_EQ(l.face->material.name, "Face/Angry") << "angry from the start";

  l.ctrl->TouchedMuscle();
  EXPECT_EQ(l.face->material.name, "Face/Scared") << "grabbed";
  EXPECT_TRUE(leftEye->activeSelf());
  EXPECT_TRUE(rightEye->activeSelf());
  // Standing up undoes the scared face, so the grab leaves no lasting mark on an enemy that
  // survives it.
  l.ctrl->StandUp();
  EXPECT_EQ(l.face->material.name, "Face/Angry") << "up again";

  // Calls the death directly instead of wearing health down by hits, so only the reaction to dying
  // is tested. Face, body and head must have changed by the time the call returns.
  l.ctrl->Dead();
  EXPECT_EQ(l.face->material.name, "Face/Dead");
  EXPECT_EQ(l.body->material.name, "Skin/Dead");
  EXPECT_EQ(l.head->material.name, "Skin/Dead") << "the head takes the body's first material";
}

TEST_F(LooksTest, OutfitFollowsTheEnvironmentAndTheAccessoryGoesWithDeath) {
  // Must be set before the enemy is built, because the outfit is chosen as the enemy wakes. The
  // first checks below run without a single step.
  environments->environmentIndex = 1;
  EnemySkin* skin = nullptr;
  Looks l = MakeEnemy(EnemyType::Normal, [&](Looks& e) {
    skin = e.root->AddComponent<EnemySkin>();
    skin->mesh = e.body;
    for (int i = 0; i < 2; ++i) {
      sky::GameObject* hat = h.Create("Hat", e.spine);
      // Both hats start hidden, so the one that shows was put on by the skin. Of indices 0 and 1
      // only the second matches the environment.
      hat->SetActive(false);
      e.accessories.push_back(hat);
      EnemySkin::SkinData data;
      data.index = i;
      data.hasAccessory = true;
      data.accessory = hat;
      data.materials = {i ? "Skin/Desert" : "Skin/City"};
      skin->skins.push_back(data);
    }
  });
  EXPECT_EQ(skin->skinIndex, 1);
  EXPECT_EQ(l.body->material.name, "Skin/Desert");
  EXPECT_FALSE(l.accessories[0]->activeSelf());
  EXPECT_TRUE(l.accessories[1]->activeSelf());
  h.Step();
  // Death takes off the accessory that the outfit had put on, so no hat stays on the dead body.
  l.ctrl->Dead();
  EXPECT_FALSE(l.accessories[1]->activeSelf());
}

TEST_F(LooksTest, WithoutOutfitsTheTemplateMaterialsStay) {
  // The skin list is left empty, so no index can be valid. Neither waking nor dying may touch the
  // material, which keeps the Skin/Blue that MakeEnemy gave it.
  environments->environmentIndex = 3;
  Looks l = MakeEnemy(EnemyType::Normal,
                      [](Looks& e) { e.root->AddComponent<EnemySkin>()->mesh = e.body; });
  h.Step();
  l.ctrl->Dead();
  EXPECT_EQ(l.body->material.name, "Skin/Blue");
}

TEST_F(LooksTest, AnEnvironmentWithoutAnOutfitWearsTheFirst) {
  // Index 4 lies past the two outfits below, so the choice falls back to entry 0 instead of
  // reading beyond the list.
  environments->environmentIndex = 4;
  Looks l = MakeEnemy(EnemyType::Normal, [](Looks& e) {
    auto* skin = e.root->AddComponent<EnemySkin>();
    skin->mesh = e.body;
    skin->skins.resize(2);
    skin->skins[0].materials = {"Skin/City"};
    skin->skins[1].materials = {"Skin/Desert"};
  });
  EXPECT_EQ(l.body->material.name, "Skin/City");
}

// One message sent to the pose object and what should follow: standsUp means the controller no
// longer counts as dragged, attacks means the movement starts to fight.
struct RelayCase {
  const char* name;
  const char* message;
  EnemyType type;
  bool standsUp;
  bool attacks;
  bool platformEnabled = true;  // the player has arrived: the platform let its enemies fight
};

class RelayTest : public LooksTest, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(RelayTest, MomentsReachTheController) {
  const RelayCase c = GetParam();
  sky::GameObject* pose = nullptr;
  Looks l = MakeEnemy(c.type, [&](Looks& e) {
    pose = h.Create("Pose", e.root);
    auto* relay = pose->AddComponent<EventHandler>();
    // The relay sits on a child, apart from the components it serves, so it is given both the
    // controller and the movement explicitly.
    relay->ragdollController = e.ctrl;
    relay->ragdollMovement = e.movement;
  });
  h.Step();
  if (c.platformEnabled) l.ctrl->EnableControl();
  l.ctrl->GoLimp();  // knocked down: the pending attack start is called off
  // Puts the controller into a phase that counts as dragging, so leaving it afterwards can only
  // come from the message.
  l.ctrl->SetPhase(RagdollPhase::Grabbed);
  // SendMessage must report a receiver. Otherwise a mistyped name would pass the rows that expect
  // nothing to happen.
  ASSERT_TRUE(pose->SendMessage(c.message));
  EXPECT_EQ(!l.ctrl->IsDragging(), c.standsUp);
  // The attack does not have to begin within the message itself, so it gets two frames to show.
  h.Step(2);
  // Either flag counts as fighting, which lets one table serve the normal and the gun enemy.
  EXPECT_EQ(l.movement->attack || l.movement->look, c.attacks);
}

// The StandUp messages only raise the enemy and Attack only starts the fight, leaving the phase as
// it was. The OnGetUp messages do both, except that a tip enemy, or one whose platform has not
// enabled it, gets up without attacking.
INSTANTIATE_TEST_SUITE_P(
    Messages, RelayTest,
    ::testing::Values(RelayCase{"Supine", "StandUpSupine", EnemyType::Normal, true, false},
                      RelayCase{"Prone", "StandUpProne", EnemyType::Normal, true, false},
                      RelayCase{"Attack", "Attack", EnemyType::Normal, false, true},
                      RelayCase{"PuppetUpBack", "OnGetUpBack", EnemyType::Normal, true, true},
                      RelayCase{"PuppetUpFront", "OnGetUpFront", EnemyType::Gun, true, true},
                      RelayCase{"TipUp", "OnGetUpBack", EnemyType::Tip, true, false},
                      RelayCase{"UpBeforeThePlayerArrived", "OnGetUpFront", EnemyType::Normal, true,
                                false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LooksTest, TheFirstGrabOrHitDropsTheWeaponOnceAndItGoesThreeSecondsLater) {
  // Set before the weapon wakes, as it decides which of the two variants is shown, here the
  // second.
  environments->environmentIndex = 1;
  sky::PropSlot* slot = nullptr;
  sky::GameObject* gun = nullptr;
  sky::Transform* model = nullptr;
  std::vector<sky::GameObject*> variants;
  Looks l = MakeEnemy(EnemyType::Normal, [&](Looks& e) {
    e.ctrl->hasWeapon = true;
    slot = h.Create("Hand", e.spine)->AddComponent<sky::PropSlot>();
    gun = h.Create("Gun");
    // Gun and model get scales other than 1, so the return of both to full size after the drop can
    // be seen.
    gun->transform().SetLocalScale(glm::vec3(0.7f));
    auto* weapon = gun->AddComponent<Weapon>();
    model = &h.Create("Model", gun)->transform();
    model->SetLocalScale(glm::vec3(0.5f));
    weapon->meshRoot = model;
    for (int i = 0; i < 2; ++i) {
      variants.push_back(h.Create("Variant", &model->gameObject()));
      variants.back()->SetActive(false);
      weapon->meshes.emplace_back(variants.back());
    }
    slot->prop = gun;
    auto* props = e.root->AddComponent<PropManager>();
    props->propSlot = slot;
    props->weapon = gun;
  });
  h.Step();
  // The test only names the gun as the slot's prop. Within the first step the slot has to have
  // taken hold of it, or there would be nothing to drop.
  ASSERT_EQ(slot->currentProp(), gun);
  EXPECT_FALSE(variants[0]->activeSelf());
  EXPECT_TRUE(variants[1]->activeSelf()) << "the current environment's model";

  l.ctrl->TakeHitByCollider(false);
  EXPECT_EQ(slot->currentProp(), nullptr);
  EXPECT_EQ(gun->transform().parent(), nullptr);
  // The test gives the gun no rigid body of its own, so the game code has to provide one, and it
  // must be non-kinematic after the drop for gravity to act on it.
  EXPECT_FALSE(gun->GetComponent<sky::RigidBody>()->isKinematic) << "falls freely";
  // The scales need not be back at 1 at once, but they must be after 0.12 s.
  h.StepSeconds(0.12);
  EXPECT_NEAR(gun->transform().localScale().x, 1.0f, 1e-5f);
  EXPECT_NEAR(model->localScale().x, 1.0f, 1e-5f);

  sky::GameObject* spare = h.Create("Spare");
  // With something new in the hand, a repeated drop would show as an emptied slot. The grab must
  // leave the spare where it is, since the one drop is used up.
  slot->SetProp(spare);
  l.ctrl->TouchedMuscle();  // a second drop does nothing
  EXPECT_EQ(slot->currentProp(), spare);

  const sky::Ref<sky::GameObject> dropped(gun);
  // Together with the 0.12 s above this makes 3.07 s since the drop, just past the three seconds
  // the gun may lie there. The Ref then reads null because the object is destroyed.
  h.StepSeconds(2.95);
  EXPECT_FALSE(dropped) << "gone 3 s after the drop";
}

}  // namespace
}  // namespace game::testing
