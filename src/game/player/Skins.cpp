/*
 * Switches a list of gun models so that the one at skinIndex is active, and moves the hose's start
 * to that gun's muzzle. Start subscribes to the event manager's skin signal and then applies the
 * saved index; later signal values take the same path through ChangeSkin and Select. OnDestroy
 * ends the subscription with the token kept from Start.
 */
#include "game/player/Skins.h"

#include "engine/core/Log.h"
#include "engine/render/TubeRenderer.h"
#include "engine/storage/Preferences.h"
#include "game/core/EventManager.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"
#include "game/core/SaveKeys.h"

namespace game {

void Skins::Describe(sky::FieldSet<Skins>& f) {
  f.Field("guns", &Skins::guns)
      .Field("startPoints", &Skins::startPoints)
      .Field("hose", &Skins::hose)
      .Field("skinIndex", &Skins::skinIndex);
}

void Skins::Start() {
  if (startPoints.size() != guns.size()) {
    sky::Log::Error(sky::Str("Skins on '", gameObject().name, "': ", guns.size(), " guns but ",
                             startPoints.size(),
                             " muzzle points; a gun without one keeps the hose where it was"));
  }
  GameManager& game = GameContext::Of(*this).game();
  if (EventManager* events = game.eventManager.get()) {
    events_ = events;
    // The listener reaches the component through a Ref and tests it before the call, so an empty
    // Ref turns the signal into a no-op.
    skinToken_ = events->skin.Connect([self = sky::Ref<Skins>(this)](int index) {
      if (Skins* skins = self.get()) skins->ChangeSkin(index);
    });
  }
  int stored = save::Get(save::kGunIndex, 0);
  if (!guns.empty() && (stored < 0 || stored >= static_cast<int>(guns.size()))) {
    // Only a damaged store or a file from another build holds this: the player keeps a gun.
    sky::Log::Error(sky::Str("Skins on '", gameObject().name, "': stored \"GunIndex\" ", stored,
                             " has no gun model (", guns.size(), " guns); showing gun 0"));
    stored = 0;
  }
  ChangeSkin(stored);
}

void Skins::OnDestroy() {
  // When Start found no event manager, events_ is still empty and there is nothing to leave.
  if (EventManager* events = events_.get()) events->skin.Disconnect(skinToken_);
  skinToken_ = {};
}

void Skins::ChangeSkin(int index) {
  skinIndex = index;
  Select();
}

void Skins::Select() {
  for (size_t i = 0; i < guns.size(); ++i) {
    const bool chosen = static_cast<int>(i) == skinIndex;
    if (sky::GameObject* gun = guns[i].get()) gun->SetActive(chosen);
    // Gun i pairs with startPoints[i]. With 3 guns and 2 points, choosing gun 2 still activates
    // its model, but the hose keeps its previous start.
    if (!chosen || i >= startPoints.size() || !startPoints[i]) continue;
    if (sky::TubeRenderer* tube = hose.get()) tube->start = startPoints[i];
  }
}

int Skins::ShownGun() const {
  for (size_t i = 0; i < guns.size(); ++i) {
    if (guns[i] && guns[i]->activeSelf()) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace game
