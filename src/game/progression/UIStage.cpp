#include "game/progression/UIStage.h"

#include <string>

#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// Canvas units of a special stage's marker: narrower and much taller than a normal one.
constexpr glm::vec2 kSpecialSize{35.0f, 130.0f};

}  // namespace

void UIStage::Describe(sky::FieldSet<UIStage>& f) {
  f.Field("active", &UIStage::active)
      .Field("marked", &UIStage::marked)
      .Field("icon", &UIStage::icon)
      .Field("levelTxt", &UIStage::levelTxt);
}

void UIStage::SetLevel(int level, bool isMarked, bool isActive, StageType type) {
  if (marked) marked->SetActive(isMarked);
  if (active) active->SetActive(isActive);
  if (levelTxt) levelTxt->text = "LEVEL " + std::to_string(level);
  if (type != StageType::Special) return;
  if (sky::RectTransform* rect = GetComponent<sky::RectTransform>()) rect->sizeDelta = kSpecialSize;
  if (icon) icon->SetActive(true);
}

}  // namespace game
