// The touch ring and the throw trails: where they are drawn, how they grow and fade, that they
// hide and go back to their pools when done, and that a steady frame of them never reaches the
// heap.

#include <cmath>

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/memory/AllocationCounter.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderAssets.h"
#include "game/GameComponents.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/feedback/ThrowTrails.h"
#include "game/feedback/TouchRing.h"
#include "support/GameWorld.h"
#include "support/SceneHarness.h"

namespace game::testing {
namespace {

class FeedbackEffectsTest : public ::testing::Test {
 protected:
  FeedbackEffectsTest() {
    sky::RegisterRenderComponents();
    RegisterGameComponents();
    sky::Screen::SetSize(1080, 1920);
    sky::GameObject* eye = h.Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 9, -11});
    eye->transform().SetRotation(glm::quat(glm::radians(glm::vec3(33, 0, 0))));
    camera = eye->AddComponent<sky::Camera>();

    // Built hidden: the pool is sized on waking.
    MakeGameManagers(h, kNoSiblings, true, [&](GameManagers& m) {
      ring = m.object->AddComponent<TouchRing>();
      trails = m.object->AddComponent<ThrowTrails>();
      trails->capacity = 2;
      trails->points = 16;  // fewer than a follow lasts, so the oldest places go
    });
    body = &h.Create("Hips")->transform();
    h.Step();
  }

  // Screen pixels of every ring point, measured from `centre`: nearest and farthest.
  std::pair<float, float> RingRadius(glm::vec2 centre) const {
    float lo = 1e9f, hi = 0.0f;
    const sky::LineRenderer* line = ring->Line();
    for (int i = 0; i < line->positionCount(); ++i) {
      const glm::vec3 p = camera->WorldToScreenPoint(line->GetPosition(i));
      const float d = glm::distance(glm::vec2(p), centre);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    return {lo, hi};
  }

  // Moves the followed body along a spin: round and round while it flies off.
  void Fly(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++flown;
      const float a = 0.6f * static_cast<float>(flown);
      body->SetPosition({3.0f * std::cos(a), 2.0f + 0.1f * flown, 3.0f * std::sin(a)});
      h.Step();
    }
  }

  sky::testing::SceneHarness h;
  sky::Camera* camera = nullptr;
  TouchRing* ring = nullptr;
  ThrowTrails* trails = nullptr;
  sky::Transform* body = nullptr;
  int flown = 0;
};

// The ring opens out round the finger wherever it goes down, fades, and hides after its time.
TEST_F(FeedbackEffectsTest, RingOpensRoundTheTouchFadesAndHides) {
  for (const glm::vec2 at : {glm::vec2(540, 960), glm::vec2(120, 1700), glm::vec2(1000, 200)}) {
    SCOPED_TRACE(at.x);
    h.TouchDown(at);
    h.Step();
    h.TouchUp(at);
    sky::LineRenderer* line = ring->Line();
    ASSERT_TRUE(line->enabled());
    float lastRadius = 0.0f, lastAlpha = 2.0f;
    for (int frames = 0; line->enabled(); ++frames) {
      ASSERT_LT(frames, 60) << "the ring never hid";
      const auto [lo, hi] = RingRadius(at);
      EXPECT_NEAR(lo, hi, 1.5f) << "round and centred on the finger";
      EXPECT_GE(lo, lastRadius - 0.5f) << "never closes in";
      EXPECT_LE(line->startColor.a, lastAlpha) << "never brightens";
      EXPECT_GE(lo, ring->startRadius - 1.5f);
      EXPECT_LE(hi, ring->endRadius + 1.5f);
      lastRadius = lo;
      lastAlpha = line->startColor.a;
      h.Step();
    }
    EXPECT_GT(lastRadius, ring->endRadius * 0.8f) << "it opened out before hiding";
    EXPECT_LT(lastAlpha, 0.2f) << "it faded before hiding";
  }
}

