#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

std::vector<std::string> g_log;
std::string g_nextLabel = "?";  // AddComponent runs Awake before it returns

// Records every lifecycle callback as "<name>.<Callback>".
class Recorder : public Component {
 public:
  std::string label = g_nextLabel;
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void FixedUpdate() override { Log("FixedUpdate"); }
  void Update() override { Log("Update"); }
  void LateUpdate() override { Log("LateUpdate"); }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  void Log(const char* what) { g_log.push_back(label + "." + what); }
};

class First : public Recorder {
 public:
  static constexpr int kExecutionOrder = -100;
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  Recorder* Add(GameObject* go, const std::string& label) {
    g_nextLabel = label;
    return go->AddComponent<Recorder>();
  }
  testing::SceneHarness h;
};

TEST_F(LifecycleTest, FirstFrameOrder) {
  Add(h.Create("a"), "a");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_log.clear();
  h.Step();  // 1/60 s owes no fixed step yet
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, TypeUpdateFlagsFollowOverrides) {
  struct Plain : Component {};
  EXPECT_TRUE(TypeInfo<Recorder>().hasUpdate);
  EXPECT_FALSE(TypeInfo<Plain>().hasUpdate);
  EXPECT_FALSE(TypeInfo<Plain>().hasFixedUpdate);
}

}  // namespace
}  // namespace sky
