#include "engine/render/Material.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sky {

namespace {

// Reads N numbers (0..1 colour components) into `out`; false with a message when malformed.
template <int N, class V>
bool ReadColor(const nlohmann::json& value, V& out, std::string* error) {
  if (!value.is_array() || (value.size() != N && !(N == 4 && value.size() == 3))) {
    *error = Str("needs ", N, " numbers");
    return false;
  }
  V result = out;
  for (size_t i = 0; i < value.size(); ++i) {
    if (!value[i].is_number()) {
      *error = Str("component ", i, " is not a number");
      return false;
    }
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
  default_ = Define(fallback);
}

MaterialId MaterialLibrary::Define(const Material& material) {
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
  if (!warned_[std::string(name)])
    Log::Warning(Str("material \"", name, "\" is not defined; using the default material"));
  warned_[std::string(name)] = true;
  return default_;
}

MaterialId MaterialLibrary::Instance(MaterialId source) {
  Material copy = Resolve(source);
  copy.name += " (Instance)";
  return pool_.Add(std::move(copy));
}

void MaterialLibrary::Destroy(MaterialId id) {
  const Material* m = pool_.Get(id);
  if (!m || id == default_) return;
  if (auto it = byName_.find(m->name); it != byName_.end() && it->second == id) return;
  pool_.Remove(id);
}

const Material& MaterialLibrary::Resolve(MaterialId id) const {
  if (const Material* m = pool_.Get(id)) return *m;
  return *pool_.Get(default_);
}

int MaterialLibrary::LoadJson(const std::string& path, const TextureLookup& textures) {
  std::ifstream in(path);
  if (!in) {
    Log::Error(Str(path, ": material file cannot be opened"));
    return 0;
  }
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    Log::Error(Str(path, ": material file is not a JSON object of materials"));
    return 0;
  }
  int count = 0;
  for (const auto& [name, entry] : doc.items()) {
    if (!entry.is_object()) {
      Log::Error(Str(path, ": material \"", name, "\" is not an object; skipped"));
      continue;
    }
    Material m;
    m.name = name;
    auto complain = [&](const char* field, const std::string& why) {
      Log::Error(Str(path, ": material \"", name, "\" field \"", field, "\" ", why,
                     "; using the default"));
    };
    std::string why;
    if (entry.contains("color") && !ReadColor<4>(entry["color"], m.color, &why))
      complain("color", why);
    if (entry.contains("emissive") && !ReadColor<3>(entry["emissive"], m.emissive, &why))
      complain("emissive", why);
    for (auto [field, flag] : {std::pair{"lit", &m.lit}, std::pair{"transparent", &m.transparent},
                               std::pair{"doubleSided", &m.doubleSided}}) {
      if (!entry.contains(field)) continue;
      if (entry[field].is_boolean())
        *flag = entry[field].get<bool>();
      else
        complain(field, "is not true or false");
    }
    if (entry.contains("texture")) {
      const auto& t = entry["texture"];
      if (!t.is_string()) {
        complain("texture", "is not a texture name");
      } else if (textures) {
        m.texture = textures(t.get<std::string>());
        if (!m.texture)
          complain("texture", Str("names unknown texture \"", t.get<std::string>(), "\""));
      }
    }
    Define(m);
    ++count;
  }
  return count;
}

}  // namespace sky
