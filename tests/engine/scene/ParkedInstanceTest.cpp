// A prefab copy made ready while a level loads and shown later: awake but out of play until then,
// and its first showing runs only what a fresh copy would run after its Awake.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CallLog.h"
#include "engine/assets/Prefab.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

using testing::CallLog;
using testing::Recorder;
using Lines = std::vector<std::string>;

class Early : public Recorder {
 public:
  static constexpr int kExecutionOrder = -100;
};

class ParkedInstanceTest : public ::testing::Test {
 protected:
  ParkedInstanceTest() {
    CallLog().clear();
    testing::LogFrameCallbacks() = true;
    // The child's early type wakes first although it sits below the root.
    GameObject* root = prefab.AddObject("body", nullptr);
    testing::NextLabel() = "root";
    root->AddComponent<Recorder>();
    testing::NextLabel() = "part";
    prefab.AddObject("part", root)->AddComponent<Early>();
  }
  ~ParkedInstanceTest() override { testing::LogFrameCallbacks() = true; }

  Prefab prefab{"body"};
  testing::SceneHarness h;
};

TEST_F(ParkedInstanceTest, WakesAtOnceAndJoinsPlayOnlyWhenShown) {
  GameObject* body =
      h.scene().InstantiateParked(prefab, {1, 2, 3}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(CallLog(), (Lines{"part.Awake", "root.Awake"}));
  EXPECT_FALSE(body->activeSelf());
  EXPECT_EQ(body->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(h.scene().Find("body"), nullptr);
  EXPECT_EQ(h.scene().FindObjectOfType<Early>(), nullptr);

  h.Step(3);
  EXPECT_EQ(CallLog().size(), 2u) << "a parked copy gets no frame callbacks";

  CallLog().clear();
  body->SetActive(true);
  EXPECT_EQ(CallLog(), (Lines{"part.OnEnable", "root.OnEnable"})) << "no second Awake";
  testing::LogFrameCallbacks() = false;
  h.Step();
  EXPECT_EQ(CallLog(), (Lines{"part.OnEnable", "root.OnEnable", "part.Start", "root.Start"}));
  EXPECT_EQ(h.scene().Find("body"), body);
}

TEST_F(ParkedInstanceTest, NeverShownGoesWithTheScene) {
  {
    testing::SceneHarness other;
    other.scene().InstantiateParked(prefab, {}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    CallLog().clear();
  }
  EXPECT_EQ(CallLog(), (Lines{"root.OnDestroy", "part.OnDestroy"}))
      << "destroyed with the scene, never disabled: it was never enabled";
}

TEST_F(ParkedInstanceTest, EmptyPrefabIsReportedAndMakesNothing) {
  Prefab empty("nothing");
  const size_t before = h.scene().objectCount();
  EXPECT_EQ(h.scene().InstantiateParked(empty, {}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), nullptr);
  EXPECT_EQ(h.scene().objectCount(), before);
}

}  // namespace
}  // namespace sky
