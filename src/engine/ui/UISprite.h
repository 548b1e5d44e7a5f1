#pragma once
// A picture for interface images, kept on the CPU and uploaded by the interface renderer on its
// first use. Sprites are named assets (Assets<UISprite>) that live for the whole process.

#include <string>

#include "engine/render/Image.h"

namespace sky {

class UISprite {
 public:
  UISprite(std::string name, Image image) : name_(std::move(name)), image_(std::move(image)) {}

  // Reads a PNG into a sprite named `name`; false (error logged naming the file) on failure.
  static bool Load(const std::string& name, const std::string& path);

  const std::string& name() const { return name_; }
  const Image& image() const { return image_; }
  // Width over height; 1 for an empty picture.
  float aspect() const {
    return image_.height > 0 ? float(image_.width) / float(image_.height) : 1.0f;
  }

 private:
  std::string name_;
  Image image_;
};

}  // namespace sky
