/*
 * Follows level attempts from one scene load to the next and hands each one over as a record.
 * OnSceneLoaded closes the previous attempt and begins a new one; OnAfterUpdate counts its frames
 * and calls Finish on a win, a loss or the time limit. Finish takes the figures as the level ends,
 * while Report waits for the next load, so the saved coin total and unlocked skins include what
 * changed on the end screen. Two timeouts keep a run moving: one replays a level whose end screen
 * lingers, the other quits when no attempt starts.
 */
#include "game/bot/RunRecorder.h"

#include <cstdio>

#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/bot/AutoPlayer.h"
#include "game/bot/FramingProbe.h"
#include "game/core/CoinManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/SaveKeys.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/RagdollController.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/player/Skins.h"
#include "game/progression/EnvironmentManager.h"
#include "game/progression/FileManager.h"
#include "game/shop/SkinManager.h"

namespace game {
namespace {

// Puts a backslash before quotes and backslashes, so a name such as a"b stays one JSON string.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// {"Normal":4,"Gun":1}: the types present, in EnemyType order.
std::string EnemiesJson(const std::array<int, 6>& counts) {
  std::string out = "{";
  for (size_t type = 0; type < counts.size(); ++type) {
    if (counts[type] == 0) continue;
    // A length above 1 means an entry already follows the opening brace, so skipped types leave no
    // stray comma.
    if (out.size() > 1) out += ',';
    out += sky::Str(Quoted(sky::EnumNames<EnemyType>::names[type]), ":", counts[type]);
  }
  return out + "}";
}

// The ragdoll's type wins when an object carries both components; an object with neither counts as
// Normal.
int EnemyTypeOf(const sky::GameObject& enemy) {
  if (const RagdollController* ragdoll = enemy.GetComponent<RagdollController>()) {
    return static_cast<int>(ragdoll->enemyType);
  }
  if (const Enemy* animated = enemy.GetComponent<Enemy>()) {
    return static_cast<int>(animated->enemyType);
  }
  return static_cast<int>(EnemyType::Normal);
}

std::string QuotedList(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? "," : "") + Quoted(items[i]);
  return out + "]";
}

// The level's chain as built (the level assembles it after the attempt began).
std::vector<std::string> PlatformTypes(const Level& level) {
  std::vector<std::string> types;
  for (const sky::Ref<Platform>& platform : level.platforms) {
    if (!platform) continue;
    // A value outside the name table is written as its number, so the table is never indexed past
    // its end.
    const int type = static_cast<int>(platform->platformType);
    const bool named =
        type >= 0 && type < static_cast<int>(std::size(sky::EnumNames<PlatformType>::names));
    types.push_back(named ? sky::EnumNames<PlatformType>::names[type] : sky::Str(type));
  }
  return types;
}

// The built platforms by name (each is named after its template), in chain order.
std::string ChainOf(const GameManager& gm) {
  const Level* level = gm.levelManager ? gm.levelManager->currentLevel.get() : nullptr;
  std::string chain;
  if (!level) return chain;
  for (const sky::Ref<Platform>& platform : level->platforms) {
    if (!platform) continue;
    if (!chain.empty()) chain += '+';
    chain += platform->gameObject().name;
  }
  return chain;
}

}  // namespace

// The still and framing parts bring their own leading comma and stay empty when nothing was
// measured, so the line is valid JSON with or without them.
std::string ToJsonLine(const AttemptRecord& r) {
  std::string framing;
  if (r.framingFrames > 0) {
    char figures[120];
    std::snprintf(figures, sizeof figures,
                  ",\"framing\":{\"frames\":%d,\"framed\":%.3f,\"minEnemyHeight\":%.3f}",
                  r.framingFrames, r.framed, r.minEnemyHeight);
    framing = figures;
  }
  std::string still;
  if (r.stillFrames >= 0) {
    char seconds[40];
    // Frames become seconds at 60 a second: 90 frames are written as 1.50.
    std::snprintf(seconds, sizeof seconds, ",\"still\":%.2f", r.stillFrames / 60.0);
    still = seconds;
  }
  return sky::Str("{\"level\":", r.level, ",\"template\":", Quoted(r.templateName),
                  ",\"type\":", Quoted(r.type), ",\"result\":", Quoted(r.result),
                  ",\"frames\":", r.frames, ",\"coins\":", r.coins, ",\"total\":", r.total,
                  ",\"skins\":", r.skins, ",\"enemies\":", EnemiesJson(r.enemies),
                  ",\"gun\":", r.gun, ",\"theme\":", r.theme,
                  ",\"platforms\":", QuotedList(r.platforms), ",\"chain\":", Quoted(r.chain),
                  ",\"environment\":", r.environment, still, framing, "}");
}

