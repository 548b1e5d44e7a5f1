// The HUD's hint line and the loss and rescue messages, as the shipped game shows them: what each
// platform says once the player stands on it, the wrong key, a failed rescue and the game-over
// screen's cause.

#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "../GrabTouch.h"
#include "ShippedGame.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIText.h"
#include "game/boss/BossItem.h"
#include "game/core/GameContext.h"
#include "game/duel/GrapplingGun.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/publisher/Localization.h"
#include "game/puzzles/CatController.h"
#include "game/puzzles/DoorKey.h"
#include "game/rescue/HostageController.h"
#include "game/screens/GameOverPanel.h"
#include "game/widgets/HintBoard.h"

namespace game::testing {
namespace {

class HintsTest : public ShippedGame {
 protected:
  // The level `name` from the home screen to the HUD: the player is on its way in.
  void Play(const std::string& name) {
    levelTemplate = name;
    Start({kNoOfflineNotice});
    Seconds(1.0);
    Tap(Part(Panels::HomePanel, "PlayButton"));
    Seconds(1.1);
    ASSERT_TRUE(Shown(Panels::HUDPanel));
  }

  Platform* OfType(PlatformType type) {
    for (Platform* p : scene_->FindObjectsOfType<Platform>()) {
      if (p->platformType == type) return p;
    }
    return nullptr;
  }

  // The player is put down at `platform`'s mark and sent there, as if it had walked over.
  void Reach(Platform* platform) {
    ASSERT_TRUE(platform);
    Player* player = GameContext::Of(*scene_).player();
    ASSERT_TRUE(player && player->agent && platform->playerTarget);
    player->agent->Warp(platform->playerTarget->position());
    platform->SetPlayerData();
    Seconds(0.5);
  }

  HintBoard& Board() { return *Screen(Panels::HUDPanel)->GetComponent<HintBoard>(); }
  // The hint line's text, or "" while it is hidden.
  std::string Line() {
    sky::GameObject* line = Part(Panels::HUDPanel, "Tip");
    if (!line || !line->activeInHierarchy()) return "";
    return line->GetComponent<sky::UIText>()->text;
  }
  std::string CauseLine() {
    sky::GameObject* line = Part(Panels::GameOverPanel, "Cause");
    if (!line || !line->activeInHierarchy()) return "";
    return line->GetComponent<sky::UIText>()->text;
  }
  // Runs frames until `done` or `seconds` have passed; false on the timeout.
  template <class Done>
  bool Until(double seconds, Done done) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
      if (done()) return true;
      Frames();
    }
    return done();
  }
};

