#pragma once
// The bot's tactics for the boss fight, the bonus prizes and the level-end chest: what to touch
// next, found from screen positions as a player sees them. The AutoPlayer makes the touches.

#include <functional>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"

namespace game {

class BonusController;
class BossController;
class BossItem;
class LevelEndChest;
class Player;
class RopeGrab;
class RopeWrapper;

namespace bot {

enum class EncounterAction {
  Tap,   // down and up at once: a boss item is caught and sent back at the boss
  Wrap,  // hold until the band is complete, then let go where it is
};

struct EncounterPick {
  sky::Ref<sky::GameObject> target;
  sky::Ref<RopeWrapper> wrapper;  // the band that shows the rope took it
  glm::vec2 point{0.0f};          // where to touch
  EncounterAction action = EncounterAction::Tap;
};

// What the bot remembers between picks: the boss is wrapped once per item it goes for, so that
// it still throws (and the bot catches) rather than being kept spinning for good.
struct EncounterMemory {
  sky::Ref<sky::Transform> wrappedFor;  // the item the boss was fetching at the last wrap
};

// The candidate lists of the picks, kept for their capacity: a pick in play allocates nothing.
struct EncounterScans {
  EncounterScans();
  std::vector<RopeGrab*> grabs;  // what can be roped, sorted into the lists below
  std::vector<BossItem*> items;
  std::vector<BossController*> bosses;
  std::vector<BonusController*> prizes;
  std::vector<LevelEndChest*> chests;
};

// What a touch on the screen point of `world` would land on; null when nothing (or a screen
// element) would take it. Fills `point` with the screen point.
using TouchProbe = std::function<sky::GameObject*(const glm::vec3& world, glm::vec2* point)>;

// An item the boss threw that is flying at the player: it must be caught now. O(boss items).
// `threat` tells whether one flies at all, touchable or not.
std::optional<EncounterPick> PickIncoming(sky::Scene& scene, const TouchProbe& probe,
                                          EncounterScans& scans, bool* threat);

// The next thing to use when no enemy needs the bot: an item to throw at a living boss, the free
// boss to wrap (once per item it fetches), a bonus prize, an unopened level-end chest. O(things of
// these kinds).
std::optional<EncounterPick> PickEncounter(sky::Scene& scene, const Player& player,
                                           const TouchProbe& probe, EncounterMemory& memory,
                                           EncounterScans& scans);

}  // namespace bot
}  // namespace game
