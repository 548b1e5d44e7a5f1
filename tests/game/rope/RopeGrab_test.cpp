// The rope grab every touchable carries: the owner's gate on each touch, the rope and the band on
// a grab, the full wrap told once, the let-go of rope and band a release asks for, and a grab
// dropped while held.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../GrabTouch.h"
#include "../platforms/PlatformWorld.h"
#include "engine/core/Log.h"
#include "game/rope/RopeGrab.h"
#include "game/rope/RopeWrapper.h"

namespace game::testing {
namespace {

// A touchable that notes what its grab tells it, with a switch per kind of touch.
class Roped : public sky::Component, public IRopeGrabOwner {
 public:
  RopeGrab::Setup how;
  sky::Ref<Player> player;
  sky::Ref<RopeWrapper> band;
  bool downs = true;
  bool drags = true;
  bool ups = true;
  std::vector<std::string> heard;

  void Awake() override { RopeGrab::On(*this, how); }
  bool RopeTouchable(RopeTouch touch) override {
    switch (touch) {
      case RopeTouch::Down:
        return downs;
      case RopeTouch::Drag:
        return drags;
      case RopeTouch::Up:
        return ups;
    }
    return false;
  }
  RopeWrapper* RopeBand() const override { return band.get(); }
  RopeAim Aim() override {
    heard.push_back("aim");
    return {player.get(), band ? &band->transform() : nullptr, &transform()};
  }
  void OnGrabbing() override { heard.push_back("grabbing"); }
  void OnGrabbed() override { heard.push_back("grabbed"); }
  void OnWrapped() override { heard.push_back("wrapped"); }
  void OnHeld(bool full) override { heard.push_back(full ? "held full" : "held"); }
  void OnReleased(bool full) override { heard.push_back(full ? "released full" : "released"); }
};

class RopeGrabTest : public PlatformWorld {
 protected:
  // A crate with an asleep band that is full on the third frame of winding.
  Roped* MakeCrate(RopeGrab::Setup how = {}) {
    sky::GameObject* crate = h.Create("Crate");
    sky::GameObject* bandObject = h.Create("RopeWrapper", crate);
    h.Create("Band", bandObject);
    bandObject->SetActive(false);
    RopeWrapper* band = bandObject->AddComponent<RopeWrapper>();
    band->limit = 80.0f;
    band->speed = 40.0f;
    // Added as the game's touchables are: with its fields set before it wakes.
    crate->SetActive(false);
    Roped* roped = crate->AddComponent<Roped>();
    roped->how = how;
    roped->player = player;
    roped->band = band;
    crate->SetActive(true);
    return roped;
  }
  static RopeGrab& Grab(const Roped& r) { return *r.gameObject().GetComponent<RopeGrab>(); }
  // Drags until the band is full (it winds in the frame's update, the drag comes first).
  void DragUntilFull(Roped& r) {
    for (int frame = 0; frame < 5 && Grab(r).phase() != RopeGrab::Phase::Wrapped; ++frame) {
      h.Step();
      SendTouchDrag(r);
    }
  }
};

TEST_F(RopeGrabTest, AGrabShootsTheRopeWakesTheBandAndTellsTheWrapOnce) {
  Roped* crate = MakeCrate();
  RopeWrapper* band = crate->band.get();
  SendTouchDown(*crate);
  EXPECT_EQ(crate->heard, (std::vector<std::string>{"grabbing", "aim", "grabbed"}));
  EXPECT_EQ(Grab(*crate).phase(), RopeGrab::Phase::Wrapping);
  EXPECT_EQ(player->ropeTarget.get(), &band->transform());
  EXPECT_EQ(player->handLookTarget.get(), &crate->transform());
  EXPECT_TRUE(player->RopeOut());
  EXPECT_TRUE(band->gameObject().activeSelf()) << "the asleep band wakes with the grab";
  EXPECT_TRUE(band->isWrapping);

  crate->heard.clear();
  DragUntilFull(*crate);
  SendTouchDrag(*crate);
  SendTouchDrag(*crate);
  EXPECT_EQ(crate->heard, (std::vector<std::string>{"held", "held", "wrapped", "held full",
                                                    "held full", "held full"}));
  EXPECT_EQ(Grab(*crate).phase(), RopeGrab::Phase::Wrapped);

  crate->heard.clear();
  SendTouchUp(*crate);
  EXPECT_EQ(crate->heard, std::vector<std::string>{"released full"});
  EXPECT_FALSE(Grab(*crate).Held());
  EXPECT_FALSE(player->RopeOut());

  // The next grab notices its own full wrap again.
  crate->heard.clear();
  SendTouchDown(*crate);
  DragUntilFull(*crate);
  EXPECT_EQ(std::count(crate->heard.begin(), crate->heard.end(), "wrapped"), 1);
}

TEST_F(RopeGrabTest, AReleaseLetsTheRopeAndBandGoAsTheOwnerAsks) {
  struct Case {
    const char* name;
    RopeLetGo how;
    bool full;  // released fully wrapped (the other outcome is set to leave both alone)
    bool ropeBack;
    bool bandWinding;  // still growing (or held full) rather than unwinding or gone
    bool bandHidden;   // gone at once
  };
  const Case cases[] = {
      {"keep, early", RopeLetGo::Keep, false, false, true, false},
      {"keep, full", RopeLetGo::Keep, true, false, true, false},
      {"unwind", RopeLetGo::Unwind, false, false, false, false},
      {"pull", RopeLetGo::Pull, false, true, true, false},
      {"pull and unwind, full", RopeLetGo::PullUnwind, true, true, false, false},
      {"pull and hide, full", RopeLetGo::PullHide, true, true, false, true},
  };
  for (const Case& c : cases) {
    RopeGrab::Setup how;
    how.early = c.full ? RopeLetGo::Keep : c.how;
    how.full = c.full ? c.how : RopeLetGo::Keep;
    Roped* crate = MakeCrate(how);
    RopeWrapper* band = crate->band.get();
    SendTouchDown(*crate);
    if (c.full) {
      DragUntilFull(*crate);
    } else {
      h.Step();  // a frame of winding, far from full
    }
    SendTouchUp(*crate);
    EXPECT_EQ(crate->heard.back(), c.full ? "released full" : "released") << c.name;
    EXPECT_EQ(!player->RopeOut(), c.ropeBack) << c.name;
    EXPECT_EQ(band->wrap, c.bandWinding) << c.name;
    EXPECT_EQ(band->transform().localScale().z == 0.0f, c.bandHidden) << c.name;
    if (c.full && c.bandWinding) EXPECT_TRUE(band->wrapped) << c.name << ": still wrapped";
  }
}

TEST_F(RopeGrabTest, ABandFullByTheReleaseCountsThoughNoDragSawIt) {
  Roped* crate = MakeCrate();
  SendTouchDown(*crate);
  h.Step(3);
  SendTouchUp(*crate);
  EXPECT_EQ(crate->heard.back(), "released full");
  EXPECT_EQ(std::count(crate->heard.begin(), crate->heard.end(), "wrapped"), 0)
      << "the wrap is told under the finger only";
}

TEST_F(RopeGrabTest, TouchesThatDoNotCountChangeNothing) {
  Roped* crate = MakeCrate();
  crate->downs = false;
  SendTouchDown(*crate);
  h.Step(3);
  SendTouchDrag(*crate);
  SendTouchUp(*crate);
  EXPECT_TRUE(crate->heard.empty()) << "a refused press grabs nothing, so nothing is let go";
  EXPECT_FALSE(player->RopeOut());
  EXPECT_FALSE(crate->band->gameObject().activeSelf());

  // Held, with drags and the release refused for a while: the grab stays held.
  crate->downs = true;
  SendTouchDown(*crate);
  crate->drags = false;
  crate->ups = false;
  DragUntilFull(*crate);
  SendTouchUp(*crate);
  EXPECT_EQ(crate->heard, (std::vector<std::string>{"grabbing", "aim", "grabbed"}));
  EXPECT_TRUE(Grab(*crate).Held());
  EXPECT_EQ(Grab(*crate).phase(), RopeGrab::Phase::Wrapping) << "no drag counted the wrap";

  crate->ups = true;
  SendTouchUp(*crate);
  EXPECT_EQ(crate->heard.back(), "released full");
}

TEST_F(RopeGrabTest, AGrabDroppedWhileHeldIgnoresItsRelease) {
  Roped* crate = MakeCrate();
  SendTouchDown(*crate);
  Grab(*crate).Drop();  // switched off or broken in the player's hand
  EXPECT_FALSE(Grab(*crate).Held());
  crate->heard.clear();
  SendTouchDrag(*crate);
  SendTouchUp(*crate);
  EXPECT_TRUE(crate->heard.empty());
  EXPECT_TRUE(player->RopeOut()) << "the owner's own let-go takes the rope back, not the grab";
}

TEST_F(RopeGrabTest, AGrabWithoutATouchableBesideItSaysSoAndIgnoresTouches) {
  sky::LogCapture log;
  sky::GameObject* bare = h.Create("Bare");
  RopeGrab* grab = bare->AddComponent<RopeGrab>();
  EXPECT_EQ(log.Count(sky::LogLevel::Error, "'Bare': no touchable beside it"), 1);
  grab->OnTouchDown();
  EXPECT_FALSE(grab->Held());
  EXPECT_FALSE(player->RopeOut());
}

}  // namespace
}  // namespace game::testing
