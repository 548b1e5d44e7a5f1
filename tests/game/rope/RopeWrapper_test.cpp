// The wrapping band: frame-by-frame growth with a rising tick and light taps no closer than a
// few frames apart, the click into the wrapped state with its colour change and girth pop,
// unwinding at three times the speed, and hiding at once.

#include <memory>

#include <gtest/gtest.h>

#include "../platforms/PlatformWorld.h"
#include "engine/audio/Audio.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TubeRenderer.h"
#include "engine/services/Services.h"
#include "engine/services/doubles/ServiceDoubles.h"
#include "game/core/GameContext.h"
#include "game/feedback/SoundManager.h"
#include "game/rope/RopeWrapper.h"

namespace game::testing {
namespace {

// Each test starts with an awake band of zero length under a crate, at limit 100 and speed 40. It
// reads 40, 80 and 120 on its first three frames and clicks on the fourth, which is why so many
// tests step four frames before asserting the wrapped state.
class RopeWrapperTest : public PlatformWorld {
 protected:
  // The two sides differ on purpose, so a pop that scaled them unevenly, or put one back in place
  // of the other, would show up.
  static constexpr glm::vec2 kRestGirth{0.8f, 1.2f};

  RopeWrapperTest() {
    previousHaptics = sky::Services::Current().haptics;
    sky::Services services = sky::Services::Current();  // only the haptics are replaced
    services.haptics = haptics;
    sky::Services::Install(services);
    hose = h.Create("Hose")->AddComponent<sky::TubeRenderer>();
    // The hose and both material lists are in place before the wrapper wakes, because the wrapper
    // takes its player and materials from here. Index 0 is the unwrapped look, index 1 the wrapped
    // one.
    player->hose = hose;
    player->ropeMat = {"RopeOut", "RopeWrapped"};
    player->wrapperMat = {"BandOut", "BandWrapped"};

    sky::GameObject* thing = h.Create("Crate");
    sky::GameObject* wrapperObject = h.Create("RopeWrapper", thing);
    // Kept asleep while its scale, its child band, limit and speed are filled in, so that waking
    // sees the finished setup. The rest position, for one, is picked up from the local position
    // set here.
    wrapperObject->SetActive(false);
    wrapperObject->transform().SetLocalPosition({0.1f, 0.5f, 0.0f});
    wrapperObject->transform().SetLocalScale({kRestGirth.x, kRestGirth.y, 0.0f});
    band = h.Create("Band", wrapperObject)->AddComponent<sky::MeshRenderer>();
    wrapper = wrapperObject->AddComponent<RopeWrapper>();
    wrapper->limit = 100.0f;
    wrapper->speed = 40.0f;
    wrapperObject->SetActive(true);
    h.Step();
  }
  // The installed services outlive a single test, so the earlier haptics must go back or later
  // tests would buzz into this fixture's double. The current set is read again so that the other
  // services stay as they are.
  ~RopeWrapperTest() override {
    sky::Services services = sky::Services::Current();
    services.haptics = previousHaptics;
    sky::Services::Install(services);
  }

  // Winding is stored as the local Z scale, while X and Y hold the girth. The two can therefore be
  // checked separately, even while the pop is running.
  float Length() const { return wrapper->transform().localScale().z; }
  glm::vec2 Girth() const { return glm::vec2(wrapper->transform().localScale()); }
  int Buzzes() const { return static_cast<int>(haptics->played.size()); }

