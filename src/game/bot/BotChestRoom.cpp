/*
 * Finds the shown room afresh on each call, picks one button whose centre a touch would really
 * hit, and taps it after a reading delay. The caller's frame counter is the only state kept
 * between calls.
 */
#include "game/bot/BotChestRoom.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISystem.h"
#include "game/chestroom/ChestRoomChest.h"
#include "game/chestroom/ChestRoomPanel.h"

namespace game {
namespace {

// The centre of `object`'s button when a touch there would reach it; false otherwise.
bool Reachable(const sky::GameObject* object, glm::vec2* point) {
  if (!object || !object->activeInHierarchy()) return false;
  const sky::UIButton* button = object->GetComponent<sky::UIButton>();
  const sky::RectTransform* rect = object->GetComponent<sky::RectTransform>();
  if (!button || !button->IsInteractable() || !rect || !rect->laidOut()) return false;
  const glm::vec2 p = rect->screenRect().center();
  sky::Scene* scene = sky::Scene::Current();
  sky::UISystem* ui = scene ? scene->GetSystem<sky::UISystem>() : nullptr;
  // With no UI system to ask, the button's own rectangle stands in; otherwise an element from
  // outside the object's hierarchy covering the centre rules it out.
  const sky::RectTransform* top = ui ? ui->ElementAt(p) : rect;
  if (!top || !top->transform().IsChildOf(object->transform())) return false;
  *point = p;
  return true;
}

// The first shown room; a scan without a list, as it runs on every screen frame.
ChestRoomPanel* ShownRoom() {
  sky::Scene* scene = sky::Scene::Current();
  return scene ? scene->FindObjectOfType<ChestRoomPanel>() : nullptr;
}

}  // namespace

bool PlayChestRoom(int& frames, int readFrames, const std::function<void(glm::vec2)>& tap) {
  ChestRoomPanel* room = ShownRoom();
  if (!room) return false;
  glm::vec2 point;
  // The leave button goes first: while it is reachable, no chest is considered.
  bool found = Reachable(room->noThanksButton.get(), &point);
  for (size_t i = 0; !found && i < room->chests.size(); ++i) {
    const ChestRoomChest* chest = room->chests[i].get();
    if (chest && !chest->IsOpened()) found = Reachable(&chest->gameObject(), &point);
  }
  if (!found) {
    // Nothing to press restarts the wait, yet the room still claims the frame.
    frames = 0;
    return true;
  }
  // With readFrames 20 and the counter at 0, 19 calls wait and the 20th taps.
  if (++frames < readFrames) return true;
  frames = 0;
  tap(point);
  return true;
}

}  // namespace game
