#pragma once
// The bot's tactics for the door, the leaning tower and the cat: what to touch on those
// platforms, seen the way a player sees them (on screen, by what a touch lands on). A player does
// not know which key fits, so keys are tried one after another, each once.

#include <functional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class CatController;
class DoorKey;
class Pisa;
class Player;
class RopeGrab;
class RopeWrapper;

enum class EncounterKind { None, Key, Tower, Cat };

struct EncounterPick {
  EncounterKind kind = EncounterKind::None;
  sky::Ref<sky::GameObject> target;
  sky::Ref<RopeWrapper> wrapper;  // the band to watch for the full wrap
  glm::vec2 point{0.0f};          // where to touch
  // Cat: where to drag it (the girl's screen point) once wrapped.
  glm::vec2 dropPoint{0.0f};
};

// What a touch at the screen point of a world position would land on; fills the screen point.
using TouchProbe = std::function<sky::GameObject*(const glm::vec3& world, glm::vec2* point)>;

class BotDoorCatTower {
 public:
  BotDoorCatTower();
  // The encounter thing to touch on the player's current platform, if there is one; the bot
  // plays those before the platform's enemies.
  bool Pick(const Player& player, const TouchProbe& touch, EncounterPick* out);
  // The key the bot just let go of counts as tried.
  void Tried(const sky::Ref<sky::GameObject>& key);
  // A new level: nothing tried yet.
  void Reset() {
    triedKeys_.clear();
    catStillFrames_ = 0;
  }

 private:
  bool PickKey(const Player& player, const TouchProbe& touch, EncounterPick* out);
  bool PickTower(const Player& player, const TouchProbe& touch, EncounterPick* out);
  bool PickCat(const Player& player, const TouchProbe& touch, EncounterPick* out);

  std::vector<sky::Ref<sky::GameObject>> triedKeys_;
  // Candidate lists of the scans, kept for their capacity: a pick in play allocates nothing.
  std::vector<RopeGrab*> grabs_;  // what can be roped, sorted into the lists below
  std::vector<DoorKey*> keys_;
  std::vector<Pisa*> towers_;
  std::vector<CatController*> cats_;
  glm::vec2 lastCatPoint_{0.0f};  // the cat's screen point when last seen
  int catStillFrames_ = 0;        // frames it has kept still on screen
};

}  // namespace game
