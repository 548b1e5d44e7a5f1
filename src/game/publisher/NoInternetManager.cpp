/*
 * Switches the offline canvas from two conditions, ads being on and the network being away, and
 * refreshes the network manager after each switch. Awake starts with the canvas hidden until a
 * check decides.
 */
#include "game/publisher/NoInternetManager.h"

#include "engine/scene/GameObject.h"
#include "game/core/NetworkManager.h"
#include "game/publisher/BVDataManager.h"

namespace game {

void NoInternetManager::Describe(sky::FieldSet<NoInternetManager>& f) {
  f.Field("canvas", &NoInternetManager::canvas).Message("Close", &NoInternetManager::Close);
}

void NoInternetManager::Awake() {
  if (!RegisterWithCore()) return;
  if (sky::GameObject* c = canvas.get()) c->SetActive(false);
}

void NoInternetManager::CheckInternet() {
  sky::GameObject* c = canvas.get();
  if (!c) return;
  // Offline with ads on gives true && !false, so the canvas shows; a player without ads never gets
  // it here.
  c->SetActive(BVDataManager::GetAdsShow() && !NetworkManager::Reachable());
  NetworkManager::Refresh(*gameObject().scene());
}

void NoInternetManager::Close() {
  if (sky::GameObject* c = canvas.get()) c->SetActive(false);
  NetworkManager::Refresh(
      *gameObject().scene());  // the strip takes over while the network stays away
}

bool NoInternetManager::IsShown() const {
  const sky::GameObject* c = canvas.get();
  return c && c->activeSelf();
}

}  // namespace game
