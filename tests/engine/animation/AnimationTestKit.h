#pragma once
// Shared pieces of the animation tests: clips and controllers made from JSON text and added as
// assets under names unique to each test, a component that records the events it receives, and
// a small rig of named bones.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationFiles.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "support/SceneHarness.h"

namespace sky::testing {

// Adds a clip read from `json`; the test fails if the text has problems.
inline const AnimationClip& AddClip(const std::string& name, const std::string& json) {
  std::vector<AssetProblem> problems;
  auto clip = ClipFromText(name, json, name + ".json", problems);
  for (const AssetProblem& p : problems) ADD_FAILURE() << p.ToString();
  return Assets<AnimationClip>::Add(name, std::move(clip));
}

inline const AnimatorController& AddController(const std::string& name, const std::string& json) {
  std::vector<AssetProblem> problems;
  auto controller = ControllerFromText(name, json, name + ".json", problems);
  for (const AssetProblem& p : problems) ADD_FAILURE() << p.ToString();
  return Assets<AnimatorController>::Add(name, std::move(controller));
}

// Records the animation events it is sent, in order.
class EventLog : public Component {
 public:
  std::vector<std::string> calls;
  void Shoot() { calls.push_back("Shoot"); }
  void Step() { calls.push_back("Step"); }
  static void Describe(FieldSet<EventLog>& f) {
    f.Message("Shoot", &EventLog::Shoot).Message("Step", &EventLog::Step);
  }
  int Count(const std::string& name) const {
    int n = 0;
    for (const std::string& c : calls) n += c == name;
    return n;
  }
};

inline void RegisterTestTypes() {
  ComponentRegistry::Register<EventLog>("TestEventLog");
}

// An object with an Animator playing `controller` and a child "Bone" (and "Bone/Tip").
struct Rig {
  GameObject* root = nullptr;
  Transform* bone = nullptr;
  Animator* animator = nullptr;
  EventLog* log = nullptr;
};

inline Rig MakeRig(SceneHarness& h, const std::string& controller) {
  RegisterTestTypes();
  Rig rig;
  rig.root = h.Create("Rig");
  GameObject* bone = h.Create("Bone", rig.root);
  h.Create("Tip", bone);
  rig.bone = &bone->transform();
  rig.log = rig.root->AddComponent<EventLog>();
  rig.animator = rig.root->AddComponent<Animator>();
  rig.animator->controller = AssetRef<AnimatorController>(controller);
  return rig;
}

}  // namespace sky::testing
