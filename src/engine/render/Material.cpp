/*
 * Reads materials from JSON and keeps them behind handles. ReadMaterialFile parses and reports
 * problems through a callback; LoadJson passes each result to Define, which resolves the texture
 * name and stores the material in pool_, with byName_ mapping its name to the handle. Texture
 * names are resolved only in Define, so the lookup has to be set before materials that use
 * textures are defined. default_ is created in the constructor and backs every failed lookup in
 * FindOrDefault and Resolve.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace sky {

namespace {

// Reads N numbers (0..1 colour components) into `out`; false with a message when malformed.
template <int N, class V>
bool ReadColor(const nlohmann::json& value, V& out, std::string* error) {
  if (value.is_string()) {
    const std::string hex = value.get<std::string>();
    // The length and digit checks ensure that std::stoi below gets two valid hex digits and cannot
    // throw.
    if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#' ||
        hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
      *error = Str("\"", hex, "\" is not a #rrggbb or #rrggbbaa colour");
      return false;
    }
    V result = out;
    // "#ff8000" gives 1, 0.502 and 0; with N = 4 the loop then stops because 1 + 2 * 3 is not
    // below 7, and alpha is set to 1 afterwards. With N = 3, the last pair of #rrggbbaa is
    // ignored.
    for (int i = 0; i < N && 1 + 2 * i < int(hex.size()); ++i)
      result[i] = float(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
    if (N == 4 && hex.size() == 7) result[3] = 1.0f;
    out = result;
    return true;
  }
  if (!value.is_array() || (value.size() != N && !(N == 4 && value.size() == 3))) {
    *error = Str("needs ", N, " numbers");
    return false;
  }
  // Filled as a copy so that a failure partway leaves `out` alone: [1, 0.5, "x"] fails at
  // component 2 and the field keeps its default.
  V result = out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) {
      *error = Str("component ", i, " is not a number");
      return false;
    }
    // Numbers are taken as given, without clamping, so values above 1 pass through.
    result[int(i)] = value[i].get<float>();
  }
  if (N == 4 && value.size() == 3) result[3] = 1.0f;
  out = result;
  return true;
}

}  // namespace

MaterialLibrary::MaterialLibrary() {
  Material fallback;
  fallback.name = "Default";
  // Stored under a name like any other, so a later Define of "Default" restyles the fallback in
  // place.
  default_ = Define(fallback);
}

MaterialId MaterialLibrary::Define(const Material& source) {
  Material material = source;
  // A texture handle that is already set wins over the name. With no lookup installed, the name
  // stays unresolved and no warning is logged.
  if (!material.texture && !material.textureName.empty() && textures_) {
    material.texture = textures_(material.textureName);
    if (!material.texture)
      Log::Warning(Str("material \"", material.name, "\": no texture named \"",
                       material.textureName, "\"; drawn untextured"));
  }
  if (!material.name.empty()) {
    if (auto it = byName_.find(material.name); it != byName_.end()) {
      *pool_.Get(it->second) = material;
      return it->second;
    }
  }
  const MaterialId id = pool_.Add(material);
  if (!material.name.empty()) byName_.emplace(material.name, id);
  return id;
}

MaterialId MaterialLibrary::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? MaterialId{} : it->second;
}

MaterialId MaterialLibrary::FindOrDefault(std::string_view name) {
  if (MaterialId id = Find(name)) return id;
  if (const Material* catalog = Assets<Material>::Find(name)) return Define(*catalog);
  // operator[] inserts false for a new name, so the first miss logs and later ones are silent. A
  // material defined after the warning is still found, since Find runs first.
  if (!warned_[std::string(name)])
    Log::Warning(Str("material \"", name, "\" is not defined; using the default material"));
  warned_[std::string(name)] = true;
  return default_;
}

MaterialId MaterialLibrary::Instance(MaterialId source) {
  // A stale source yields a copy of the default. The copy goes straight into the pool rather than
  // through Define, because two instances of one material share the same name and Define would
  // make the second overwrite the first.
  Material copy = Resolve(source);
  copy.name += " (Instance)";
  return pool_.Add(std::move(copy));
}

void MaterialLibrary::Destroy(MaterialId id) {
  const Material* m = pool_.Get(id);
  if (!m || id == default_) return;
  // Compares the handle as well as the name: an instance may carry the same text as a named
  // material and must still be removable. Define dereferences the handles in byName_ unchecked, so
  // a named material must keep its name while it is in the library.
  if (auto it = byName_.find(m->name); it != byName_.end() && it->second == id) return;
  pool_.Remove(id);
}

const Material& MaterialLibrary::Resolve(MaterialId id) const {
  if (const Material* m = pool_.Get(id)) return *m;
  return *pool_.Get(default_);
}

int MaterialLibrary::LoadJson(const std::string& path) {
  const std::vector<Material> materials = ReadMaterialFile(
      path, [&](std::string_view name, std::string_view field, std::string_view why) {
        if (name.empty())
          Log::Error(Str(path, ": ", why));
        else
          Log::Error(Str(path, ": material \"", name, "\" field \"", field, "\" ", why));
      });
  for (const Material& m : materials) Define(m);
  return int(materials.size());
}

std::vector<Material> ReadMaterialFile(const std::string& path, const MaterialComplaint& complain) {
  std::vector<Material> out;
  std::ifstream in(path);
  if (!in) {
    complain("", "", "material file cannot be opened");
    return out;
  }
  // The false argument turns exceptions off; a syntax error comes back as a discarded value,
  // tested next.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    complain("", "", "material file is not a JSON object of materials");
    return out;
  }
  for (const auto& item : doc.items()) {
    // Named, not a structured binding: lambdas below capture the name (clang 14 cannot capture
    // structured bindings).
    const std::string& name = item.key();
    const nlohmann::json& entry = item.value();
    if (!entry.is_object()) {
      complain(name, "", "is not an object; skipped");
      continue;
    }
    Material m;
    m.name = name;
    // Only reports. The default survives because the readers below write to the material only on
    // success.
    auto bad = [&](const char* field, const std::string& why) {
      complain(name, field, why + "; using the default");
    };
    static const std::vector<std::string> kKnown = {"color", "emissive",    "texture",
                                                    "lit",   "transparent", "doubleSided"};
    // Unknown keys, such as a misspelt field, are reported but do not stop the material from
    // loading.
    for (const auto& [key, value] : entry.items())
      if (std::find(kKnown.begin(), kKnown.end(), key) == kKnown.end())
        complain(name, key, "is not a material field");
    std::string why;
    if (entry.contains("color") && !ReadColor<4>(entry["color"], m.color, &why)) bad("color", why);
    if (entry.contains("emissive") && !ReadColor<3>(entry["emissive"], m.emissive, &why))
      bad("emissive", why);
    for (auto [field, flag] : {std::pair{"lit", &m.lit}, std::pair{"transparent", &m.transparent},
                               std::pair{"doubleSided", &m.doubleSided}}) {
      if (!entry.contains(field)) continue;
      if (entry[field].is_boolean())
        *flag = entry[field].get<bool>();
      else
        bad(field, "is not true or false");
    }
    if (entry.contains("texture")) {
      if (entry["texture"].is_string())
        m.textureName = entry["texture"].get<std::string>();
      else
        bad("texture", "is not a texture name");
    }
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace sky
