#pragma once
// The bot's play of the grappling-gun duel, as a player plays it: rope the hook flying in, keep
// the finger down until the band is full, then tap the HUD's power bar until the tug of war is
// over. It sees the hook's screen point and the bar's rectangle and acts only through the bot's
// own touches.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class GrapplingGun;
class GrapplingHook;
class RagdollController;
class RopeGrab;

// The bot's finger and eyes, lent to a tactic.
struct BotHands {
  std::function<void(glm::vec2)> down;
  std::function<void(glm::vec2)> move;
  std::function<void()> up;
  // What a touch on the screen point of a world point would land on; null when out of view.
  std::function<sky::GameObject*(const glm::vec3&, glm::vec2*)> touchPoint;
  std::function<void(std::string_view)> trace;  // the bot's decision log
  bool tracing = false;  // whether `trace` keeps lines: a line is built only then
};

struct BotDuelSetup {
  int tapPeriodFrames = 7;     // about eight taps a second, a quick but human thumb
  int ropeTimeoutFrames = 60;  // a band that does not fill by then: let go and try again
  int reactFrames = 0;         // frames a hook must be in view before the finger goes to it
};

class BotDuel {
 public:
  explicit BotDuel(BotDuelSetup setup = {});

  // One frame of the duel while the finger is free for it; true while the duel holds the finger
  // (the bot fights nothing else then).
  bool Step(const BotHands& hands);
  // A gunner whose hook is still on its gun is left to shoot: the bot wins its duel instead.
  static bool LeftToDuel(const RagdollController& enemy);

 private:
  enum class Phase { Watch, Rope, Tug };

  bool Watch(const BotHands& hands);
  bool Rope(const BotHands& hands);
  bool Tug(const BotHands& hands);

  BotDuelSetup setup_;
  Phase phase_ = Phase::Watch;
  int frames_ = 0;
  int seenFrames_ = 0;  // frames a touchable hook has been in view, for the reaction
  bool fingerDown_ = false;
  sky::Ref<GrapplingGun> gun_;
  std::vector<RopeGrab*> grabs_;       // the watch's scan of what can be roped
  std::vector<GrapplingHook*> hooks_;  // its hooks; both kept for their capacity
};

}  // namespace game