// The idle time starts at construction, so a run whose first attempt never begins is also caught
// by the stall watch.
RunRecorder::RunRecorder(sky::Scene& scene, RunRecorderSetup setup)
    : scene_(scene), setup_(std::move(setup)), idleSince_(scene.clock().unscaledTime()) {}

void RunRecorder::OnSceneLoaded() {
  if (setup_.paused && setup_.paused()) return;
  // A reload before a result (the space key, a replay from a screen) still ends the attempt.
  if (running_ && !ended_) Finish("abandoned");
  // Report must come before Begin, which clears current_. An attempt that already ended keeps its
  // result and is only reported here.
  if (running_) Report();
  running_ = false;
  // A limit of zero or less means attempts go on without end.
  if (setup_.attempts > 0 && finished_ >= setup_.attempts) return;
  Begin();
}

void RunRecorder::Begin() {
  current_ = {};
  GameManager& gm = GameContext::Of(scene_).game();
  // running_ is still false here, so the stall watch keeps counting until a game scene loads.
  if (!gm.levelManager) return;  // not the game scene: nothing to time
  LevelManager& levels = *gm.levelManager;
  current_.level = levels.GetLevel();
  if (Level* level = levels.currentLevel.get()) {
    current_.templateName = level->gameObject().name;
    const int type = static_cast<int>(level->levelType);
    current_.type =
        type >= 0 && type < static_cast<int>(std::size(sky::EnumNames<LevelType>::names))
            ? sky::EnumNames<LevelType>::names[type]
            : sky::Str(type);
  }
  // The probe outlives reloads; without this reset its figures would mix several attempts.
  if (FramingProbe* probe = scene_.GetSystem<FramingProbe>()) probe->Reset();
  if (const EnvironmentManager* environments = gm.environmentManager.get()) {
    current_.environment = environments->environmentIndex;
  }
  running_ = true;
  ended_ = false;
  // Attempt and end screen times are taken from time(), the stall watch's from unscaledTime(); a
  // start and its check must use the same clock.
  startTime_ = scene_.clock().time();
}

void RunRecorder::OnAfterUpdate() {
  if (!running_) return WatchForStall();
  // Between a reload and the new game manager's creation the attempt stands still.
  GameManager* gm = GameContext::Of(scene_).registeredGame();
  if (!gm) return;
  if (!ended_) {
    ++current_.frames;
    // Called on each play frame, but only the first call counts, so later changes to the enemy
    // lists do not alter the record.
    if (gm->gameState == GameState::Play) CountEnemies();
    if (gm->gameState == GameState::Completed) return Finish("completed");
    if (gm->gameState == GameState::GameOver) return Finish("gameover");
    if (scene_.clock().time() - startTime_ > setup_.attemptLimitSeconds) {
      // Finish sets ended_ first, so the load that follows the replay reports "timeout" and not
      // "abandoned".
      Finish("timeout");
      gm->Replay();
    }
    return;
  }
  if (scene_.clock().time() - endTime_ > setup_.reloadGraceSeconds) {
    sky::Log::Warning(sky::Str("the end screen of ", current_.templateName,
                               " did not move on; reloading the level"));
    // Restarting the wait gives the replay a full grace period of its own; otherwise the warning
    // and the replay would repeat every frame.
    endTime_ = scene_.clock().time();
    gm->Replay();
  }
}

