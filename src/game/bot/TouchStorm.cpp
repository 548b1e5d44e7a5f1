#include "game/bot/TouchStorm.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

namespace game {

// With no events Done() holds from the start, so nothing is injected or logged. A burst has at
// least one touch, since empty bursts would never use up left_.
TouchStorm::TouchStorm(TouchStormSetup setup)
    : setup_(setup),
      random_(setup.seed),
      left_(std::max(setup.events, 0)),
      burstLeft_(std::max(setup.burstEvents, 1)) {}

void TouchStorm::OnAfterUpdate() {
  if (Done()) return;
  if (restLeft_ > 0) {
    // With 300 rest frames the 300th refills the burst and the next one injects again.
    if (--restLeft_ == 0) burstLeft_ = std::max(setup_.burstEvents, 1);
    return;
  }
  Count();
  Burst();
  if (burstLeft_ > 0 && !Done()) return;
  // The burst is over: the finger goes up so the bot starts from a clean touch.
  sky::Input::InjectTouch(sky::TouchPhase::Up, glm::vec2(-1.0f));
  restLeft_ = std::max(setup_.restFrames, 1);
  if (!Done()) return;
  sky::Log::Info(sky::Str("touch storm: ", setup_.events, " touches over frames in Start ",
                          stateFrames_[0], ", Play ", stateFrames_[1], ", GameOver ",
                          stateFrames_[2], ", Completed ", stateFrames_[3], ", other ",
                          stateFrames_[4] + stateFrames_[5], "; ", adFrames_, " under an ad card; ",
                          sceneLoads_, " scene loads; the finger is up"));
}

void TouchStorm::Burst() {
  const glm::vec2 size(static_cast<float>(sky::Screen::width()),
                       static_cast<float>(sky::Screen::height()));
  if (tapPending_) {
    tapPending_ = false;
    sky::Input::InjectTouch(sky::TouchPhase::Up, tapAt_);
    --left_;
    --burstLeft_;
    return;
  }
  for (int n = Between(1, std::max(setup_.maxPerFrame, 1)); n > 0 && left_ > 0 && burstLeft_ > 0;
       --n, --left_, --burstLeft_) {
    const bool outside = Unit() < setup_.offScreen;
    // Off the screen: up to half a screen beyond each edge. One draw per statement.
    const float x = outside ? 2.0f * Unit() - 0.5f : Unit();
    const float y = outside ? 2.0f * Unit() - 0.5f : Unit();
    const glm::vec2 at = size * glm::vec2(x, y);
    // Downs and drags more often than ups, so touches are also held across frames; a tap (a
    // down alone in its frame, up on the next) is what presses buttons.
    const int p = Between(0, 9);
    if (p == 0 && n == 1) {
      sky::Input::InjectTouch(sky::TouchPhase::Down, at);
      tapPending_ = true;
      tapAt_ = at;
      continue;
    }
    const sky::TouchPhase kind = p < 4   ? sky::TouchPhase::Down
                                 : p < 8 ? sky::TouchPhase::Move
                                         : sky::TouchPhase::Up;
    sky::Input::InjectTouch(kind, at);
  }
}

float TouchStorm::Unit() {
  return static_cast<float>(random_() >> 40) / static_cast<float>(1ull << 24);
}

int TouchStorm::Between(int lo, int hi) {
  return lo + static_cast<int>(random_() % static_cast<uint64_t>(hi - lo + 1));
}

void TouchStorm::Count() {
  // 5: no game manager (between a reload and the new one's creation).
  const GameManager* gm = GameContext::Of(*sky::Scene::Current()).registeredGame();
  const int state = gm ? static_cast<int>(gm->gameState) : 5;
  ++stateFrames_[std::clamp(state, 0, 5)];
  if (const sky::AdSdk* ads = sky::Services::Current().ads.get(); ads && ads->Screen().shown) {
    ++adFrames_;
  }
}

}  // namespace game
