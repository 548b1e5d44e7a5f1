#pragma once
// The bot's visits to the gun shop, as a player who saves up: on the home screen, once the shop
// button's badge says a skin is affordable, it opens the shop, buys a random skin (the pick
// selects it), tries the next interface theme and goes back home. At most one visit per level.
// It reads only what is on screen: button rectangles, the badge and the shop's coin counter.

#include <vector>

#include <glm/vec2.hpp>

namespace sky {
class Scene;
class UIButton;
}  // namespace sky

namespace game {

class ShopPanel;

class BotShop {
 public:
  enum class Act {
    None,  // nothing to do here: the usual screen flow goes on
    Wait,  // shopping: press nothing else this frame
    Tap,   // tap the returned point
  };

  BotShop();
  // The next shopping step after `readFrames` frames of looking at a screen.
  Act Step(sky::Scene& scene, int readFrames, glm::vec2* tap);
  // A new level: a new visit may come (unless the shop had nothing left to sell).
  void Reset() {
    phase_ = Phase::Home;
    frames_ = 0;
  }

 private:
  enum class Phase { Home, Opening, Buying, Theme, Leaving, Done };

  bool Ready(int readFrames);

  Phase phase_ = Phase::Home;
  int frames_ = 0;        // frames spent on the current step
  bool soldOut_ = false;  // the shop showed no buy button: every skin is owned
  // The scans' lists, kept for their capacity: a screen frame allocates nothing.
  std::vector<sky::UIButton*> buttons_;
  std::vector<ShopPanel*> shops_;
};

}  // namespace game
