#pragma once
// Materials: how a surface is shaded. Named materials are shared (changing one changes every
// object that uses it, as an environment tint does); an instance is a private copy for one
// object. Colour and emission travel with each drawn instance, so objects that differ only in
// those still batch into one draw call.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderIds.h"
#include "engine/render/SlotPool.h"

namespace sky {

struct Material {
  std::string name;
  glm::vec4 color{1.0f};     // alpha is used only when transparent
  glm::vec3 emissive{0.0f};  // added after lighting; unaffected by fog
  TextureId texture;         // none: plain colour
  std::string textureName;   // resolved into `texture` when the material is defined
  bool lit = true;           // false: colour as is (lines, effects, faces)
  bool transparent = false;  // blended, drawn after opaque things, far to near
  bool doubleSided = false;  // no back-face culling (leaves, flat cards)
};

// Resolves a texture name from a material file.
using TextureLookup = std::function<TextureId(std::string_view name)>;
// Told about each bad entry of a material file: the material's name, the field, what is wrong.
using MaterialComplaint =
    std::function<void(std::string_view material, std::string_view field, std::string_view why)>;

// Reads a material file: {"Name": {"color": [r,g,b,a] or "#rrggbb", "emissive": [r,g,b],
// "texture": "Face/Angry", "lit": true, "transparent": false, "doubleSided": false}, ...}.
// A bad field keeps its default and is reported; an unreadable file is one complaint with an
// empty material name.
std::vector<Material> ReadMaterialFile(const std::string& path, const MaterialComplaint& complain);

class MaterialLibrary {
 public:
  MaterialLibrary();

  // How texture names of defined materials become textures (the renderer's names).
  void SetTextureLookup(TextureLookup lookup) { textures_ = std::move(lookup); }

  // Adds a named material or, when the name exists, overwrites its values in place (users keep
  // their handle). An empty name makes an anonymous material. O(1).
  MaterialId Define(const Material& material);
  // Null handle when missing.
  MaterialId Find(std::string_view name) const;
  // The named material; one only in the asset catalog (Assets<Material>, the files under
  // assets/materials) is defined here on first use. Else the default, warned once per name.
  MaterialId FindOrDefault(std::string_view name);
  // A private copy of `source` for one object; destroy it with the object. O(1).
  MaterialId Instance(MaterialId source);
  // Removes an instance or anonymous material; named materials live as long as the library.
  void Destroy(MaterialId id);
  Material* Get(MaterialId id) { return pool_.Get(id); }
  const Material* Get(MaterialId id) const { return pool_.Get(id); }
  // Falls back to the default material for a stale handle, so drawing never fails.
  const Material& Resolve(MaterialId id) const;
  // White, lit, opaque.
  MaterialId Default() const { return default_; }
  size_t Count() const { return pool_.Count(); }

  // Defines every material of a file (see ReadMaterialFile); problems are logged with the file
  // and material name. Returns the count defined.
  int LoadJson(const std::string& path);

 private:
  TextureLookup textures_;
  SlotPool<Material, MaterialTag> pool_;
  std::unordered_map<std::string, MaterialId> byName_;
  std::unordered_map<std::string, bool> warned_;
  MaterialId default_;
};

}  // namespace sky
