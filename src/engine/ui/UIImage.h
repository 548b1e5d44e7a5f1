#pragma once
// A coloured or pictured rectangle with optional rounded corners, partly shown by a fill amount
// (left to right, or clockwise from twelve o'clock for radial fills and timers).

#include "engine/assets/Assets.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UiMesh.h"

namespace sky {

template <>
struct EnumNames<FillMethod> {
  static constexpr const char* names[] = {"None", "Horizontal", "Radial"};
};

class UIImage : public UIGraphic {
 public:
  AssetRef<UISprite> sprite;  // none: plain colour
  float cornerRadius = 0.0f;  // canvas units
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  bool fillFromEnd = false;     // horizontal from the right, radial anticlockwise
  bool preserveAspect = false;  // fit the sprite inside the rectangle without stretching

  static void Describe(FieldSet<UIImage>& f);
  // The rectangle drawn (pixels): the element's, narrowed to the sprite's aspect when kept.
  UiRect DrawRect(const RectTransform& rt) const;
  void Build(UiMesh& mesh, const RectTransform& rt) const override;
};

}  // namespace sky
