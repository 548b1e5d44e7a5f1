// Drags as a person's finger makes them, played through touches on the real game scene: the
// finger goes down on an enemy (or the cat), holds until the band is closed, drags along a path
// (slow, fast, wide, to the island's edge) and lets go while still moving. Each case checks what
// the player sees: the held body, the player and the platform's other enemies inside the picture
// and clear of the caption and the banner, the view never turning during the drag, and holding
// still after the throw for a newcomer's reaction time. The largest opening of a joint of the
// held puppet, in physics and as drawn, is printed with the figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "Bootstrap.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/Muscle.h"
#include "game/enemies/RagdollController.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/puzzles/CatController.h"
#include "game/puzzles/CatMuscle.h"
#include "game/rescue/HostageController.h"
#include "game/rope/RopeWrapper.h"

namespace {

namespace fs = std::filesystem;

// A phone's screen is about 6.8 cm wide: a finger at 1 m/s crosses it 15 times a second.
constexpr float kScreenMetres = 0.068f;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFirstSight = 48;  // frames: a newcomer's reaction time (0.8 s)
constexpr int kKnown = 24;       // once the game is known (0.4 s)

// A finger path: legs of travel in screen widths (x right, y up), each at a finger speed in m/s.
struct Leg {
  glm::vec2 travel;
  float speed;
};
struct DragCase {
  const char* name;
  const char* level;
  std::vector<Leg> legs;
};

// What one drag looked like.
struct DragFigures {
  int heldFrames = 0;
  int framedFrames = 0;       // held body, player and enemies clear of the caption and banner
  float worstOutside = 0.0f;  // farthest a framed thing went past the band (screen heights)
  float leastAlong = 1.0f;    // the view's direction against its direction at the grab (cosine)
  float shiftKnown = 0.0f;    // how far still world points slid on screen in 0.4 s after the
  float shiftFirst = 0.0f;    // throw, and in 0.8 s (shares of the screen width)
  float gapPhysics = 0.0f;    // the held puppet's most opened joint (m), in physics
  float gapDrawn = 0.0f;      // and in the drawn, interpolated pose
  std::string gapBone;        // the part whose joint opened most in physics
};

// What the finger holds: a ragdoll enemy, the cat or a hanging hostage.
struct Held {
  sky::GameObject* root = nullptr;
  sky::Puppet* puppet = nullptr;
  const game::RopeWrapper* band = nullptr;  // filled once the grab says which part it took
  glm::vec2 at{0.0f};
};

class DragFramingTest : public ::testing::TestWithParam<DragCase> {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / (std::string("skytether-drag-") + GetParam().name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    sky::Preferences::Open(folder_);
    sky::Preferences::SetInt("Level", 2);
    sky::Preferences::Flush();
    sky::app::Options options;
    options.headless = true;
    options.fixedFrame = true;
    options.dataDir = folder_.string();
    options.seed = 5;
    options.autoplay = true;
    options.bot = "idle";  // presses the screen buttons, never touches the fight
    options.levelTemplate = GetParam().level;
    scene_ = sky::app::StartEngine(options, false);
    ASSERT_TRUE(scene_);
  }
  void TearDown() override {
    sky::app::StopEngine(std::move(scene_));
    fs::remove_all(folder_);
  }

  void Frame() { scene_->Frame(kFrame); }

  game::Player* PlayerAtPlatform() {
    game::GameManager* gm = game::GameContext::Of(*scene_).registeredGame();
    if (!gm || gm->gameState != game::GameState::Play || !gm->levelManager) return nullptr;
    game::Level* level = gm->levelManager->currentLevel.get();
    game::Player* p = level ? level->player.get() : nullptr;
    return p && !p->Moving() && p->currentPlatform ? p : nullptr;
  }

  // How far past the band (screen height shares) the farthest collider centre under `object` is.
  static float Outside(const sky::Camera& camera, const sky::GameObject& object, float top,
                       float bottom) {
    const float w = static_cast<float>(sky::Screen::width());
    const float h = static_cast<float>(sky::Screen::height());
    float worst = 0.0f;
    for (const sky::Collider* c : object.GetComponentsInChildren<sky::Collider>()) {
      if (c->isTrigger || c->bounds().max == c->bounds().min) continue;
      const glm::vec3 s = camera.WorldToScreenPoint(c->bounds().Center());
      if (s.z <= 0.0f) return 1.0f;
      const float dx = std::max({0.0f, -s.x, s.x - w}) / h;
      const float dy = std::max({0.0f, top * h - s.y, s.y - (1.0f - bottom) * h}) / h;
      worst = std::max({worst, dx, dy});
    }
    return worst;
  }

