#include "Bootstrap.h"

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/Audio.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/Log.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/puppet/Puppet.h"
#include "engine/render/Camera.h"
#include "engine/render/FaceTextures.h"
#include "engine/render/GlProgram.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Services.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/time/Random.h"
#include "engine/ui/RegisterUi.h"
#include "game/GameComponents.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/FramingProbe.h"
#include "game/bot/RunRecorder.h"
#include "game/bot/TouchStorm.h"
#include "game/core/LevelManager.h"
#include "game/core/SceneLoader.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

namespace sky::app {
namespace {

// Owns the sound device and ticks the platform services on real time, so that ads keep running
// while the game is frozen under them.
class PlatformSystem : public SceneSystem {
 public:
  explicit PlatformSystem(const AudioSetup& audio) : audio_(std::make_unique<Audio>(audio)) {}
  void OnBeforeUpdate() override {
    Services::Current().Tick(static_cast<float>(Scene::Current()->clock().unscaledDeltaTime()));
  }

 private:
  std::unique_ptr<Audio> audio_;
};

// The bot and the attempt log join before the first scene load, so they see every level.
void AddPlayers(Scene& scene, const Options& options) {
  // The storm has the screen in bursts; the bot plays between them, and the attempt log starts
  // once the storm is spent.
  std::function<bool()> storming;
  std::function<bool()> stormLeft;
  if (options.touchStorm > 0) {
    game::TouchStormSetup storm;
    storm.events = options.touchStorm;
    storm.seed = options.seed.value_or(1);
    game::TouchStorm* touches = &scene.AddSystem<game::TouchStorm>(storm);
    storming = [touches] { return touches->Storming(); };
    stormLeft = [touches] { return !touches->Done(); };
  }
  if (options.autoplay) {
    game::AutoPlayerSetup bot;
    bot.mode = options.bot == "idle"       ? game::BotMode::Idle
               : options.bot == "newcomer" ? game::BotMode::Newcomer
                                           : game::BotMode::Play;
    bot.newcomer.seed = static_cast<uint32_t>(options.seed.value_or(1));
    bot.trace = std::getenv("SKYTETHER_BOT_TRACE") != nullptr;
    bot.paused = storming;
    game::AutoPlayer::Of(scene, bot);
  }
  if (options.framing) game::FramingProbe::Of(scene);
  if (options.levels > 0) {
    game::RunRecorderSetup run;
    run.attempts = options.levels;
    run.paused = stormLeft;
    run.still = options.still;
    run.onAttempt = [](const game::AttemptRecord& record) {
      std::printf("%s\n", game::ToJsonLine(record).c_str());
      std::fflush(stdout);
    };
    scene.AddSystem<game::RunRecorder>(scene, std::move(run));
  }
}

// One game per data folder: two copies would each write their whole preferences and skin file
// as they hold them, and the later write would take back what the other earned or bought.
bool OpenDataFolder() {
  const DataFolder folder(DataFolder::Resolve());
  std::string busy;
  if (!folder.LockForThisProcess(&busy)) {
    Log::Error(Str("cannot start: ", busy));
    return false;
  }
  // Said once, before the first write fails: the game still plays, but the player must know.
  const std::string unwritable = folder.CheckWritable();
  if (!unwritable.empty()) Log::Error(Str("progress will not be saved: ", unwritable));
  Preferences::Open(folder.Path());
  return true;
}

std::string AssetRoot(const Options& options) {
  return options.assets.empty() ? AssetDatabase::DefaultRoot() : options.assets;
}

}  // namespace

void RegisterTypes() {
  RegisterPhysicsComponents();
  RegisterNavigationComponents();
  RegisterPuppetComponents();
  RegisterAnimationAssets();
  RegisterAnimationComponents();
  RegisterCameraComponents();
  RegisterRenderComponents();
  RegisterUiComponents();
  game::RegisterGameComponents();
}

AudioSetup AudioFor(const Options& options) {
  AudioSetup audio;
  audio.soundsFolder = AssetRoot(options) + "/sounds";
  audio.openDevice = !options.headless;
  return audio;
}

bool PrepareEngine(const Options& options) {
  RegisterTypes();
  if (!options.dataDir.empty()) DataFolder::SetOverride(options.dataDir);
  if (!OpenDataFolder()) return false;
  Random::InitState(options.seed.value_or(static_cast<uint64_t>(std::random_device{}())));

  AssetDatabase& assets = AssetDatabase::Instance();
  const std::string root = AssetRoot(options);
  if (!assets.LoadAll(root)) return false;
  // A start-up scene that is missing or built nothing would run an empty game that looks fine.
  const Prefab* first = assets.FindPrefab(options.scene);
  if (!first || first->roots().empty()) {
    Log::Error(Str("cannot start: the scene '", options.scene, "' ",
                   first ? "has no objects (see the problems above)" : "does not exist", " in ",
                   root, "/scenes"));
    return false;
  }
  // So would a loading screen whose next scene is missing: it stays up for good.
  for (const GameObject* object : first->roots()) {
    for (const game::SceneLoader* loader :
         object->GetComponentsInChildren<game::SceneLoader>(true)) {
      if (assets.HasPrefab(loader->nextScene)) continue;
      Log::Error(Str("cannot start: the scene '", options.scene, "' loads the scene '",
                     loader->nextScene, "', which does not exist in ", root, "/scenes"));
      return false;
    }
  }
  if (!options.levelTemplate.empty() && !assets.HasPrefab(options.levelTemplate)) {
    Log::Error(Str("--level-template: there is no template \"", options.levelTemplate, "\" under ",
                   root, "/prefabs"));
    return false;
  }
  game::LevelManager::SetTemplateOverride(options.levelTemplate);
  // A start past the loading screen builds every template now, as that screen would: a template
  // first met in play (a death puff, a loose piece) would otherwise be parsed mid-frame.
  if (options.scene != kStartScene) assets.BuildAll();
  // Ready before the renderer asks for them (it is made on the main thread, after the window).
  for (FaceKind kind : kAllFaces) CachedFace(kind, RendererSetup{}.faceTextureSize);
  return true;
}

std::unique_ptr<Scene> MakeScene(const Options& options) {
  SceneSetup setup;
  setup.loader = [](Scene& scene, std::string_view name) {
    return AssetDatabase::Instance().InstantiateScene(scene, name);
  };
  ServicesSetup services;
  services.offline = options.offline;
  services.online = options.online;
  services.hapticsLog = options.hapticsLog;
  if (options.adFill >= 0.0f) services.ads.fillProbability = options.adFill;
  Services::Install(Services::Desktop(services));
  auto scene = std::make_unique<Scene>(std::move(setup));
  scene->AddSystem<PlatformSystem>(AudioFor(options));
  // Frame hooks run in this order: physics steps, then agents move, then drawing is prepared.
  PhysicsSystem::Of(*scene).SetTouchCamera([]() -> std::optional<TouchCamera> {
    Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const CameraView view = camera->View();
    return TouchCamera{view.viewProjection, view.viewport};
  });
  NavigationSystem::Of(*scene);
  AnimatorSystem::Of(*scene);
  CameraBrain::Of(*scene);
  return scene;
}

std::unique_ptr<Scene> PrepareScene(const Options& options) {
  if (!PrepareEngine(options)) return nullptr;
  return MakeScene(options);
}

void StartScene(Scene& scene, const Options& options, bool gpu) {
  RendererSetup renderer;
  renderer.device = gpu ? RenderDevice::Gles : RenderDevice::None;
  renderer.levelOfDetail = !options.fullDetail;
  // Linked shaders are kept between runs: compiling them is most of a cold renderer's start.
  if (gpu) SetGlProgramCacheFolder(DataFolder::Persistent().FilePath("shader-cache"));
  scene.AddSystem<RenderSystem>(Renderer::Create(renderer));
  scene.onEndFrame().Connect([] { Preferences::EndFrame(); });
  AddPlayers(scene, options);
  scene.LoadScene(options.scene);
}

std::unique_ptr<Scene> StartEngine(const Options& options, bool gpu) {
  std::unique_ptr<Scene> scene = PrepareScene(options);
  if (scene) StartScene(*scene, options, gpu);
  return scene;
}

void StopEngine(std::unique_ptr<Scene> scene) {
  // The level-up flag only lives from a completed level to the next scene, never across runs.
  if (scene) {
    for (game::LevelManager* levels : scene->FindObjectsOfType<game::LevelManager>()) {
      levels->OnApplicationQuit();
    }
  }
  scene.reset();
  Preferences::Close();
}

}  // namespace sky::app