void RunRecorder::WatchForStall() {
  const double now = scene_.clock().unscaledTime();
  if (stalled_ || (setup_.paused && setup_.paused())) {
    // Paused time does not count as idle: the full stall time starts afresh once the pause is
    // over.
    idleSince_ = now;
    return;
  }
  if (setup_.attempts > 0 && finished_ >= setup_.attempts) return;  // quitting
  if (now - idleSince_ <= setup_.stallSeconds) return;
  // Set once and not cleared here, so the error and the quit request are issued a single time.
  stalled_ = true;
  const GameManager* gm = GameContext::Of(scene_).registeredGame();
  sky::Log::Error(sky::Str("no level attempt started in ", setup_.stallSeconds, " s (", finished_,
                           " of ", setup_.attempts, " attempts done, game state ",
                           gm ? sky::Str(static_cast<int>(gm->gameState)) : std::string("none"),
                           "); the game is stuck, stopping the run"));
  scene_.RequestQuit();
}

void RunRecorder::CountEnemies() {
  if (current_.enemiesCounted) return;
  // Marked before the level is looked up, so a missing level leaves the counts at zero and is not
  // tried again.
  current_.enemiesCounted = true;
  GameManager& gm = GameContext::Of(scene_).game();
  const Level* level = gm.levelManager ? gm.levelManager->currentLevel.get() : nullptr;
  if (!level) return;
  for (const sky::Ref<Platform>& platform : level->platforms) {
    if (!platform) continue;
    for (const sky::Ref<sky::GameObject>& enemy : platform->enemies) {
      if (!enemy) continue;
      const int type = EnemyTypeOf(*enemy);
      // The type is used as an index, so a value outside the array is left out of the counts.
      if (type >= 0 && type < static_cast<int>(current_.enemies.size())) ++current_.enemies[type];
    }
  }
}

void RunRecorder::Finish(const char* result) {
  // A level lost or won before play began (never, as the game stands) still names its enemies.
  CountEnemies();
  ended_ = true;
  // Starts the grace period that OnAfterUpdate gives the end screen.
  endTime_ = scene_.clock().time();
  current_.result = result;
  GameManager& gm = GameContext::Of(scene_).game();
  if (gm.coinManager) current_.coins = gm.coinManager->LevelCoin();
  if (const FramingProbe* probe = scene_.GetSystem<FramingProbe>()) {
    current_.framingFrames = probe->figures().frames;
    current_.framed = probe->figures().FramedShare();
    current_.minEnemyHeight = probe->figures().minEnemyHeight;
  }
  const Level* level = gm.levelManager ? gm.levelManager->currentLevel.get() : nullptr;
  if (level) current_.platforms = PlatformTypes(*level);
  // What the player saw: the gun in the hand and the interface theme.
  const Player* player = GameContext::Of(scene_).player();
  const Skins* guns = player ? player->gameObject().GetComponent<Skins>() : nullptr;
  // -1 stands for no player or no Skins component, which keeps it apart from gun 0; the theme
  // below does the same for an empty list.
  current_.gun = guns ? guns->ShownGun() : -1;
  const SkinManager& themes = GameContext::Of(scene_).skins();
  current_.theme = !themes.skins.empty() ? themes.SelectedIndex() : -1;
  current_.chain = ChainOf(gm);
  // Without the still setting the bot is not looked up and stillFrames keeps its initial value,
  // which decides whether ToJsonLine writes it.
  if (const AutoPlayer* bot = setup_.still ? scene_.GetSystem<AutoPlayer>() : nullptr) {
    current_.stillFrames = bot->longestStillFrames();
  }
  // Counted here and not in Report, so by the time the attempt is reported the limit check already
  // includes it.
  ++finished_;
}

void RunRecorder::Report() {
  current_.total = save::Get(save::kCoin, 0);
  GameManager& gm = GameContext::Of(scene_).game();
  if (const FileManager* files = gm.fileManager.get()) {
    for (const FileManager::GunDataPtr& skin : files->gunSkins) current_.skins += skin->unlocked;
  }
  // The callback gets the last record before the quit is requested below.
  if (setup_.onAttempt) setup_.onAttempt(current_);
  // Idle time is measured from the latest report, so the length of the attempt itself does not
  // count towards a stall.
  idleSince_ = scene_.clock().unscaledTime();
  if (setup_.attempts > 0 && finished_ >= setup_.attempts) scene_.RequestQuit();
}

}  // namespace game