  // The ragdoll nearest the middle of the screen, or the cat or hanging hostage of the platform.
  static Held PickTarget(const game::Platform& platform) {
    Held best;
    const sky::Camera* camera = sky::Camera::main();
    if (!camera) return best;
    const glm::vec2 middle(sky::Screen::width() * 0.5f, sky::Screen::height() * 0.5f);
    float bestDistance = 1e9f;
    auto consider = [&](sky::GameObject& root, sky::Puppet* puppet, const glm::vec3& part) {
      const glm::vec2 s(camera->WorldToScreenPoint(part));
      if (glm::distance(s, middle) >= bestDistance) return;
      bestDistance = glm::distance(s, middle);
      best = {&root, puppet, nullptr, s};
    };
    for (auto* cat : platform.gameObject().GetComponentsInChildren<game::CatController>()) {
      auto* part = cat->gameObject().GetComponentInChildren<game::CatMuscle>();
      if (part) consider(cat->gameObject(), cat->puppet.get(), part->transform().position());
    }
    for (auto* hostage : platform.gameObject().GetComponentsInChildren<game::HostageController>()) {
      consider(hostage->gameObject(), nullptr, hostage->transform().position());
    }
    if (best.root) return best;  // the encounter's own thing first
    for (const sky::Ref<sky::GameObject>& e : platform.enemies) {
      auto* ragdoll = e ? e->GetComponent<game::RagdollController>() : nullptr;
      if (ragdoll && ragdoll->spine) {
        consider(*e, ragdoll->puppet.get(), ragdoll->spine->transform().position());
      }
    }
    return best;
  }

  static const game::RopeWrapper* BandOf(const sky::GameObject& root) {
    if (auto* ragdoll = root.GetComponent<game::RagdollController>(); ragdoll && ragdoll->muscle) {
      auto* m = ragdoll->muscle->gameObject().GetComponent<game::Muscle>();
      return m ? m->ropeWrapper.get() : nullptr;
    }
    if (auto* cat = root.GetComponent<game::CatController>(); cat && cat->muscle) {
      auto* m = cat->muscle->gameObject().GetComponent<game::CatMuscle>();
      return m ? m->ropeWrapper.get() : nullptr;
    }
    if (auto* hostage = root.GetComponent<game::HostageController>()) {
      return hostage->ropeWrapper.get();
    }
    return nullptr;
  }

  void ReadGaps(const Held& held, DragFigures* f) const {
    if (!held.puppet) return;
    std::string_view bone;
    const float physics = held.puppet->LargestJointGap(false, &bone);
    if (physics > f->gapPhysics) f->gapBone = bone;
    f->gapPhysics = std::max(f->gapPhysics, physics);
    f->gapDrawn = std::max(f->gapDrawn, held.puppet->LargestJointGap(true));
  }

  DragFigures Drag(const DragCase& drag) {
    DragFigures f;
    game::Player* player = nullptr;
    for (int i = 0; i < 60 * 30 && !(player = PlayerAtPlatform()); ++i) Frame();
    EXPECT_TRUE(player) << "the player never reached its first platform";
    if (!player || !player->virtualCamera) return f;
    game::Platform& platform = *player->currentPlatform;
    platform.DisableControls();            // the enemies stand: the drag is what is measured
    for (int i = 0; i < 60; ++i) Frame();  // the camera settles on the fight
    Held held = PickTarget(platform);
    EXPECT_TRUE(held.root) << "nothing to drag";
    if (!held.root) return f;
    const sky::VirtualCamera& rig = *player->virtualCamera;

    glm::vec2 finger = held.at;
    scene_->input().Feed({sky::TouchPhase::Down, finger});
    Frame();
    held.band = BandOf(*held.root);
    for (int i = 0; i < 120 && !(held.band && held.band->wrapped); ++i) {
      scene_->input().Feed({sky::TouchPhase::Move, finger});
      Frame();
    }
    EXPECT_TRUE(held.band && held.band->wrapped) << "the band never closed";
    const glm::vec3 along = rig.stateRotation() * glm::vec3(0, 0, 1);

    const float width = static_cast<float>(sky::Screen::width());
    for (const Leg& leg : drag.legs) {
      const float seconds = glm::length(leg.travel) * kScreenMetres / leg.speed;
      const int frames = std::max(1, static_cast<int>(std::round(seconds / kFrame)));
      const glm::vec2 step = glm::vec2(leg.travel.x, -leg.travel.y) * width / float(frames);
      for (int i = 0; i < frames; ++i) {
        finger += step;
        scene_->input().Feed({sky::TouchPhase::Move, finger});
        Frame();
        MeasureHeld(*player, platform, held, &f);
        f.leastAlong =
            std::min(f.leastAlong, glm::dot(rig.stateRotation() * glm::vec3(0, 0, 1), along));
      }
    }
    // Let go while moving: the last move and the release in the same frame.
    scene_->input().Feed({sky::TouchPhase::Up, finger});

    // Still world points where the other enemies stood and the island's middle: how far the
    // camera slides them on screen while a newcomer reacts.
    std::vector<glm::vec3> marks{platform.transform().position()};
    for (const sky::Ref<sky::GameObject>& e : platform.enemies) {
      if (e && e.get() != held.root) marks.push_back(e->transform().position());
    }
    std::vector<glm::vec2> seen;
    for (const glm::vec3& m : marks) seen.emplace_back(sky::Camera::main()->WorldToScreenPoint(m));
    for (int i = 1; i <= 90; ++i) {
      Frame();
      ReadGaps(held, &f);
      const sky::Camera* camera = sky::Camera::main();
      if (!camera || i > kFirstSight) continue;
      for (size_t m = 0; m < marks.size(); ++m) {
        const float shift =
            glm::distance(glm::vec2(camera->WorldToScreenPoint(marks[m])), seen[m]) / width;
        f.shiftFirst = std::max(f.shiftFirst, shift);
        if (i <= kKnown) f.shiftKnown = std::max(f.shiftKnown, shift);
      }
    }
    return f;
  }

