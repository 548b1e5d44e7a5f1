#pragma once
// One tile of the shop: a gun skin's picture on a background, a lock while the skin is not owned
// and a frame while it is selected or flashing in a random pick. Holds the collection's own
// record, so an unlock through the tile is seen by everyone holding it.

#include <glm/vec4.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/progression/FileManager.h"

namespace game {

class UIShopItem : public sky::Component {
 public:
  FileManager::GunDataPtr skinData;  // bound by SetData, not scene data
  sky::Ref<sky::GameObject> skinImage;
  sky::Ref<sky::GameObject> frame;
  sky::Ref<sky::GameObject> particle;  // placed with the tile; the shop does not drive it
  sky::Ref<sky::GameObject> bgImage;
  sky::Ref<sky::GameObject> lockIcon;
  glm::vec4 lockedSkinColor{0.1f, 0.1f, 0.16f, 1.0f};
  glm::vec4 unlockedSkinColor{1.0f};
  glm::vec4 lockedBGColor{0.3f, 0.32f, 0.42f, 1.0f};
  glm::vec4 unlockedBGColor{1.0f};

  static void Describe(sky::FieldSet<UIShopItem>& f);

  // Binds the tile to `data`: its picture and its locked or owned colours.
  void SetData(FileManager::GunDataPtr data);
  // Owned: owned colours, no lock; locked: dark picture and the lock.
  void ChangeColor();
  // Shows or hides the frame.
  void ChangeFrameState(bool on);
  // Owns the skin (saved to the skin file), recolours the tile and, with `select`, selects it.
  void UnlockSkin(bool select);
  // The tile's action (the argument is not used): an owned skin becomes the selected gun
  // (preview, gun models, frame, "GunIndex"); a locked one does nothing.
  void Select(bool);

 private:
  void SelectTile() { Select(true); }  // the tile's button message "Select"
};

}  // namespace game
