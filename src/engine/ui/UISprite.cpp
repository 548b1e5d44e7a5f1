#include "engine/ui/UISprite.h"

#include <memory>

#include "engine/assets/Assets.h"

namespace sky {

bool UISprite::Load(const std::string& name, const std::string& path) {
  Image image = ReadPng(path);  // logs the path when it cannot
  if (image.Empty()) return false;
  Assets<UISprite>::Add(name, std::make_unique<UISprite>(name, std::move(image)));
  return true;
}

}  // namespace sky