  void MeasureHeld(const game::Player& player, const game::Platform& platform, const Held& held,
                   DragFigures* f) const {
    const sky::Camera* camera = sky::Camera::main();
    if (!camera) return;
    const float top = player.virtualCamera->topInset;
    const float bottom = player.virtualCamera->bottomInset;
    float outside = Outside(*camera, player.gameObject(), top, bottom);
    outside = std::max(outside, Outside(*camera, *held.root, top, bottom));
    if (held.puppet)
      outside = std::max(outside, Outside(*camera, held.puppet->gameObject(), top, bottom));
    for (const sky::Ref<sky::GameObject>& e : platform.enemies) {
      if (e && e.get() != held.root && e->activeInHierarchy()) {
        outside = std::max(outside, Outside(*camera, *e, top, bottom));
      }
    }
    ++f->heldFrames;
    f->framedFrames += outside <= 0.0f;
    f->worstOutside = std::max(f->worstOutside, outside);
    ReadGaps(held, f);
  }

  fs::path folder_;
  std::unique_ptr<sky::Scene> scene_;
};

TEST_P(DragFramingTest, TheHeldBodyStaysFramedAndTheViewHoldsAfterTheThrow) {
  const DragFigures f = Drag(GetParam());
  ASSERT_GT(f.heldFrames, 0);
  std::printf(
      "{\"drag\":\"%s\",\"framed\":%.3f,\"worstOutside\":%.3f,\"shift04\":%.3f,"
      "\"shift08\":%.3f,\"gapPhysics\":%.3f,\"gapDrawn\":%.3f,\"gapJoint\":\"%s\"}\n",
      GetParam().name, double(f.framedFrames) / f.heldFrames, f.worstOutside, f.shiftKnown,
      f.shiftFirst, f.gapPhysics, f.gapDrawn, f.gapBone.c_str());
  EXPECT_EQ(f.framedFrames, f.heldFrames) << "worst " << f.worstOutside << " screen heights out";
  EXPECT_GT(f.leastAlong, 0.9999f) << "the view turned during the drag";
  EXPECT_LT(f.shiftFirst, 0.02f) << "the view re-framed under the finger after the throw";
  // Limbs flung off the body by metres came from a handle that jumped metres a step and a spin
  // that turned the spine by hand; decimetres, from a handle moved per frame (a step after two
  // frames jerked the body at twice the speed), elbows and knees built as narrow cone joints and
  // a carried body solved at the world's few passes. What is left: a knee of a body swung high
  // (slow), a forearm pinned under a body that landed (wide) and the cat's tail on the ground.
  // More passes or a stiffer error share on the carried joints only move these between paths.
  EXPECT_LT(f.gapPhysics, 0.1f);
  EXPECT_LT(f.gapDrawn, 0.1f);
}

// Finger speeds of 0.5 to 1.5 m/s on glass (and a slow one); travel in screen widths.
INSTANTIATE_TEST_SUITE_P(
    FingerPaths, DragFramingTest,
    ::testing::Values(
        DragCase{"slow", "level_02", {{{0.1f, 0.05f}, 0.02f}, {{0.05f, 0.1f}, 0.02f}}},
        DragCase{"fast", "level_02", {{{0.2f, 0.15f}, 0.8f}}},
        DragCase{"wide",
                 "level_02",
                 {{{-0.3f, 0.05f}, 1.0f}, {{0.6f, 0.0f}, 1.2f}, {{-0.3f, 0.1f}, 1.0f}}},
        DragCase{"edge", "level_03", {{{0.5f, 0.0f}, 1.5f}, {{0.05f, 0.3f}, 0.5f}}},
        DragCase{"flick", "level_04", {{{-0.15f, 0.4f}, 1.5f}}},
        DragCase{"cat", "level_cat_garden", {{{0.2f, 0.1f}, 0.5f}, {{-0.1f, 0.0f}, 0.5f}}},
        // A hanging hostage is slid over its stand with care (the slide stays on the finger).
        DragCase{"hostage", "level_11", {{{0.1f, 0.0f}, 0.05f}, {{-0.15f, 0.0f}, 0.05f}}}),
    [](const ::testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

}  // namespace
