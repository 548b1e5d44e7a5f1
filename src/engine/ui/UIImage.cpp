/*
 * Turns a laid-out element into one shape for the mesh, sized in pixels and optionally fitted to
 * its sprite's aspect.
 */
#include "engine/ui/UIImage.h"

#include "engine/ui/RectTransform.h"

namespace sky {

void UIImage::Describe(FieldSet<UIImage>& f) {
  DescribeGraphic(f);
  f.Field("sprite", &UIImage::sprite)
      .Field("cornerRadius", &UIImage::cornerRadius)
      .Field("fillMethod", &UIImage::fillMethod)
      .Field("fillAmount", &UIImage::fillAmount)
      .Field("fillFromEnd", &UIImage::fillFromEnd)
      .Field("preserveAspect", &UIImage::preserveAspect);
}

UiRect UIImage::DrawRect(const RectTransform& rt) const {
  UiRect r = rt.screenRect();
  const UISprite* s = sprite.get();
  if (!preserveAspect || !s || r.size.y <= 0) return r;
  const float want = s->aspect();
  const glm::vec2 c = r.center();
  // Example: a 200x100 rectangle with a square sprite is too wide (2 > 1), so its width becomes
  // 100 and it is centred, leaving 50 on each side.
  if (r.size.x / r.size.y > want) {
    r.size.x = r.size.y * want;
  } else {
    r.size.y = r.size.x / want;
  }
  r.min = c - r.size * 0.5f;
  return r;
}

void UIImage::Build(UiMesh& mesh, const RectTransform& rt) const {
  const glm::vec4 c = FinalColor(rt);
  if (c.a <= 0.0f) return;
  UiShape shape;
  shape.rect = DrawRect(rt);
  // The rectangle is already in pixels, so the radius is converted to match.
  shape.cornerRadius = cornerRadius * rt.pixelScale();
  shape.fill = fillMethod;
  shape.fillAmount = fillAmount;
  shape.fillFromEnd = fillFromEnd;
  mesh.AddShape(shape, c, sprite.get());
}

}  // namespace sky
