// The newcomer's hand on a real level, against the play bot's: a person reacts before the first
// touch and throws with a flick (the finger leaves the glass still moving), where the play bot
// touches at once and holds the thrown body still before it lets go.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <glm/geometric.hpp>

#include "Bootstrap.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kButtonFrames = 3;

struct Hand {
  int firstTouchFrame = -1;  // play frames before the finger first went down
  int drags = 0;             // releases away from where the finger went down
  int flicks = 0;            // of those, releases with the finger still moving
};

// Plays level_02 with `bot` for up to 20 s of play and watches the finger.
Hand Watch(const std::string& bot) {
  const fs::path folder = fs::temp_directory_path() / ("skytether-hand-" + bot);
  fs::remove_all(folder);
  sky::app::Options options;
  options.headless = true;
  options.fixedFrame = true;
  options.dataDir = folder.string();
  options.seed = 3;
  options.autoplay = true;
  options.bot = bot;
  options.levelTemplate = "level_02";
  std::unique_ptr<sky::Scene> scene = sky::app::StartEngine(options, false);
  Hand hand;
  if (!scene) return hand;
  int playFrames = 0;
  glm::vec2 before(0.0f), last(0.0f), down(0.0f);
  for (int frame = 0; frame < 60 * 40 && playFrames < 60 * 20; ++frame) {
    scene->Frame(1.0 / 60.0);
    const game::GameManager* gm = game::GameContext::Of(*scene).registeredGame();
    if (!gm || gm->gameState != game::GameState::Play) continue;
    // The first frames of play still see the tap on the play button.
    if (++playFrames <= kButtonFrames) continue;
    if (sky::Input::GetTouchDown()) {
      if (hand.firstTouchFrame < 0) hand.firstTouchFrame = playFrames;
      down = sky::Input::touchPosition();
    }
    if (sky::Input::GetTouchUp() && glm::distance(down, last) > 40.0f) {
      ++hand.drags;
      // An Up lands where the last Move left the finger: the speed is that of the frame before.
      if (glm::distance(before, last) > 4.0f) ++hand.flicks;
    }
    before = last;
    last = sky::Input::touchPosition();
  }
  sky::app::StopEngine(std::move(scene));
  fs::remove_all(folder);
  return hand;
}

TEST(NewcomerHand, ReactsBeforeItsFirstTouchAndThrowsWithAFlick) {
  const Hand play = Watch("play");
  const Hand newcomer = Watch("newcomer");
  ASSERT_GT(play.drags, 2);
  ASSERT_GT(newcomer.drags, 2);
  // The play bot holds a body still before it lets go (one dying on the way is let go early).
  EXPECT_LE(play.flicks * 3, play.drags) << play.flicks << " of " << play.drags;
  EXPECT_GE(newcomer.flicks * 3, newcomer.drags * 2) << newcomer.flicks << " of " << newcomer.drags;
  // A first sight costs the newcomer 0.8 s (48 frames) over the play bot's own wait.
  EXPECT_GE(newcomer.firstTouchFrame - play.firstTouchFrame, 40)
      << "play " << play.firstTouchFrame << ", newcomer " << newcomer.firstTouchFrame;
}

}  // namespace
