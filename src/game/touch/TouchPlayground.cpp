/*
 * Puts the game into the Play state and listens to the shared swipe signal, counting swipes and
 * writing the latest direction to the label. The signal is static, so the connection made in Start
 * is kept in token_ for OnDestroy to drop.
 */
#include "game/touch/TouchPlayground.h"

#include <string>

#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/touch/SwipeDetector.h"

namespace game {

void TouchPlayground::Describe(sky::FieldSet<TouchPlayground>& f) {
  f.Field("swipeText", &TouchPlayground::swipeText);
}

void TouchPlayground::Start() {
  GameContext::Of(*this).game().gameState = GameState::Play;
  token_ = SwipeDetector::OnSwipe.Connect(
      [self = sky::Ref<TouchPlayground>(this)](const SwipeData& data) {
        TouchPlayground* playground = self.get();
        if (!playground) return;
        // Counted even when there is no label to write to.
        ++playground->swipes;
        if (sky::UIText* label = playground->swipeText.get()) {
          label->text = std::string("SWIPE ") +
                        sky::EnumNames<SwipeDirection>::names[static_cast<int>(data.Direction)];
        }
      });
}

void TouchPlayground::OnDestroy() {
  SwipeDetector::OnSwipe.Disconnect(token_);
}

}  // namespace game
