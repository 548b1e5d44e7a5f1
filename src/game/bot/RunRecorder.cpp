#include "game/bot/RunRecorder.h"

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/core/CoinManager.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/progression/FileManager.h"

namespace game {
namespace {

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string ToJsonLine(const AttemptRecord& r) {
  return sky::Str("{\"level\":", r.level, ",\"template\":", Quoted(r.templateName),
                  ",\"type\":", Quoted(r.type), ",\"result\":", Quoted(r.result),
                  ",\"frames\":", r.frames, ",\"coins\":", r.coins, ",\"total\":", r.total,
                  ",\"skins\":", r.skins, "}");
}

RunRecorder::RunRecorder(sky::Scene& scene, RunRecorderSetup setup)
    : scene_(scene), setup_(std::move(setup)) {}

void RunRecorder::OnSceneLoaded() {
  if (setup_.paused && setup_.paused()) return;
  // A reload before a result (the space key, a replay from a screen) still ends the attempt.
  if (running_ && !ended_) Finish("abandoned");
  if (running_) Report();
  running_ = false;
  if (setup_.attempts > 0 && finished_ >= setup_.attempts) return;
  Begin();
}

void RunRecorder::Begin() {
  current_ = {};
  GameManager* gm = GameManager::Instance();
  if (!gm || !gm->levelManager) return;  // not the game scene: nothing to time
  LevelManager& levels = *gm->levelManager;
  current_.level = levels.GetLevel();
  if (Level* level = levels.currentLevel.get()) {
    current_.templateName = level->gameObject().name;
    const int type = static_cast<int>(level->levelType);
    current_.type =
        type >= 0 && type < static_cast<int>(std::size(sky::EnumNames<LevelType>::names))
            ? sky::EnumNames<LevelType>::names[type]
            : sky::Str(type);
  }
  running_ = true;
  ended_ = false;
  startTime_ = scene_.clock().time();
}

void RunRecorder::OnAfterUpdate() {
  if (!running_) return;
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  if (!ended_) {
    ++current_.frames;
    if (gm->gameState == GameState::Completed) return Finish("completed");
    if (gm->gameState == GameState::GameOver) return Finish("gameover");
    if (scene_.clock().time() - startTime_ > setup_.attemptLimitSeconds) {
      Finish("timeout");
      gm->Replay();
    }
    return;
  }
  if (scene_.clock().time() - endTime_ > setup_.reloadGraceSeconds) {
    sky::Log::Warning(sky::Str("the end screen of ", current_.templateName,
                               " did not move on; reloading the level"));
    endTime_ = scene_.clock().time();
    gm->Replay();
  }
}

void RunRecorder::Finish(const char* result) {
  ended_ = true;
  endTime_ = scene_.clock().time();
  current_.result = result;
  if (GameManager* gm = GameManager::Instance(); gm && gm->coinManager) {
    current_.coins = gm->coinManager->LevelCoin();
  }
  ++finished_;
}

void RunRecorder::Report() {
  current_.total = sky::Preferences::GetInt("Coin", 0);
  GameManager* gm = GameManager::Instance();
  if (const FileManager* files = gm ? gm->fileManager.get() : nullptr) {
    for (const FileManager::GunDataPtr& skin : files->gunSkins) current_.skins += skin->unlocked;
  }
  if (setup_.onAttempt) setup_.onAttempt(current_);
  if (setup_.attempts > 0 && finished_ >= setup_.attempts) scene_.RequestQuit();
}

}  // namespace game
