// One offline notice at a time: the publisher's notice, while it is up, keeps the game's
// no-connection strip down; closed, the strip takes over.

#include <gtest/gtest.h>

#include "CoreWorld.h"
#include "game/publisher/NoInternetManager.h"

namespace game::testing {
namespace {

class OfflineNotice : public CoreWorld {
 protected:
  void SetUp() override {
    MakeManagers();
    h.Create("Network")->AddComponent<NetworkManager>();
    sky::GameObject* publisher = h.Create("BVManager");
    publisher->SetActive(false);
    publisher->AddComponent<BVManager>();
    notice = publisher->AddComponent<NoInternetManager>();
    notice->canvas = h.Create("Offline", publisher);
    publisher->SetActive(true);
    h.Step(2);
  }
  NoInternetManager* notice = nullptr;
};

TEST_F(OfflineNotice, StripWaitsForThePublishersNoticeToClose) {
  EXPECT_FALSE(notice->IsShown());
  EXPECT_FALSE(Shown(Panels::NetworkPanel));
  services.network->reachable = false;
  h.StepSeconds(1.05);
  ASSERT_TRUE(notice->IsShown());
  EXPECT_FALSE(Shown(Panels::NetworkPanel));
  h.StepSeconds(2.0);  // the strip's own once-a-second check agrees
  EXPECT_FALSE(Shown(Panels::NetworkPanel));

  notice->Close();
  h.Step();
  EXPECT_TRUE(Shown(Panels::NetworkPanel));
  h.StepSeconds(1.05);
  EXPECT_TRUE(Shown(Panels::NetworkPanel));

  services.network->reachable = true;
  h.StepSeconds(1.05);
  EXPECT_FALSE(Shown(Panels::NetworkPanel));
  EXPECT_FALSE(notice->IsShown());
}

}  // namespace
}  // namespace game::testing