  std::shared_ptr<sky::HapticsDouble> haptics = std::make_shared<sky::HapticsDouble>();
  std::shared_ptr<sky::Haptics> previousHaptics;
  sky::TubeRenderer* hose = nullptr;
  sky::MeshRenderer* band = nullptr;
  RopeWrapper* wrapper = nullptr;
};

TEST_F(RopeWrapperTest, TakesThePlayersMaterialsAndRestPosition) {
  EXPECT_EQ(wrapper->player.get(), player);
  EXPECT_EQ(&wrapper->materials(), &player->wrapperMat) << "shared, not copied on waking";
  EXPECT_EQ(wrapper->child.get(), &band->transform());
  EXPECT_EQ(wrapper->defaultPosition, glm::vec3(0.1f, 0.5f, 0.0f));
  EXPECT_FALSE(band->enabled()) << "a band of no length is not drawn";
}

TEST_F(RopeWrapperTest, GrowsPerFrameTappingOnceThenClicksWrappedAtTheLimit) {
  wrapper->StartWrap();
  EXPECT_EQ(band->material.name, "BandOut");
  const glm::vec3 before = wrapper->transform().position();
  // The limit is tested before a step is added, so the third frame goes from 80 to 120 without
  // clicking. The fourth finds 120 past the limit, sets the length back to 100 and clicks.
  for (float expected : {40.0f, 80.0f, 120.0f}) {
    h.Step();
    EXPECT_EQ(Length(), expected);
    EXPECT_FALSE(wrapper->wrapped);
  }
  EXPECT_EQ(Buzzes(), 1) << "three frames of growth are closer together than two taps may be";
  EXPECT_TRUE(band->enabled());

  h.Step();
  EXPECT_EQ(Length(), 100.0f);
  EXPECT_TRUE(wrapper->GetWrapped());
  EXPECT_EQ(Buzzes(), 1) << "the click frame does not tap";
  EXPECT_EQ(band->material.name, "BandWrapped");
  EXPECT_EQ(hose->material.name, "RopeWrapped") << "the rope follows the band's colour";
  EXPECT_FALSE(player->TapeRotate());
  // The click also nudges the band by 0.075. The tolerance is there because this compares world
  // positions, which come out of float arithmetic.
  EXPECT_NEAR(glm::distance(wrapper->transform().position(), before), 0.075f, 1e-5f);

  h.Step(5);
  EXPECT_EQ(Length(), 100.0f) << "wrapped holds";
  EXPECT_EQ(Buzzes(), 1);
}

// Once wrapped, later frames change nothing: no further shift along X, no further buzz.
TEST_F(RopeWrapperTest, ACompletedWrapStaysStillOnLaterFrames) {
  wrapper->StartWrap();
  h.Step(4);
  ASSERT_TRUE(wrapper->wrapped);
  const glm::vec3 clicked = wrapper->transform().localPosition();
  // Thirty frames is well beyond the girth pop, so anything still moving or buzzing after the
  // click would be caught.
  h.Step(30);
  EXPECT_EQ(wrapper->transform().localPosition(), clicked);
  EXPECT_EQ(Length(), 100.0f);
  EXPECT_EQ(Buzzes(), 1);
  EXPECT_EQ(band->material.name, "BandWrapped");
  EXPECT_TRUE(wrapper->isWrapping);
}

TEST_F(RopeWrapperTest, UnwindsAtThreeTimesTheSpeedAndEndsAtZero) {
  wrapper->StartWrap();
  h.Step(4);
  ASSERT_TRUE(wrapper->wrapped);
  wrapper->StartUnwrap();
  EXPECT_FALSE(wrapper->wrapped);
  EXPECT_EQ(band->material.name, "BandOut");
  EXPECT_EQ(hose->material.name, "RopeOut");
  // Three times 40 is 120, so one frame takes 100 to -20. The overshoot is only brought to zero on
  // the following frame, and isWrapping stays true until then.
  h.Step();
  EXPECT_EQ(Length(), -20.0f);
  EXPECT_FALSE(band->enabled()) << "an overshoot below zero draws nothing";
  EXPECT_TRUE(wrapper->isWrapping);
  h.Step();
  EXPECT_EQ(Length(), 0.0f);
  EXPECT_FALSE(wrapper->isWrapping);
}

TEST_F(RopeWrapperTest, DisableHidesTheBandInTheSameFrame) {
  wrapper->StartWrap();
  h.Step(2);
  // The length is 80 here. DisableWrap zeroes it without waiting for an update, but isWrapping is
  // checked only after the next step.
  wrapper->DisableWrap();
  EXPECT_EQ(Length(), 0.0f);
  EXPECT_FALSE(band->enabled());
  EXPECT_FALSE(wrapper->wrap);
  h.Step();
  EXPECT_FALSE(wrapper->isWrapping);
}

TEST_F(RopeWrapperTest, RewrapDuringUnwindResumesFromTheCurrentLengthAtTheRestPosition) {
  wrapper->StartWrap();
  h.Step(4);
  wrapper->StartUnwrap();
  h.Step();  // -20
  // An arbitrary spot far from rest, to show that StartWrap itself restores the position. The
  // length is not reset: -20 plus one step of 40 gives 20.
  wrapper->transform().SetLocalPosition({5.0f, 5.0f, 5.0f});
  wrapper->StartWrap();
  EXPECT_EQ(wrapper->transform().localPosition(), glm::vec3(0.1f, 0.5f, 0.0f));
  h.Step();
  EXPECT_EQ(Length(), 20.0f);
}

TEST_F(RopeWrapperTest, NoLimitClicksAtOnceAndVibrationOffStillWraps) {
  sky::Preferences::SetInt("Vibration", 0);
  wrapper->StartWrap();
  h.Step(4);
  EXPECT_TRUE(wrapper->wrapped);
  EXPECT_EQ(Buzzes(), 0);

  wrapper->DisableWrap();
  // With a limit of zero the starting length already meets it, so the first update clicks without
  // any growth.
  wrapper->limit = 0.0f;
  h.Step();
  wrapper->StartWrap();
  h.Step();
  EXPECT_TRUE(wrapper->wrapped) << "the first growing step clicks";
}

TEST_F(RopeWrapperTest, ABandSetUpNotToGrowStillWindsAtTheUsualSpeed) {
  for (float bad : {0.0f, -5.0f}) {
    SCOPED_TRACE(bad);
    sky::GameObject* object = h.Create("RopeWrapper", h.Create("Barrel"));
    object->SetActive(false);
    object->transform().SetLocalScale({1.0f, 1.0f, 0.0f});
    h.Create("Band", object)->AddComponent<sky::MeshRenderer>();
    RopeWrapper* w = object->AddComponent<RopeWrapper>();
    w->limit = 100.0f;
    // Neither a zero nor a negative speed could ever reach the limit. Both wind at 40 instead, so
    // the click still falls on the fourth frame.
    w->speed = bad;
    object->SetActive(true);
    w->StartWrap();
    h.Step();
    EXPECT_EQ(w->transform().localScale().z, 40.0f);
    h.Step(3);
    EXPECT_TRUE(w->wrapped) << "the thing can be dragged";
  }
}

TEST_F(RopeWrapperTest, SameColourAgainLeavesTheRopeAlone) {
  wrapper->StartWrap();
  player->ChangeRopeColor(1);  // someone else turned the rope
  // Asking for the colour the band already has returns without touching the hose. Otherwise the
  // hose would be turned back to RopeOut here.
  wrapper->ChangeRopeMat(0);   // the band already shows colour 0
  EXPECT_EQ(hose->material.name, "RopeWrapped");
}

// Taps follow the winding but never come closer than four frames (60 ms) apart, however many
// frames the band takes; a second wrap soon after the first waits out the same gap.
TEST_F(RopeWrapperTest, TapsWhileWindingAreRateLimited) {
  struct Case {
    float limit, speed;
    // growthFrames is limit divided by speed, for example 1 / 0.125 = 8, and the click is the
    // frame after. Taps fall on frames 1, 5, 9 and so on, giving 2 in 8 frames, 3 in 10 and 16 in
    // 64.
    int growthFrames, taps;
  };
  // The fractional speeds are powers of two, so their sums reach the limit exactly. A speed that
  // rounds could move the click by a frame.
  for (const Case c :
       {Case{1.0f, 0.125f, 8, 2}, Case{1.0f, 0.015625f, 64, 16}, Case{100.0f, 10.0f, 10, 3}}) {
    SCOPED_TRACE(c.growthFrames);
    wrapper->DisableWrap();
    h.Step(10);  // well past the gap left by the previous case
    haptics->played.clear();
    wrapper->limit = c.limit;
    wrapper->speed = c.speed;
    wrapper->StartWrap();
    h.Step(c.growthFrames);
    EXPECT_FALSE(wrapper->wrapped);
    h.Step();
    EXPECT_TRUE(wrapper->wrapped);
    EXPECT_EQ(Buzzes(), c.taps);
    for (sky::HapticPreset p : haptics->played) EXPECT_EQ(p, sky::HapticPreset::LightImpact);
  }
  wrapper->DisableWrap();
  h.Step(10);
  haptics->played.clear();
  wrapper->limit = 1.0f;
  wrapper->speed = 0.125f;
  wrapper->StartWrap();
  h.Step(2);
  wrapper->DisableWrap();
  // The first wrap tapped on its first frame, and these two frames are the third and fourth since
  // then. The gap has to survive both DisableWrap and StartWrap, or a second tap would land here.
  wrapper->StartWrap();
  h.Step(2);
  EXPECT_EQ(Buzzes(), 1) << "a quick re-wrap tapped again within the gap";
}

// Each winding step ticks a little higher than the one before; the click itself is unpitched.
TEST_F(RopeWrapperTest, WindingTicksRiseInPitchStepByStep) {
  sky::AudioSetup setup;
  setup.driver = "dummy";
  setup.writeMissingSounds = false;
  sky::Audio audio(setup);
  if (!audio.DeviceOpen()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  SoundManager* sound = h.Create("SoundManager")->AddComponent<SoundManager>();
  sound->tick = "wrap_tick";
  sound->hit = "wrap_click";
  h.Step();
  ASSERT_EQ(GameContext::Of(h.scene()).registeredSound(), sound);
  const sky::AudioClipId tick = audio.Find("wrap_tick");
  const sky::AudioClipId click = audio.Find("wrap_click");
  // Both clips must exist, or the zero count expected for the click below would pass without
  // proving anything.
  ASSERT_TRUE(tick && click);

  // Ticks are not held back as taps are: the same three frames that give a single tap give three
  // ticks.
  wrapper->StartWrap();
  h.Step(3);
  EXPECT_EQ(audio.PitchedCopies(tick), 3) << "three steps, three pitches above the clip's own";
  h.Step();
  ASSERT_TRUE(wrapper->wrapped);
  EXPECT_EQ(audio.PitchedCopies(tick), 3) << "the click frame does not tick";
  EXPECT_EQ(audio.PitchedCopies(click), 0) << "the click plays at its own pitch";
}

// The click swells the band's girth for a moment and puts it back exactly; the length is the
// wrap's own. Letting go during the pop puts the girth back at once.
TEST_F(RopeWrapperTest, CompletedWrapPopsTheBandAndSettlesBack) {
  wrapper->StartWrap();
  h.Step(4);
  ASSERT_TRUE(wrapper->wrapped);
  float widest = 0.0f;
  // The first sample is the click frame itself, and twelve steps are enough for the pop to finish.
  // The width should peak between 1.1 and 1.15 times rest, so from 0.8 to somewhere between 0.88
  // and 0.92.
  for (int i = 0; i < 12; ++i) {
    widest = std::max(widest, Girth().x / kRestGirth.x);
    EXPECT_NEAR(Girth().y / Girth().x, kRestGirth.y / kRestGirth.x, 1e-4f) << "swells evenly";
    EXPECT_EQ(Length(), 100.0f);
    h.Step();
  }
  EXPECT_GT(widest, 1.1f);
  EXPECT_LE(widest, 1.15f + 1e-4f);
  EXPECT_EQ(Girth(), kRestGirth) << "back to its rest girth after the pop";

  wrapper->DisableWrap();
  h.Step();
  wrapper->StartWrap();
  // Four frames to click and one more into the pop. The girth check below makes sure the pop is
  // really under way before it is cut short.
  h.Step(5);
  ASSERT_TRUE(wrapper->wrapped);
  ASSERT_GT(Girth().x, kRestGirth.x);
  wrapper->StartUnwrap();
  EXPECT_EQ(Girth(), kRestGirth);
  // As many frames as the full pop was given above, so a pop still running after the unwrap would
  // have time to change the girth.
  h.Step(12);
  EXPECT_EQ(Girth(), kRestGirth) << "the cut-short pop did not come back";
}

}  // namespace
}  // namespace game::testing
