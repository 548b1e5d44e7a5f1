#include <gtest/gtest.h>

#include "AdOverlay.h"
#include "engine/services/DesktopAdSdk.h"
#include "engine/services/Services.h"
#include "support/SceneHarness.h"

namespace sky::app {
namespace {

// A desktop test ad, shown over a scene whose world hit tester counts the touches it gets.
class AdOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopAdSetup setup;
    setup.fillProbability = 1.0f;
    auto sdk = std::make_shared<DesktopAdSdk>(setup);
    ads = sdk.get();
    Services services;
    services.ads = sdk;
    Services::Install(services);
    h.scene().input().AddHitTester(100, [this](glm::vec2) {
      ++worldTouches;
      return TouchHit{};
    });
  }
  void Tick(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      ads->Tick(1.0f / 60);
      h.Step();
    }
  }
  void Tap(glm::vec2 reference) {
    const glm::vec2 pixel =
        reference * glm::vec2(Screen::width(), Screen::height()) / glm::vec2(1080, 1920);
    h.TouchDown(pixel);
    h.Step();
    h.TouchUp(pixel);
    h.Step();
  }

  testing::SceneHarness h;
  AdOverlay overlay{h.scene()};
  DesktopAdSdk* ads = nullptr;
  int worldTouches = 0;
};

TEST_F(AdOverlayTest, ShownAdIsDrawnTakesTouchesAndClosesAfterItsCountdown) {
  ads->Initialize([](const AdSdkConfiguration&) {});
  Tick(0.5f);
  ads->LoadInterstitial("inter");
  Tick(1.5f);
  ASSERT_TRUE(ads->IsInterstitialReady("inter"));
  ads->ShowInterstitial("inter");
  Tick(0.1f);
  ASSERT_TRUE(ads->Screen().shown);

  UiMesh mesh;
  overlay.Build(mesh, {540, 960});
  EXPECT_FALSE(mesh.vertices().empty());

  const AdRect close = ads->Screen().closeButton;
  Tap(close.min + close.size * 0.5f);  // too early: the countdown is still running
  EXPECT_TRUE(ads->Screen().shown);
  Tick(6.0f);
  Tap(close.min + close.size * 0.5f);
  EXPECT_FALSE(ads->Screen().shown);
  EXPECT_EQ(worldTouches, 0) << "touches on an ad must not reach the game";

  Tap({540, 900});  // with the ad gone the game gets the touch again
  EXPECT_EQ(worldTouches, 1);
}

}  // namespace
}  // namespace sky::app