// Each kind of platform says its own thing, and only once the player stands on it.
TEST_F(HintsTest, EachPlatformTypeShowsItsOwnHintOnceThePlayerStandsOnIt) {
  const struct Case {
    const char* level;
    PlatformType type;
    const char* hint;
  } cases[] = {
      {"level_02", PlatformType::Finish, "TOUCH AN ENEMY!"},
      {"level_cat_ledge", PlatformType::Cat, "ROPE THE CAT,\nCARRY IT TO THE GIRL!"},
      {"level_09", PlatformType::Hook, "ROPE THE HOOK TO SWING!"},
      {"level_11", PlatformType::HostageHanging, "ROPE THE HOSTAGE,\nSLIDE IT OVER THE STAND!"},
      {"level_10", PlatformType::Hostage, "ROPE THE LEVER\nAND HOLD ON!"},
      {"level_tower_square", PlatformType::Pisa, "ROPE THE TOWER,\nLET GO TO TOPPLE IT!"},
      {"bonus_level_01", PlatformType::Bonus, "ROPE THE GIFTS!"},
      {"level_door_gate", PlatformType::Door, "ROPE THE KEY THAT FITS!"},
      {"boss_level_01", PlatformType::Boss, "ROPE A CRATE,\nTHROW IT AT THE BOSS!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Play(c.level);
    EXPECT_EQ(Line(), "") << "said while walking in";
    Reach(OfType(c.type));
    EXPECT_EQ(Line(), c.hint);
  }
}

// Done is done: the first touch takes the enemy hint away for the level, a platform cleared
// takes its own, and a later platform of enemies says nothing more.
TEST_F(HintsTest, TheHintGoesWhenThePlayerHasDoneItOrThePlatformIsCleared) {
  Play("level_tower_square");
  Platform* tower = OfType(PlatformType::Pisa);
  Reach(tower);
  ASSERT_EQ(Board().Standing(), Hint::RopeTower);
  tower->DisableControls();
  EXPECT_EQ(Line(), "");

  Play("level_02");
  ASSERT_TRUE(Until(8.0, [&] { return Board().Standing() == Hint::TouchEnemy; }));
  sky::Input::InjectTouch(sky::TouchPhase::Down, {10, 950});
  Frames();
  EXPECT_EQ(Line(), "");
  sky::Input::InjectTouch(sky::TouchPhase::Up, {10, 950});
  Frames();
  Player* player = GameContext::Of(*scene_).player();
  Platform* later = nullptr;
  for (Platform* p : scene_->FindObjectsOfType<Platform>()) {
    if (p != player->currentPlatform.get() && !p->enemies.empty()) later = p;
  }
  Reach(later);
  ASSERT_TRUE(GameContext::Of(*scene_).InPlay());  // not quiet because the level was lost meanwhile
  EXPECT_EQ(Line(), "");
}

// A key that does not fit says so (the view jolts, WRONG KEY! for a while) and the door's own
// hint comes back; the one that fits ends the hint.
TEST_F(HintsTest, AWrongKeySaysSoAndTheKeyThatFitsEndsTheHint) {
  Play("level_door_gate");
  Reach(OfType(PlatformType::Door));
  ASSERT_EQ(Line(), "ROPE THE KEY THAT FITS!");
  auto release = [&](DoorKeyShape shape) {
    for (DoorKey* key : scene_->FindObjectsOfType<DoorKey>()) {
      if (key->shape != shape) continue;
      SendTouchDown(*key);
      Frames();
      SendTouchUp(*key);
      return true;
    }
    return false;
  };
  ASSERT_TRUE(release(DoorKeyShape::Triangle));
  ASSERT_TRUE(Until(3.0, [&] { return Board().Shown() == Hint::WrongKey; }));
  EXPECT_EQ(Line(), "WRONG KEY! TRY ANOTHER");
  Frames(2);
  sky::VirtualCamera* view = GameContext::Of(*scene_).player()->virtualCamera.get();
  ASSERT_TRUE(view);
  EXPECT_GT(glm::distance(view->OutputTransform().position(), view->statePosition()), 1e-4f)
      << "the view does not jolt";
  Seconds(1.6);
  EXPECT_EQ(Line(), "ROPE THE KEY THAT FITS!");

  Seconds(1.0);  // the dropped key settles; the row is open again
  ASSERT_TRUE(release(DoorKeyShape::Square));
  ASSERT_TRUE(Until(3.0, [&] { return Board().Standing() == Hint::None; }));
  EXPECT_EQ(Line(), "");
}

// A cat lost off the island: the level is still won (the cat cannot lose it), but the HUD says
// what happened and the level-complete screen says it again under its title.
TEST_F(HintsTest, ACatLostOffTheIslandIsNamedOnTheHudAndOnTheLevelCompleteScreen) {
  Play("level_cat_ledge");
  Reach(OfType(PlatformType::Cat));
  CatController* cat = scene_->FindObjectsOfType<CatController>().front();
  cat->transform().SetPosition(cat->transform().position() + glm::vec3(0.0f, -20.0f, 0.0f));
  ASSERT_TRUE(Until(1.0, [&] { return Line() == "THE CAT FELL!"; }));
  ASSERT_TRUE(Until(3.0, [&] { return Shown(Panels::LevelCompletePanel); }));
  EXPECT_EQ(Game().gameState, GameState::Completed);
  sky::GameObject* note = Part(Panels::LevelCompletePanel, "RescueNote");
  ASSERT_TRUE(note && note->activeInHierarchy());
  EXPECT_EQ(note->GetComponent<sky::UIText>()->text, "THE CAT FELL!");
}

TEST_F(HintsTest, ALevelWonWithEveryRescueDoneSaysNothingMoreOnTheLevelCompleteScreen) {
  Play("level_02");
  Game().panelManager->ChangeState(Panels::LevelCompletePanel, true, 0.0f);
  Frames(2);
  sky::GameObject* note = Part(Panels::LevelCompletePanel, "RescueNote");
  ASSERT_TRUE(note);
  EXPECT_FALSE(note->activeInHierarchy());
}

// Every way of losing reaches the game-over screen by its own path and is named there.
TEST_F(HintsTest, TheGameOverScreenNamesTheCause) {
  auto gunner = [&] { return scene_->FindObjectsOfType<GrapplingGun>().front(); };
  auto nearPlayer = [&](sky::Transform& t, float away) {
    const glm::vec3 at = GameContext::Of(*scene_).player()->transform().position();
    t.SetPosition(at + glm::vec3(0.0f, 1.0f, away));
  };
  const struct Case {
    const char* level;
    PlatformType type;
    std::function<void()> lose;  // starts the loss; the game-over screen follows by itself
    const char* cause;
  } cases[] = {
      {"level_02", PlatformType::Finish, [] {}, "AN ENEMY GOT YOU!"},
      {"boss_level_01", PlatformType::Boss,
       [&] { scene_->FindObjectsOfType<BossItem>().front()->Throw(true); },
       "HIT BY THE BOSS'S THROW!"},
      {"level_duel_01", PlatformType::Finish,
       [&] {
         gunner()->Shoot();
         nearPlayer(gunner()->hook->transform(), 3.0f);
       },
       "THE GUNNER'S HOOK GOT YOU!"},
      {"level_duel_01", PlatformType::Finish,
       [&] {
         gunner()->Shoot();
         gunner()->Fight();
       },
       "THE HOOK PULLED YOU OFF!"},
      {"level_11", PlatformType::HostageHanging,
       [&] {
         HostageController* hostage = scene_->FindObjectsOfType<HostageController>().front();
         sky::GameObject* voidZone = scene_->FindWithTag("HostageDeath");
         ASSERT_TRUE(voidZone && voidZone->GetComponent<sky::Collider>());
         hostage->OnTriggerEnter(*voidZone->GetComponent<sky::Collider>());
       },
       "THE HOSTAGE FELL!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    Play(c.level);
    Reach(OfType(c.type));
    c.lose();
    ASSERT_TRUE(Until(20.0, [&] { return Shown(Panels::GameOverPanel); }));
    Frames(2);
    EXPECT_EQ(CauseLine(), c.cause);
  }
}

// Every hint and cause has its own text in every language (a missing one would show its key),
// and every hint fits the room the line keeps, so that changing it in play never allocates.
TEST(HintTexts, EveryHintAndCauseIsWrittenInEveryLanguageAndFitsTheLine) {
  for (const Language& language : Localization::Languages()) {
    SCOPED_TRACE(language.code);
    for (int h = 1; h <= static_cast<int>(Hint::HostageFell); ++h) {
      const std::string_view key = HintKey(static_cast<Hint>(h));
      const std::string text = Localization::Text(key, language.code);
      EXPECT_NE(text, key);
      EXPECT_LE(text.size(), HintBoard::kLongestText) << key;
    }
    for (int c = 1; c <= static_cast<int>(GameOverCause::HostageFell); ++c) {
      const std::string_view key = GameOverCauseKey(static_cast<GameOverCause>(c));
      EXPECT_NE(Localization::Text(key, language.code), key);
    }
  }
}

}  // namespace
}  // namespace game::testing
