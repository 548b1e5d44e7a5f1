/*
 * Turns the ad SDK's current state into shapes and text, and turns touches into taps on the ads.
 * Both paths ask Services for the SDK afresh and do nothing without one, so no ad state is kept
 * here. Drawing scales the SDK's reference rectangles up or down to pixels, while touches go the
 * opposite way before they are tested.
 */
#include "AdOverlay.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/services/Services.h"
#include "engine/ui/UiFont.h"

namespace sky::app {
namespace {

// The SDK lays its ads out on the 1080x1920 portrait reference.
constexpr glm::vec2 kReference{1080.0f, 1920.0f};

// On a 540x960 screen the pixel (270, 480) becomes (540, 960), the middle of the reference.
glm::vec2 ToReference(glm::vec2 pixel) {
  return pixel * kReference / glm::vec2(Screen::width(), Screen::height());
}

UiRect ToPixels(const AdRect& r, glm::vec2 scale) {
  return {r.min * scale, r.size * scale};
}

void Text(UiMesh& mesh, const std::string& text, glm::vec2 centre, float pixels, glm::vec4 colour) {
  const UiFont& font = UiFont::Default();
  if (!font.loaded()) return;
  // The pen sits on the baseline: half a line width back and half an ascent along y make the text
  // straddle `centre`.
  glm::vec2 pen{centre.x - font.LineWidth(text, pixels) * 0.5f,
                centre.y + font.Ascent(pixels) * 0.5f};
  for (unsigned char c : text) {
    UiGlyphQuad q;
    // A character without a glyph is skipped and does not move the pen.
    if (!font.Glyph(c, pixels, q)) continue;
    mesh.AddQuad({pen + q.rect.min, q.rect.size}, q.uvMin, q.uvMax, colour, nullptr);
    pen.x += q.advance;
  }
}

void Box(UiMesh& mesh, const UiRect& rect, float radius, glm::vec4 colour) {
  UiShape shape;
  shape.rect = rect;
  shape.cornerRadius = radius;
  // One texel for both corners gives a flat colour; Build must set the white UV first.
  shape.uvMin = shape.uvMax = mesh.whiteUv();
  mesh.AddShape(shape, colour, nullptr);
}

}  // namespace

AdOverlay::AdOverlay(Scene& scene) : scene_(scene) {
  token_ = scene_.input().AddHitTester(kPriority, [](glm::vec2 p) {
    AdSdk* ads = Services::Current().ads.get();
    if (!ads) return TouchHit{};
    // A full-screen ad claims touches anywhere, a banner only those inside its rectangle.
    const bool up =
        ads->Screen().shown || (ads->Banner().shown && ads->Banner().rect.Contains(ToReference(p)));
    if (!up) return TouchHit{};
    ads->Tap(ToReference(p));
    return TouchHit{true, {}};
  });
}

// The scene must outlive the overlay, since the tester is removed through it.
AdOverlay::~AdOverlay() {
  scene_.input().RemoveHitTester(token_);
}

void AdOverlay::Build(UiMesh& mesh, glm::ivec2 viewport) const {
  AdSdk* ads = Services::Current().ads.get();
  if (!ads) return;
  mesh.SetWhiteUv(UiFont::Default().whiteUv());
  const glm::vec2 scale = glm::vec2(viewport) / kReference;
  // Text follows the height alone: a 960-pixel-high frame gives 28 pixels.
  const float text = 56.0f * scale.y;
  const BannerView banner = ads->Banner();
  if (banner.shown) {
    const UiRect r = ToPixels(banner.rect, scale);
    Box(mesh, r, 0.0f, {0.12f, 0.12f, 0.16f, 0.95f});
    Text(mesh, banner.text, r.center(), text * 0.7f, {1, 1, 1, 1});
  }
  const AdScreenView ad = ads->Screen();
  // The full-screen ad comes after the banner, so its opaque backdrop hides it.
  if (!ad.shown) return;
  Box(mesh, {{0, 0}, glm::vec2(viewport)}, 0.0f, {0.05f, 0.05f, 0.08f, 1.0f});
  const UiRect body = ToPixels(ad.body, scale);
  Box(mesh, body, 40.0f * scale.y, {0.98f, 0.78f, 0.22f, 1.0f});
  Text(mesh, ad.title, body.center() - glm::vec2(0, 120 * scale.y), text * 1.3f,
       {0.1f, 0.1f, 0.1f, 1});
  Text(mesh, ad.message, body.center() + glm::vec2(0, 40 * scale.y), text * 0.8f,
       {0.1f, 0.1f, 0.1f, 1});
  const UiRect close = ToPixels(ad.closeButton, scale);
  // The countdown holds the button's place until closing is allowed; at zero seconds with closing
  // still disabled, neither is drawn.
  if (ad.closeEnabled) {
    Box(mesh, close, close.size.y * 0.5f, {1, 1, 1, 0.95f});
    Text(mesh, "X", close.center(), close.size.y * 0.6f, {0.1f, 0.1f, 0.1f, 1});
  } else if (ad.secondsLeft > 0) {
    Text(mesh, std::to_string(ad.secondsLeft), close.center(), close.size.y * 0.6f, {1, 1, 1, 1});
  }
}

}  // namespace sky::app
