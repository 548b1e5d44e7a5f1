/*
 * Makes render components known by name, fills the material catalog with built-in entries and
 * hooks JSON loaders into the asset database. The loaders put what they read into the catalog of
 * its type and append failures to the caller's problem list, so one bad file does not stop the
 * caller by itself.
 */
#include "engine/render/RenderAssets.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/FaceTextures.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/StaticBatch.h"
#include "engine/render/TubeRenderer.h"

namespace sky {

namespace {

// The catalog copies of what every Renderer defines at start-up, so prefabs can name them.
void AddBuiltinMaterials() {
  auto add = [](const std::string& name, bool lit, bool transparent, const std::string& texture) {
    auto m = std::make_unique<Material>();
    m->name = name;
    m->lit = lit;
    m->transparent = transparent;
    m->textureName = texture;
    Assets<Material>::Add(name, std::move(m));
  };
  add("Default", true, false, "");
  add("Unlit", false, false, "");
  add("Line", false, true, "");
  for (FaceKind kind : kAllFaces) {
    // One string serves as both the material's name and its texture's name, such as "Face/Angry".
    const std::string name = Str("Face/", FaceKindName(kind));
    add(name, true, false, name);
  }
}

void LoadMaterialFile(const std::string&, const std::string& path,
                      std::vector<AssetProblem>& problems) {
  // Problems arrive through the callback while materials come back as the result, so one file can
  // yield both. The views are copied into strings because the problem list outlives the call.
  const std::vector<Material> materials = ReadMaterialFile(
      path, [&](std::string_view name, std::string_view field, std::string_view why) {
        problems.push_back({path, std::string(name), std::string(field), std::string(why)});
      });
  // Entries go under the names given inside the file; the loader's own name argument is unused, as
  // one file may hold several materials.
  for (const Material& m : materials) Assets<Material>::Add(m.name, std::make_unique<Material>(m));
}

void LoadMeshFile(const std::string& name, const std::string& path,
                  std::vector<AssetProblem>& problems) {
  std::string error;
  std::optional<MeshData> mesh = ReadMeshFile(path, &error);
  if (!mesh) {
    // A mesh file holds one mesh, so a failure adds nothing to the catalog and leaves name and
    // field blank; the error text carries the detail.
    problems.push_back({path, "", "", error});
    return;
  }
  Assets<MeshData>::Add(name, std::make_unique<MeshData>(std::move(*mesh)));
}

}  // namespace

void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<LineRenderer>("LineRenderer");
  ComponentRegistry::Register<ParticleBurst>("ParticleBurst");
  ComponentRegistry::Register<TubeRenderer>("TubeRenderer");
  ComponentRegistry::Register<StaticBatch>("StaticBatch");
  AddBuiltinMaterials();
  AssetDatabase& db = AssetDatabase::Instance();
  // These calls only record which function handles which folder and extension, so they must come
  // before the database loads its files.
  db.AddLoader("materials", ".json", LoadMaterialFile);
  db.AddLoader("meshes", ".json", LoadMeshFile);
}

}  // namespace sky
