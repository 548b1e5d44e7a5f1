#pragma once
// Interface themes: the play button's picture and text colour and the coin icon's picture.
// `SkinManager` keeps the list and the selection ("SkinIndex") and is reached through
// GameContext::Of(scene).skins(); every themed element carries a
// `Skin` that restyles it when the theme changes. Unrelated to gun skins.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/signals/Signal.h"
#include "engine/ui/UISprite.h"

namespace game {

enum class UIType { Sprite = 0, Text = 1 };
enum class SpriteType { PlayButton = 0, Coin = 1 };
enum class ColorType { PlayButton = 0 };

// One theme.
struct SkinData {
  std::string skinName;
  sky::AssetRef<sky::UISprite> playButton;
  sky::AssetRef<sky::UISprite> replayButton;  // no element takes it
  sky::AssetRef<sky::UISprite> coin;
  glm::vec4 playButtonColor{1.0f};
  static void Describe(sky::FieldSet<SkinData>& f);
};

class SkinManager : public sky::Component {
 public:
  // Raised after every theme change; static, so listeners leave when destroyed.
  static sky::Signal<> OnChange;
  std::vector<SkinData> skins;

  static void Describe(sky::FieldSet<SkinManager>& f);

  // The theme in use: the stored "SkinIndex", kept inside the list; null with no themes.
  const SkinData* SelectedSkin() const;
  // Position of SelectedSkin in `skins` (0 with no themes).
  int SelectedIndex() const;
  // Stores `index` under "SkinIndex" and restyles every themed element. An index outside the
  // list is refused with an error line.
  void ChangeSkin(int index);

  // A second manager removes its own object; the first registers with the scene's context and
  // applies the stored theme.
  void Awake() override;

 private:
  friend class GameContext;
  bool standIn_ = false;  // the context's theme list for a scene without one: no themes
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::UIType> {
  static constexpr const char* names[] = {"Sprite", "Text"};
};
template <>
struct EnumNames<game::SpriteType> {
  static constexpr const char* names[] = {"PlayButton", "Coin"};
};
template <>
struct EnumNames<game::ColorType> {
  static constexpr const char* names[] = {"PlayButton"};
};
}  // namespace sky
