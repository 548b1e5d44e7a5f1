#pragma once
// A text label in the interface font: one or more lines ('\n'), aligned inside the element's
// rectangle, with an optional outline drawn as offset copies behind the letters.

#include <string>

#include "engine/ui/UIGraphic.h"
#include "engine/ui/UiRect.h"

namespace sky {

enum class TextAlign : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

template <>
struct EnumNames<TextAlign> {
  static constexpr const char* names[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                          "MiddleLeft", "MiddleCenter", "MiddleRight",
                                          "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class UIText : public UIGraphic {
 public:
  std::string text;
  float fontSize = 64.0f;  // canvas units (line height of the face)
  TextAlign alignment = TextAlign::MiddleCenter;
  glm::vec4 outlineColor{0.1f, 0.1f, 0.15f, 1.0f};
  float outlineWidth = 0.0f;  // canvas units; 0 draws no outline

  static void Describe(FieldSet<UIText>& f);
  // Its state is its fields: an instance pool may rebuild it in place (a short label's copy
  // stays in the string's own room).
  static constexpr bool kPoolable = true;
  // Pixel rectangle the letters cover for the last layout; empty for empty text.
  UiRect TextBounds(const RectTransform& rt) const;
  void Build(UiMesh& mesh, const RectTransform& rt) const override;

 private:
  // Calls fn(glyphRect, uvMin, uvMax) for every drawn glyph.
  template <class Fn>
  void ForEachGlyph(const RectTransform& rt, Fn&& fn) const;
};

}  // namespace sky
