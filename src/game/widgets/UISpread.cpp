#include "game/widgets/UISpread.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/core/EventManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/widgets/SpreadCollectable.h"

namespace game {

void UISpread::Describe(sky::FieldSet<UISpread>& f) {
  f.Field("spreadCollectable", &UISpread::spreadCollectable).Field("value", &UISpread::value);
}

void UISpread::Spread(bool replay) {
  // The icons are only the picture of the payment: without them the coins are still paid.
  if (SpreadCollectable* burst = spreadCollectable.get()) burst->Spawn();
  GameManager& game = GameContext::Of(*this).game();
  EventManager* events = game.eventManager.get();
  if (!events) {
    sky::Log::Error(sky::Str("UISpread on '", gameObject().name,
                             "': no event manager in the scene; ", value, " coins not paid"));
    return;
  }
  events->increaseCoin.Raise(value, replay);
}

}  // namespace game
