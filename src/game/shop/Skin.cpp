/*
 * Gives an interface element the look of the selected theme. Awake subscribes to the theme signal,
 * Start applies the theme once, and each later raise runs Restyle, which branches to picture or
 * colour by `uiType`. The theme is looked up again on every restyle, so no theme pointer is held
 * between changes.
 */
#include "game/shop/Skin.h"
#include "game/core/GameContext.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"

namespace game {
namespace {

const SkinData* Theme(const sky::Component& element) {
  return GameContext::Of(element).skins().SelectedSkin();
}

}  // namespace

void Skin::Describe(sky::FieldSet<Skin>& f) {
  f.Field("uiType", &Skin::uiType)
      .Field("spriteType", &Skin::spriteType)
      .Field("colorType", &Skin::colorType);
}

void Skin::Awake() {
  // The signal is static and outlives the element, so the listener holds a Ref it can test, and
  // the token is kept for OnDestroy to disconnect.
  changeToken_ = SkinManager::OnChange.Connect([self = sky::Ref<Skin>(this)] {
    if (Skin* skin = self.get()) skin->Restyle();
  });
}

void Skin::Start() {
  Restyle();
}

void Skin::OnDestroy() {
  SkinManager::OnChange.Disconnect(changeToken_);
}

void Skin::Restyle() {
  if (uiType == UIType::Text) {
    ChangeTextColor();
  } else {
    ChangeSprite();
  }
}

void Skin::ChangeSprite() {
  const SkinData* theme = Theme(*this);
  sky::UIImage* image = GetComponent<sky::UIImage>();
  if (!theme || !image) return;
  const sky::AssetRef<sky::UISprite>& picture =
      spriteType == SpriteType::Coin ? theme->coin : theme->playButton;
  // Without a picture the method leaves before any assignment, so the old sprite and size stay
  // together.
  const sky::UISprite* sprite = picture.get();
  if (!sprite) {
    sky::Log::Error(sky::Str("Skin on '", gameObject().name, "': theme '", theme->skinName,
                             "' has no picture for it; keeping the old one"));
    return;
  }
  image->sprite = picture;
  const sky::Image& pixels = sprite->image();
  // A 200 by 80 pixel picture gives a `sizeDelta` of (200, 80); an empty one leaves the size alone
  // instead of collapsing the element to zero.
  if (sky::RectTransform* rect = GetComponent<sky::RectTransform>(); rect && !pixels.Empty()) {
    rect->sizeDelta =
        glm::vec2(static_cast<float>(pixels.width), static_cast<float>(pixels.height));
  }
}

void Skin::ChangeTextColor() {
  const SkinData* theme = Theme(*this);
  sky::UIText* label = GetComponent<sky::UIText>();
  if (!theme || !label) return;
  if (colorType == ColorType::PlayButton) label->color = theme->playButtonColor;
}

}  // namespace game