// A touch during a ring starts the ring again at the new finger, from its small size.
TEST_F(FeedbackEffectsTest, ANewTouchRestartsTheRingWhereItWentDown) {
  h.TouchDown({300, 300});
  h.Step(10);
  h.TouchUp({300, 300});
  h.TouchDown({800, 1500});
  h.Step();
  ASSERT_TRUE(ring->Line()->enabled());
  const auto [lo, hi] = RingRadius({800, 1500});
  EXPECT_NEAR(lo, hi, 1.5f);
  EXPECT_LT(hi, ring->startRadius + 0.5f * (ring->endRadius - ring->startRadius));
}

TEST_F(FeedbackEffectsTest, WithoutACameraATouchDrawsNoRing) {
  camera->gameObject().SetActive(false);
  h.TouchDown({540, 960});
  h.Step(2);
  EXPECT_FALSE(ring->Line()->enabled());
}

// The trail runs through the places the body passed, newest at the head, no longer than its
// point budget; after following and fading its points are gone.
TEST_F(FeedbackEffectsTest, TrailFollowsTheThrownBodyThenFadesAndFrees) {
  trails->Follow(body);
  EXPECT_EQ(trails->Active(), 1);
  Fly(10);
  sky::LineRenderer* line = trails->Lines()[0].get();
  EXPECT_EQ(line->positionCount(), 11) << "where it started and one place a frame";
  EXPECT_EQ(line->GetPosition(line->positionCount() - 1), body->position()) << "head at the body";
  EXPECT_EQ(line->startColor.a, 0.0f) << "the tail fades out along the ribbon";
  Fly(10);
  EXPECT_EQ(line->positionCount(), trails->points) << "only the last places are kept";

  const int follow = static_cast<int>(trails->followSeconds * 60.0f + 0.5f);
  const int fade = static_cast<int>(trails->fadeSeconds * 60.0f + 0.5f);
  Fly(follow - 20 + 2);
  const glm::vec3 left = line->GetPosition(line->positionCount() - 1);
  EXPECT_NE(left, body->position()) << "stopped following after its time";
  EXPECT_LT(line->endColor.a, trails->headColor.a);
  Fly(fade + 2);
  EXPECT_EQ(line->positionCount(), 0) << "an idle trail draws nothing";
  EXPECT_EQ(trails->Active(), 0);
}

// More throws than trails: the newest takes over the oldest; a body gone mid-flight leaves its
// trail to fade as usual.
TEST_F(FeedbackEffectsTest, PoolNeverGrowsAndABodyGoneMidFlightStillFrees) {
  sky::GameObject* other = h.Create("Other");
  trails->Follow(body);
  Fly(2);
  trails->Follow(&other->transform());
  Fly(2);
  trails->Follow(body);  // both busy: the first one's slot is taken over
  Fly(1);
  EXPECT_EQ(trails->Lines().size(), 2u);
  EXPECT_EQ(trails->Active(), 2);
  EXPECT_EQ(trails->Lines()[0]->positionCount(), 2) << "the oldest trail started again";
  EXPECT_EQ(trails->Lines()[1]->positionCount(), 4);

  sky::Destroy(other);
  h.Step(static_cast<int>((trails->fadeSeconds + 0.05f) * 60.0f));
  EXPECT_EQ(trails->Lines()[1]->positionCount(), 0) << "a trail whose body went is gone";
  EXPECT_EQ(trails->Active(), 1);
  Fly(30);
  EXPECT_EQ(trails->Active(), 0);
  trails->Follow(nullptr);
  EXPECT_EQ(trails->Active(), 0);
}

// Once each effect has run once, rings and trails run again without touching the heap.
TEST_F(FeedbackEffectsTest, SteadyFramesOfRingsAndTrailsDoNotAllocate) {
  auto round = [&] {
    h.TouchDown({540, 960});
    trails->Follow(body);
    Fly(1);
    h.TouchUp({540, 960});
    Fly(40);
  };
  round();
  const std::uint64_t before = sky::ThreadAllocations();
  round();
  EXPECT_EQ(sky::ThreadAllocations() - before, 0u);
}

}  // namespace
}  // namespace game::testing
