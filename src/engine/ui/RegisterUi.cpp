/*
 * Connects the interface to the asset side: it registers each component type under the name data
 * uses for it, requests the default font and adds a loader that turns PNG files into named
 * sprites.
 */
#include "engine/ui/RegisterUi.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UIText.h"
#include "engine/ui/UITrigger2D.h"
#include "engine/ui/UiFont.h"

namespace sky {

void RegisterUiComponents() {
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<UIImage>("UIImage");
  ComponentRegistry::Register<UIText>("UIText");
  ComponentRegistry::Register<UIButton>("UIButton");
  ComponentRegistry::Register<UISlider>("UISlider");
  ComponentRegistry::Register<UIAnimation>("UIAnimation");
  ComponentRegistry::Register<UITrigger2D>("UITrigger2D");
  // The returned value is ignored; the call is made here so that the font is prepared at start-up
  // and not at first use.
  UiFont::Default();
  // assets/sprites/**.png, each named by its file name without the extension.
  AssetDatabase::Instance().AddLoader(
      "sprites", ".png",
      [](const std::string& name, const std::string& path, std::vector<AssetProblem>& problems) {
        // A failed load becomes an entry in the problem list, tied to the path.
        if (!UISprite::Load(name, path))
          problems.push_back({path, "", "", "is not a readable PNG"});
      });
}

}  // namespace sky
