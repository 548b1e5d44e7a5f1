// What animation and the camera rig cost a frame: a platform's worth of humanoids running the
// shipped clips (12 bones each, one blending), and the live virtual camera framing a group.

#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/TargetGroup.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace {

const char* const kBones[][2] = {{"Hips", ""},
                                 {"Spine", "Hips"},
                                 {"Chest", "Spine"},
                                 {"Head", "Chest"},
                                 {"UpperArm.L", "Chest"},
                                 {"LowerArm.L", "UpperArm.L"},
                                 {"UpperArm.R", "Chest"},
                                 {"LowerArm.R", "UpperArm.R"},
                                 {"UpperLeg.L", "Hips"},
                                 {"LowerLeg.L", "UpperLeg.L"},
                                 {"UpperLeg.R", "Hips"},
                                 {"LowerLeg.R", "UpperLeg.R"}};

bool LoadAssets() {
  static const bool loaded = [] {
    sky::Log::SetMinLevel(sky::LogLevel::Error);
    sky::RegisterAnimationAssets();
    sky::RegisterAnimationComponents();
    return sky::AssetDatabase::Instance().LoadAll(SKY_ASSETS_DIR);
  }();
  return loaded;
}

sky::Animator* MakeHumanoid(sky::Scene& scene, int i) {
  sky::GameObject* root = scene.CreateGameObject(sky::Str("Enemy", i));
  std::map<std::string, sky::Transform*> made;
  for (const auto& bone : kBones) {  // parents come before their children
    sky::Transform* parent = bone[1][0] ? made.at(bone[1]) : &root->transform();
    made[bone[0]] = &scene.CreateGameObject(bone[0], parent)->transform();
  }
  auto* animator = root->AddComponent<sky::Animator>();
  animator->controller = sky::AssetRef<sky::AnimatorController>("Humanoid");
  return animator;
}

// One animation frame of eight humanoids: half running, one of them blending into a punch.
void BM_AnimatorSystemEightHumanoids(benchmark::State& state) {
  if (!LoadAssets()) return state.SkipWithError("assets folder missing");
  sky::Scene scene;
  for (int i = 0; i < 8; ++i) {
    sky::Animator* a = MakeHumanoid(scene, i);
    a->SetInteger("Action", i % 2);
    if (i == 0) a->SetTrigger("Punch");
  }
  sky::AnimatorSystem& system = sky::AnimatorSystem::Of(scene);
  for (auto _ : state) system.Step(1.0f / 60.0f, 1.0f / 60.0f);
}
BENCHMARK(BM_AnimatorSystemEightHumanoids);

// One camera frame: the live camera follows a player and frames a group of six.
void BM_CameraBrainSixMembers(benchmark::State& state) {
  sky::Scene scene;
  sky::GameObject* player = scene.CreateGameObject("Player");
  auto* group = scene.CreateGameObject("Group")->AddComponent<sky::TargetGroup>();
  for (int i = 0; i < 6; ++i) {
    sky::GameObject* enemy = scene.CreateGameObject("Enemy");
    enemy->transform().SetPosition({float(i * 2 - 5), 0.0f, float(6 + i % 3)});
    group->AddMember(enemy->transform(), i == 0 ? 1.0f : 0.2f);
  }
  sky::GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  auto* vcam = scene.CreateGameObject("Virtual Camera")->AddComponent<sky::VirtualCamera>();
  vcam->follow = &player->transform();
  vcam->lookAt = &group->transform();
  sky::CameraBrain& brain = sky::CameraBrain::Of(scene);
  for (auto _ : state) brain.Step(1.0f / 60.0f);
}
BENCHMARK(BM_CameraBrainSixMembers);

}  // namespace

BENCHMARK_MAIN();
