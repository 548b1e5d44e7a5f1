/*
 * Checks that a signal calls its listeners in the order they connected, tolerates connects and
 * disconnects during a raise, and outlives the scenes whose components listen to it. The scene
 * tests connect in OnEnable, keep the token and disconnect in OnDisable, so the listener count
 * follows the life of the objects. They share one static signal, so each must leave it without
 * listeners for the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCount.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/signals/Signal.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

TEST(Signal, ConnectRaiseDisconnect) {
  Signal<int, const std::string&> signal;
  signal.Raise(1, "nobody listens");  // no listeners: nothing happens
  std::vector<std::string> got;
  SignalToken a = signal.Connect([&](int n, const std::string& s) { got.push_back("a" + s); });
  SignalToken b =
      signal.Connect([&](int n, const std::string& s) { got.push_back("b" + std::to_string(n)); });
  EXPECT_TRUE(a);
  EXPECT_EQ(signal.listenerCount(), 2);
  signal(7, "x");
  EXPECT_EQ(got, (std::vector<std::string>{"ax", "b7"}));
  signal.Disconnect(a);
  EXPECT_FALSE(a);       // cleared
  signal.Disconnect(a);  // stale and empty tokens are harmless
  // A token that was never issued must be ignored too. Disconnect clears the token it is given, so
  // it needs a variable and not a temporary.
  signal.Disconnect(a = SignalToken{999});
  signal.Raise(8, "y");
  EXPECT_EQ(got, (std::vector<std::string>{"ax", "b7", "b8"}));
  signal.DisconnectAll();
  signal.Raise(9, "z");
  EXPECT_EQ(got.size(), 3u);
  EXPECT_EQ(signal.listenerCount(), 0);
  (void)b;
}

TEST(Signal, ChangesWhileRaising) {
  Signal<> signal;
  std::vector<std::string> got;
  // Declared before the listeners that capture them by reference, and filled in before the first
  // raise reads them.
  SignalToken self, later;
  std::vector<SignalToken> added;
  self = signal.Connect([&] {
    got.push_back("self");
    signal.Disconnect(self);
  });
  signal.Connect([&] {
    got.push_back("connector");
    // Enough new listeners to move the slots while this one runs.
    for (int i = 0; i < 64; ++i) added.push_back(signal.Connect([&] { got.push_back("new"); }));
    // Reads its captures after the slots may have moved, so the running listener has to stay valid
    // through the growth. `later` is disconnected before its turn and must not run in this raise.
    signal.Disconnect(later);
  });
  later = signal.Connect([&] { got.push_back("later"); });
  signal.Raise();
  EXPECT_EQ(got, (std::vector<std::string>{"self", "connector"}));
  got.clear();
  for (SignalToken& t : added) signal.Disconnect(t);
  signal.Raise();
  // The connector adds 64 more each raise; they wait for the next raise again.
  EXPECT_EQ(got, (std::vector<std::string>{"connector"}));
}

TEST(Signal, CopyStartsEmptyAndRaisingAllocatesNothing) {
  Signal<int> original;
  int sum = 0;
  original.Connect([&sum](int n) { sum += n; });
  Signal<int> copy = original;
  copy.Raise(5);
  EXPECT_EQ(sum, 0);
  EXPECT_EQ(copy.listenerCount(), 0);
  Signal<int> moved = std::move(original);
  moved.Raise(2);
  EXPECT_EQ(sum, 2);
  EXPECT_EQ(testing::AllocationsDuring([&] {
              for (int i = 0; i < 100; ++i) moved.Raise(1);
            }),
            0);
  // The raise of 2 and a hundred raises of 1 make 102, so the listener did run while allocations
  // were counted.
  EXPECT_EQ(sum, 102);
}

// A game channel is a static signal; it lives on while scenes load and objects come and go.
Signal<int>& ScoreChanged() {
  // Built on the first call and shared by every test here that calls it.
  static Signal<int> signal;
  return signal;
}

TEST(Signal, StaticSignalOutlivesSceneLoads) {
  struct Listener : Component {
    int last = -1;
    SignalToken token;
    void OnEnable() override {
      // The listener captures this, so it must be disconnected before the component is gone;
      // OnDisable does that with the stored token.
      token = ScoreChanged().Connect([this](int score) { last = score; });
    }
    void OnDisable() override { ScoreChanged().Disconnect(token); }
  };
  SceneSetup setup;
  setup.loader = [](Scene& scene, std::string_view) {
    scene.CreateGameObject("hud")->AddComponent<Listener>();
    return true;
  };
  testing::SceneHarness h(std::move(setup));
  Listener* kept = h.Create("kept")->AddComponent<Listener>();
  // Has to come before the loads, or `kept` would go away with the old scene's objects.
  h.scene().DontDestroyOnLoad(&kept->gameObject());
  h.scene().LoadScene("Level");
  EXPECT_EQ(ScoreChanged().listenerCount(), 2);
  h.scene().LoadScene("Level");  // the old hud disconnects, the new one connects
  EXPECT_EQ(ScoreChanged().listenerCount(), 2);
  ScoreChanged().Raise(3);
  EXPECT_EQ(kept->last, 3);
  kept->gameObject().SetActive(false);
  EXPECT_EQ(ScoreChanged().listenerCount(), 1);
}

TEST(Signal, OutlivesTheScene) {
  {
    // The inner scope destroys the scene first, and its teardown must run OnDisable for the count
    // to reach 0.
    testing::SceneHarness h;
    struct Listener : Component {
      SignalToken token;
      void OnEnable() override {
        token = ScoreChanged().Connect([](int) {});
      }
      void OnDisable() override { ScoreChanged().Disconnect(token); }
    };
    h.Create("x")->AddComponent<Listener>();
    EXPECT_EQ(ScoreChanged().listenerCount(), 1);
  }
  EXPECT_EQ(ScoreChanged().listenerCount(), 0);
  ScoreChanged().Raise(1);  // no scene, no listeners: still fine
}

}  // namespace
}  // namespace sky
