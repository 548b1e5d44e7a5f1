#pragma once
// Handles to renderer-owned resources. Each carries the generation of its slot, so a handle to a
// destroyed mesh, texture or material reads as invalid instead of aliasing the slot's next owner.

#include <cstdint>
#include <functional>

namespace sky {

template <class Tag>
struct RenderId {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0 never names a live slot

  bool IsValid() const { return generation != 0; }
  explicit operator bool() const { return IsValid(); }
  friend bool operator==(RenderId a, RenderId b) = default;
};

struct MeshTag;
struct TextureTag;
struct MaterialTag;
using MeshId = RenderId<MeshTag>;
using TextureId = RenderId<TextureTag>;
using MaterialId = RenderId<MaterialTag>;

}  // namespace sky

template <class Tag>
struct std::hash<sky::RenderId<Tag>> {
  size_t operator()(sky::RenderId<Tag> id) const {
    return std::hash<uint64_t>()((uint64_t(id.generation) << 32) | id.index);
  }
};
