#include "game/bot/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/services/Services.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "game/bonus/BonusController.h"
#include "game/bot/BotChestRoom.h"
#include "game/bot/BotEncounters.h"
#include "game/bot/GrabScan.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/Muscle.h"
#include "game/enemies/RagdollController.h"
#include "game/platforms/LevelEndChest.h"
#include "game/platforms/Platform.h"
#include "game/player/Player.h"
#include "game/rope/Item.h"
#include "game/rope/RopeWrapper.h"

namespace game {
namespace {

// The buttons a player presses to get from screen to screen, by the message they send, in the
// order the bot prefers them when several are up: claim a new skin (its screen covers the
// others), start a level, try again after a loss, take the multiplied coins, collect the coins
// plainly. A screen the bot must get past adds its button's message here.
constexpr std::string_view kFlowMessages[] = {"Close", "Play", "Replay", "EarnMultiply", "Earn"};
constexpr std::string_view kMultiplyMessage = "EarnMultiply";

// The rank of the button's message in kFlowMessages; -1 when it is not a flow button.
int FlowRank(const sky::UIButton& button, std::string_view* message) {
  for (int rank = 0; rank < static_cast<int>(std::size(kFlowMessages)); ++rank) {
    for (const sky::UiClickBinding& b : button.onClickMessages) {
      if (b.message != kFlowMessages[rank]) continue;
      *message = kFlowMessages[rank];
      return rank;
    }
  }
  return -1;
}

// The bot asks for the multiplied reward on every other level, as a player who sometimes watches
// the video.
bool WantsMultiply() {
  GameManager& gm = GameContext::Of(*sky::Scene::Current()).game();
  LevelManager* levels = gm.levelManager.get();
  return levels && levels->GetLevel() % 2 == 0;
}

// Where the bot lets a ragdoll go: this far sideways and up, in shares of the screen width. The
// drag turns a screen width into 60 units, so a quarter width carries any enemy past the rim.
constexpr float kThrowSideways = 0.26f;
constexpr float kThrowUp = 0.05f;
constexpr int kDragFrames = 10;
constexpr float kStuckDistance = 1.0f;  // metres a body must move between throws to count
constexpr int kHangFrames = 24;
constexpr int kTapFrames = 2;  // a caught boss item is let go this soon
constexpr int kTapRestFrames = 4;

// The mechanic a door key, a tower or the cat needs.
Mechanic MechanicOf(EncounterKind kind) {
  switch (kind) {
    case EncounterKind::Key:
      return Mechanic::Key;
    case EncounterKind::Tower:
      return Mechanic::Tower;
    case EncounterKind::Cat:
      return Mechanic::Cat;
    case EncounterKind::None:
      break;
  }
  return Mechanic::Enemy;
}

Player* CurrentPlayer() {
  GameManager& gm = GameContext::Of(*sky::Scene::Current()).game();
  if (!gm.levelManager) return nullptr;
  Level* level = gm.levelManager->currentLevel.get();
  return level ? level->player.get() : nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(AutoPlayerSetup setup)
    : setup_(setup),
      newcomer_(setup.newcomer),
      rescue_({[this](glm::vec2 p) { Down(p); }, [this](glm::vec2 p) { Move(p); }, [this] { Up(); },
               [this](const glm::vec3& world, glm::vec2* p) { return TouchPoint(world, p); },
               [this](std::string_view line) { Trace(line); }, setup.trace}) {
  // Room for a crowded level's enemies and items, so that the first scan in play fits.
  constexpr size_t kScan = 64;
  grabScan_.reserve(bot::kGrabRoom);
  ragdollScan_.reserve(kScan);
  enemyScan_.reserve(kScan);
  itemScan_.reserve(kScan);
  buttonScan_.reserve(kScan);
  OnSceneLoaded();  // a new bot starts as after a load: the duel set up for its mode
}

AutoPlayer& AutoPlayer::Of(sky::Scene& scene, AutoPlayerSetup setup) {
  if (AutoPlayer* existing = scene.GetSystem<AutoPlayer>()) return *existing;
  return scene.AddSystem<AutoPlayer>(setup);
}

void AutoPlayer::OnSceneLoaded() {
  // Whatever was held belongs to the old level; a fresh scene starts with the finger up.
  rescue_.Reset();
  if (touching_) Up();
  phase_ = Phase::Scan;
  phaseFrames_ = screenFrames_ = settledFrames_ = 0;
  stillFrames_ = longestStill_ = 0;
  havePlayerPosition_ = false;
  multiplyTried_ = false;
  shop_.Reset();
  target_ = {};
  wrapper_ = {};
  reacting_ = false;
  // The gunner's hook is an incoming threat: the newcomer reacts before it ropes it.
  if (IsNewcomer()) duelSetup_.reactFrames = newcomer_.ReactionFrames(Mechanic::Incoming);
  duel_ = BotDuel(duelSetup_);
  puzzles_.Reset();
}

void AutoPlayer::OnAfterUpdate() {
  ++frame_;
  if (setup_.paused && setup_.paused()) return;
  if (AdUp()) return;
  // Between a reload and the new game manager's creation there is nothing to play.
  const GameManager* gm = GameContext::Of(*sky::Scene::Current()).registeredGame();
  if (!gm) return;
  ++phaseFrames_;
  if (gm->gameState != GameState::Play) {
    stillFrames_ = 0;
    rescue_.Reset();
    if (touching_) Up();
    phase_ = Phase::Scan;
    Screens();
    return;
  }
  screenFrames_ = 0;
  stillFrames_ = touching_ || SomethingToTouch() ? 0 : stillFrames_ + 1;
  longestStill_ = std::max(longestStill_, stillFrames_);
  if (setup_.mode == BotMode::Idle) return;
  if (IsNewcomer()) {
    const Player* player = CurrentPlayer();
    if (sky::Scene* scene = sky::Scene::Current()) {
      newcomer_.Frame(*scene, player ? player->currentPlatform.get() : nullptr);
    }
  }
  Fight();
}

// A full-screen ad covers the game: wait for its close button, then press it.
bool AutoPlayer::AdUp() {
  sky::AdSdk* ads = sky::Services::Current().ads.get();
  if (!ads) return false;
  const sky::AdScreenView ad = ads->Screen();
  if (!ad.shown) return false;
  if (touching_) Up();
  phase_ = Phase::Scan;
  // A rewarded video pays only when watched to its end: the bot sits it out, as a player who
  // asked for the multiplied coins does.
  if (ad.format == sky::AdFormat::Rewarded && ad.secondsLeft > 0) return true;
  if (!ad.closeEnabled || ++screenFrames_ < setup_.readFrames) return true;
  screenFrames_ = 0;
  // The ad is laid out on the 1080x1920 portrait reference.
  const glm::vec2 scale(sky::Screen::width() / 1080.0f, sky::Screen::height() / 1920.0f);
  const glm::vec2 p = (ad.closeButton.min + ad.closeButton.size * 0.5f) * scale;
  TraceParts("close the ad at ", p.x, ",", p.y);
  Down(p);
  Up();
  return true;
}

// Presses the one flow button that is on screen once it has been up for a moment.
void AutoPlayer::Screens() {
  sky::Scene* scene = sky::Scene::Current();
  if (!scene) return;
  glm::vec2 shopTap{0.0f};
  if (const BotShop::Act act = shop_.Step(*scene, setup_.readFrames, &shopTap);
      act != BotShop::Act::None) {
    if (act == BotShop::Act::Tap) {
      TraceParts("shop: tap at ", shopTap.x, ",", shopTap.y);
      Down(shopTap);
      Up();
    }
    return;
  }
  if (PlayChestRoom(screenFrames_, setup_.readFrames, [this](glm::vec2 p) {
        TraceParts("chest room tap at ", p.x, ",", p.y);
        Down(p);
        Up();
      }))
    return;
  const sky::UIButton* shown = nullptr;
  std::string_view shownMessage;
  int best = std::numeric_limits<int>::max();
  // Once the multiply button was pressed and the screen is still up, the video did not pay (no
  // network, no video, closed early): the plain collect button ends the level instead.
  const bool multiply = !multiplyTried_ && WantsMultiply();
  scene->FindObjectsOfType(buttonScan_);
  for (sky::UIButton* button : buttonScan_) {
    if (!button->gameObject().activeInHierarchy() || !button->IsInteractable()) continue;
    std::string_view message;
    const int rank = FlowRank(*button, &message);
    if (rank < 0 || rank >= best) continue;
    if (message == kMultiplyMessage && !multiply) continue;
    const sky::RectTransform* rect = button->gameObject().GetComponent<sky::RectTransform>();
    if (!rect || !rect->laidOut() || rect->alpha() < 0.5f) continue;
    // A button under another screen (the home screen's play under the rating prompt) would take
    // no tap: press what is on top first.
    sky::UISystem* ui = scene->GetSystem<sky::UISystem>();
    const sky::RectTransform* top = ui ? ui->ElementAt(rect->screenRect().center()) : rect;
    if (!top || !top->transform().IsChildOf(button->transform())) continue;
    shown = button;
    shownMessage = message;
    best = rank;
  }
  if (!shown) {
    screenFrames_ = 0;
    return;
  }
  if (++screenFrames_ < setup_.readFrames) return;
  screenFrames_ = 0;
  const glm::vec2 p = shown->gameObject().GetComponent<sky::RectTransform>()->screenRect().center();
  TraceParts("tap ", shown->gameObject().name, " at ", p.x, ",", p.y);
  if (shownMessage == kMultiplyMessage) multiplyTried_ = true;
  // A tap: down this frame, up the next (Fight never runs in between: the state is not Play yet).
  Down(p);
  Up();
}

BotHands AutoPlayer::Hands() {
  return {[this](glm::vec2 p) { Down(p); },
          [this](glm::vec2 p) { Move(p); },
          [this] { Up(); },
          [this](const glm::vec3& world, glm::vec2* p) { return TouchPoint(world, p); },
          [this](std::string_view line) { Trace(line); },
          setup_.trace};
}

void AutoPlayer::Fight() {
  if (rescue_.Active()) return rescue_.Step();
  // A duel in the air comes first whenever the finger is free.
  if ((phase_ == Phase::Scan || phase_ == Phase::Rest) && duel_.Step(Hands())) {
    if (IsNewcomer()) newcomer_.Touched(Mechanic::Incoming);
    return;
  }
  if (CatchIncoming()) return;
  switch (phase_) {
    case Phase::Scan:
      if (!PlayerSettled()) return;
      if (rescue_.HookWaiting()) {
        BeginRescue();
        return;
      }
      if (PickTarget()) {
        phase_ = reacting_ ? Phase::React : Phase::Hold;
        phaseFrames_ = 0;
      } else {
        BeginRescue();
      }
      return;
    case Phase::React:
      React();
      return;
    case Phase::Hold:
      Hold();
      return;
    case Phase::Drag:
      Drag();
      return;
    case Phase::Let:
      if (phaseFrames_ >= holdFrames_ || !TargetAlive()) Release(12);
      return;
    case Phase::Rest:
      if (phaseFrames_ >= holdFrames_) {
        phase_ = Phase::Scan;
        phaseFrames_ = 0;
      }
      return;
  }
}

bool AutoPlayer::SomethingToTouch() {
  sky::Scene* scene = sky::Scene::Current();
  const Player* player = CurrentPlayer();
  if (!scene || !player) return false;
  // An encounter island holds its keys, tower, cat, hooks, boss or prizes until it is done.
  const Platform* island = player->currentPlatform.get();
  if (island && !player->Moving() && !island->moveOnStarted() &&
      island->platformType != PlatformType::Normal &&
      island->platformType != PlatformType::Finish) {
    return true;
  }
  glm::vec2 p;
  bot::ScanRagdolls(*scene, grabScan_, ragdollScan_);
  for (RagdollController* enemy : ragdollScan_) {
    if (enemy->ragdollState != RagdollState::Alive || !enemy->spine) continue;
    sky::GameObject* hit = TouchPoint(enemy->spine->transform().position(), &p);
    const Muscle* muscle = hit ? hit->GetComponent<Muscle>() : nullptr;
    if (muscle && muscle->ragdollController.get() == enemy) return true;
  }
  bot::ScanGrabs(*scene, grabScan_, enemyScan_);
  for (EnemyController* enemy : enemyScan_) {
    if (!enemy->canControl) continue;
    sky::GameObject* hit = TouchPoint(enemy->transform().position() + glm::vec3(0, 1, 0), &p);
    if (hit && hit->GetComponentInParent<EnemyController>() == enemy) return true;
  }
  bot::ScanGrabs(*scene, grabScan_, itemScan_);
  for (Item* item : itemScan_) {
    if (!item->canControl) continue;
    sky::GameObject* hit = TouchPoint(item->transform().position(), &p);
    if (hit && hit->GetComponentInParent<Item>() == item) return true;
  }
  return false;
}

bool AutoPlayer::BeginRescue() {
  const Player* player = CurrentPlayer();
  const Platform* island = player ? player->currentPlatform.get() : nullptr;
  const Mechanic mechanic = island ? MechanicOfIsland(island->platformType) : Mechanic::Hook;
  // The newcomer stands still for its reaction first; settledFrames_ counts that stillness.
  if (IsNewcomer() &&
      (!newcomer_.Knows(mechanic) || settledFrames_ < newcomer_.ReactionFrames(mechanic))) {
    return false;
  }
  if (!rescue_.Begin()) return false;
  settledFrames_ = 0;  // a swing moves the player: wait for it to hang still again
  if (IsNewcomer()) newcomer_.Touched(mechanic);
  return true;
}

bool AutoPlayer::Touch(glm::vec2 point, Mechanic mechanic) {
  reacting_ = false;
  if (!IsNewcomer()) {
    Down(point);
    return true;
  }
  if (!newcomer_.Knows(mechanic)) {
    target_ = {};
    wrapper_ = {};
    return false;
  }
  mechanic_ = mechanic;
  reactPoint_ = point;
  reacting_ = true;
  return true;
}

void AutoPlayer::React() {
  if (!TargetAlive()) {
    reacting_ = false;
    phase_ = Phase::Scan;
    return;
  }
  if (phaseFrames_ < newcomer_.ReactionFrames(mechanic_)) return;
  reacting_ = false;
  newcomer_.Touched(mechanic_);
  const glm::vec2 p =
      newcomer_.Aim(TargetPoint(reactPoint_), static_cast<float>(sky::Screen::width()));
  TraceParts("touch ", TargetName(), " at ", p.x, ",", p.y, " after the reaction");
  Down(p);
  phase_ = Phase::Hold;
  phaseFrames_ = 0;
}

glm::vec2 AutoPlayer::TargetPoint(glm::vec2 fallback) const {
  sky::Camera* camera = sky::Camera::main();
  if (!camera || !target_) return fallback;
  glm::vec3 world;
  switch (kind_) {
    case TargetKind::Ragdoll:
    case TargetKind::Item:
    case TargetKind::Tap:
      world = BodyPosition();
      break;
    case TargetKind::Animated:
      world = target_->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
      break;
    default:
      return fallback;  // keys, towers, the cat, the boss: aimed at the part the pick chose
  }
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  return OnScreen(screen) ? glm::vec2(screen.x, screen.y) : fallback;
}

// The player walks between platforms on its own; the bot waits until it stands still, as a
// person waits for the next island to come into view.
bool AutoPlayer::PlayerSettled() {
  Player* player = CurrentPlayer();
  if (!player) return false;
  const glm::vec3 p = player->transform().position();
  const bool still = havePlayerPosition_ && glm::length(p - lastPlayerPosition_) < 0.01f;
  lastPlayerPosition_ = p;
  havePlayerPosition_ = true;
  settledFrames_ = still ? settledFrames_ + 1 : 0;
  return settledFrames_ >= setup_.settleFrames;
}

bool AutoPlayer::OnScreen(const glm::vec3& screen) const {
  const float margin = 8.0f;
  return screen.z > 0.0f && screen.x > margin && screen.y > margin &&
         screen.x < sky::Screen::width() - margin && screen.y < sky::Screen::height() - margin;
}

sky::GameObject* AutoPlayer::TouchPoint(const glm::vec3& world, glm::vec2* point) const {
  sky::Camera* camera = sky::Camera::main();
  sky::Scene* scene = sky::Scene::Current();
  if (!camera || !scene) return nullptr;
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  if (!OnScreen(screen)) return nullptr;
  const glm::vec2 p(screen.x, screen.y);
  if (sky::UISystem* ui = scene->GetSystem<sky::UISystem>()) {
    if (ui->ElementAt(p)) return nullptr;  // a screen element would take the touch
  }
  sky::PhysicsSystem* physics = scene->GetSystem<sky::PhysicsSystem>();
  if (!physics) return nullptr;
  *point = p;
  return physics->PickObject(p).get();
}

// The enemy nearest the player that a touch can reach; an item when no enemy is in reach.
bool AutoPlayer::PickTarget() {
  Player* player = CurrentPlayer();
  sky::Scene* scene = sky::Scene::Current();
  if (!player || !scene) return false;
  const glm::vec3 from = player->transform().position();
  constexpr float kReach = 24.0f;
  float best = std::numeric_limits<float>::max();
  glm::vec2 point{0.0f};
  const TouchProbe probe = [this](const glm::vec3& w, glm::vec2* p) { return TouchPoint(w, p); };
  if (puzzles_.Pick(*player, probe, &puzzle_) &&
      (!IsNewcomer() || newcomer_.Knows(MechanicOf(puzzle_.kind)))) {
    kind_ = TargetKind::Puzzle;
    target_ = puzzle_.target;
    wrapper_ = puzzle_.wrapper;
    ++grabs_;
    TraceParts("grab ", target_->name, " at ", puzzle_.point.x, ",", puzzle_.point.y);
    return Touch(puzzle_.point, MechanicOf(puzzle_.kind));
  }
  auto better = [&](const glm::vec3& aim) {
    const float d = glm::length(aim - from);
    return d < kReach && d < best ? d : -1.0f;
  };
  bot::ScanRagdolls(*scene, grabScan_, ragdollScan_);
  for (RagdollController* enemy : ragdollScan_) {
    if (enemy->ragdollState != RagdollState::Alive || !enemy->spine) continue;
    if (BotDuel::LeftToDuel(*enemy)) continue;
    if (!enemy->gameObject().activeInHierarchy()) continue;
    // The limp body leaves the root while held or tumbling; it is the body that is touched.
    const glm::vec3 aim = enemy->spine->transform().position();
    const float d = better(aim);
    if (d < 0.0f) continue;
    glm::vec2 p;
    sky::GameObject* hit = TouchPoint(aim, &p);
    Muscle* muscle = hit ? hit->GetComponent<Muscle>() : nullptr;
    if (!muscle || muscle->ragdollController.get() != enemy || !muscle->ropeWrapper) continue;
    best = d;
    point = p;
    kind_ = TargetKind::Ragdoll;
    target_ = &enemy->gameObject();
    wrapper_ = muscle->ropeWrapper;
  }
  bot::ScanGrabs(*scene, grabScan_, enemyScan_);
  for (EnemyController* enemy : enemyScan_) {
    if (!enemy->canControl || !enemy->enemy || !enemy->enemy->ropeWrapper) continue;
    const glm::vec3 aim = enemy->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const float d = better(aim);
    if (d < 0.0f) continue;
    glm::vec2 p;
    sky::GameObject* hit = TouchPoint(aim, &p);
    if (!hit || hit->GetComponentInParent<EnemyController>() != enemy) continue;
    best = d;
    point = p;
    kind_ = TargetKind::Animated;
    target_ = &enemy->gameObject();
    wrapper_ = enemy->enemy->ropeWrapper;
  }
  if (best == std::numeric_limits<float>::max()) {
    bot::ScanGrabs(*scene, grabScan_, itemScan_);
    for (Item* item : itemScan_) {
      if (!item->canControl || !item->ropeWrapper) continue;
      const glm::vec3 aim = item->transform().position();
      const float d = better(aim);
      if (d < 0.0f) continue;
      glm::vec2 p;
      sky::GameObject* hit = TouchPoint(aim, &p);
      if (!hit || hit->GetComponentInParent<Item>() != item) continue;
      best = d;
      point = p;
      kind_ = TargetKind::Item;
      target_ = &item->gameObject();
      wrapper_ = item->ropeWrapper;
    }
  }
  if (best == std::numeric_limits<float>::max()) return PickEncounter();
  if (IsNewcomer() && !newcomer_.Knows(Mechanic::Enemy)) return PickEncounter();
  ++grabs_;
  TraceParts("grab ", target_->name, " at ", point.x, ",", point.y, " from ", best);
  return Touch(point, Mechanic::Enemy);
}

bool AutoPlayer::CatchIncoming() {
  sky::Scene* scene = sky::Scene::Current();
  // Already on it: an item caught, or an incoming one the newcomer is reacting to.
  const bool reactingToIncoming = phase_ == Phase::React && mechanic_ == Mechanic::Incoming;
  if (!scene || (kind_ == TargetKind::Tap && (phase_ == Phase::Hold || reactingToIncoming))) {
    return false;
  }
  bool threat = false;
  const auto pick = bot::PickIncoming(
      *scene, [this](const glm::vec3& world, glm::vec2* p) { return TouchPoint(world, p); },
      encounterScans_, &threat);
  if (!pick) {
    // Hidden behind what the finger holds (a minion on the drag): let it fly now, to see the item.
    if (threat && touching_) {
      Trace("an item comes: letting go");
      Release(1);
    }
    return false;
  }
  if (touching_) Up();
  kind_ = TargetKind::Tap;
  target_ = pick->target;
  wrapper_ = pick->wrapper;
  ++grabs_;
  TraceParts("catch ", TargetName(), " at ", pick->point.x, ",", pick->point.y);
  Touch(pick->point, Mechanic::Incoming);
  phase_ = reacting_ ? Phase::React : Phase::Hold;
  phaseFrames_ = 0;
  return true;
}

bool AutoPlayer::PickEncounter() {
  Player* player = CurrentPlayer();
  sky::Scene* scene = sky::Scene::Current();
  if (!player || !scene) return false;
  const auto pick = bot::PickEncounter(
      *scene, *player,
      [this](const glm::vec3& world, glm::vec2* p) { return TouchPoint(world, p); }, encounters_,
      encounterScans_);
  if (!pick) return false;
  kind_ = pick->action == bot::EncounterAction::Tap ? TargetKind::Tap : TargetKind::Encounter;
  target_ = pick->target;
  wrapper_ = pick->wrapper;
  Mechanic mechanic = Mechanic::Boss;  // an item to throw at it, or the boss itself
  if (target_->GetComponentInParent<BonusController>()) mechanic = Mechanic::Gift;
  if (target_->GetComponentInParent<LevelEndChest>()) mechanic = Mechanic::Chest;
  if (IsNewcomer() && !newcomer_.Knows(mechanic)) {
    target_ = {};
    return false;
  }
  ++grabs_;
  TraceParts("use ", TargetName(), " at ", pick->point.x, ",", pick->point.y);
  return Touch(pick->point, mechanic);
}

bool AutoPlayer::TargetAlive() const {
  if (!target_) return false;
  if (kind_ == TargetKind::Ragdoll) {
    const RagdollController* c = target_->GetComponent<RagdollController>();
    return c && c->ragdollState == RagdollState::Alive;
  }
  return true;
}

std::string_view AutoPlayer::TargetName() const {
  return target_ ? std::string_view(target_->name) : std::string_view("?");
}

bool AutoPlayer::TargetWrapped() const {
  return wrapper_ && wrapper_->wrapped;
}

// Holds the finger on the target until its band is complete.
void AutoPlayer::Hold() {
  if (!TargetAlive()) return Release(6);
  if (kind_ == TargetKind::Tap) {
    // Caught: let go at once and it flies back at the boss.
    if (phaseFrames_ >= kTapFrames) Release(kTapRestFrames);
    return;
  }
  Move(finger_);
  if (!TargetWrapped()) {
    const bool bandShown = wrapper_ && wrapper_->gameObject().activeInHierarchy();
    if (!bandShown && phaseFrames_ > setup_.bandShowFrames) {
      Trace("no band after the touch; letting go");
      return Release(6);
    }
    if (phaseFrames_ > setup_.wrapTimeoutFrames) {
      Trace("the band never completed; letting go");
      Release(20);
    }
    return;
  }
  TraceParts("wrapped ", TargetName(), " after ", phaseFrames_, " frames");
  // A wrapped runner dies when let go; the boss spins, a prize bursts, a chest opens.
  if (kind_ == TargetKind::Animated || kind_ == TargetKind::Encounter) return Release(10);
  if (kind_ == TargetKind::Puzzle) {
    if (puzzle_.kind != EncounterKind::Cat) {
      // A key flies to the lock by itself, a tower falls: let go and watch.
      if (puzzle_.kind == EncounterKind::Key) puzzles_.Tried(target_);
      return Release(20);
    }
    // The cat: carried next to the girl and let go there.
    dragFrom_ = finger_;
    dragTo_ = puzzle_.dropPoint;
    holdFrames_ = 12;
    dragFrames_ = DragFrames();
    phase_ = Phase::Drag;
    phaseFrames_ = 0;
    return;
  }
  dragFrom_ = finger_;
  const float w = static_cast<float>(sky::Screen::width());
  if (kind_ == TargetKind::Item) {
    // A small pull arms the item; let go, it flies at the nearest enemy by itself.
    dragTo_ = finger_ + glm::vec2(0.0f, -0.04f * w);
    holdFrames_ = 4;
  } else {
    // Towards the nearer rim, so the body hangs over the void when it is let go. It is the body
    // that is judged, where it is on its island: the root stays behind where the body was
    // grabbed, and a root left on one side sent a body lying on the other across the island,
    // to land on it again, throw after throw.
    const float side = SideOnIsland();
    float sign =
        std::abs(side) > 0.5f ? (side > 0.0f ? 1.0f : -1.0f) : ((throwCount_ & 1u) ? 1.0f : -1.0f);
    // A body that the last throw left where it was (caught on something beside the island, or
    // against a drag limit) goes the other way, as a player tries another direction.
    const glm::vec3 body = BodyPosition();
    if (target_ == lastThrown_ && glm::distance(body, lastThrownFrom_) < kStuckDistance) {
      sign = -lastThrowSign_;
      Trace("the last throw did not move it; the other way");
    }
    lastThrown_ = target_;
    lastThrownFrom_ = body;
    lastThrowSign_ = sign;
    ++throwCount_;
    dragTo_ = finger_ + glm::vec2(sign * kThrowSideways * w, -kThrowUp * w);
    holdFrames_ = kHangFrames;
  }
  dragFrames_ = DragFrames();
  phase_ = Phase::Drag;
  phaseFrames_ = 0;
}

glm::vec3 AutoPlayer::BodyPosition() const {
  const RagdollController* ragdoll = target_ ? target_->GetComponent<RagdollController>() : nullptr;
  if (ragdoll && ragdoll->spine) return ragdoll->spine->transform().position();
  return target_ ? target_->transform().position() : glm::vec3(0.0f);
}

float AutoPlayer::SideOnIsland() const {
  const Player* player = CurrentPlayer();
  const Platform* island = player ? player->currentPlatform.get() : nullptr;
  const float centre = island ? island->transform().position().x : 0.0f;
  return BodyPosition().x - centre;
}

void AutoPlayer::Drag() {
  if (!TargetAlive()) return Release(6);
  const float t = std::min(1.0f, static_cast<float>(phaseFrames_) / dragFrames_);
  Move(dragFrom_ + (dragTo_ - dragFrom_) * t);
  if (t >= 1.0f) {
    // A person throws with a flick: the finger leaves the glass still moving.
    if (IsNewcomer() && kind_ == TargetKind::Ragdoll) return Release(12);
    phase_ = Phase::Let;
    phaseFrames_ = 0;
  }
}

int AutoPlayer::DragFrames() const {
  if (!IsNewcomer()) return kDragFrames;
  const float w = static_cast<float>(sky::Screen::width());
  return newcomer_.DragFrames(glm::distance(dragFrom_, dragTo_), w, kDragFrames);
}

void AutoPlayer::Release(int restFrames) {
  TraceParts("let go ", TargetName());
  Up();
  phase_ = Phase::Rest;
  phaseFrames_ = 0;
  holdFrames_ = restFrames;
  settledFrames_ = setup_.settleFrames;  // the player has not moved while the bot fought
}

void AutoPlayer::Trace(std::string_view line) const {
  if (setup_.trace) sky::Log::Info(sky::Str("bot @", frame_, ": ", line));
}

void AutoPlayer::Down(glm::vec2 p) {
  finger_ = p;
  touching_ = true;
  ++touchDowns_;
  sky::Input::InjectTouch(sky::TouchPhase::Down, p);
}

void AutoPlayer::Move(glm::vec2 p) {
  finger_ = p;
  sky::Input::InjectTouch(sky::TouchPhase::Move, p);
}

void AutoPlayer::Up() {
  touching_ = false;
  sky::Input::InjectTouch(sky::TouchPhase::Up, finger_);
}

}  // namespace game
