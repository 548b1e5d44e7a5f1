#pragma once
// Axis-aligned rectangles of the interface. Canvas units and screen pixels both have the origin
// at the top-left corner with y growing downwards, as touches do.

#include <glm/vec2.hpp>

namespace sky {

struct UiRect {
  glm::vec2 min{0.0f};  // top-left corner
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  // Touching edges do not count: two zones side by side never both hold the needle.
  bool Overlaps(const UiRect& o) const {
    return min.x < o.min.x + o.size.x && o.min.x < min.x + size.x && min.y < o.min.y + o.size.y &&
           o.min.y < min.y + size.y;
  }
};

}  // namespace sky
