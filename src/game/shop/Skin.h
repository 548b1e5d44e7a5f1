#pragma once
// A themed interface element: takes the selected theme's picture (play button or coin icon, at
// the picture's own size) or text colour, before its first frame and on every theme change.

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/signals/Signal.h"
#include "game/shop/SkinManager.h"

namespace game {

class Skin : public sky::Component {
 public:
  UIType uiType = UIType::Sprite;
  SpriteType spriteType = SpriteType::PlayButton;
  ColorType colorType = ColorType::PlayButton;

  static void Describe(sky::FieldSet<Skin>& f);

  // Restyles by the element's kind.
  void Restyle();
  // The element's image takes the theme's picture and that picture's size.
  void ChangeSprite();
  // The element's text takes the theme's colour.
  void ChangeTextColor();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  sky::SignalToken changeToken_;
};

}  // namespace game
