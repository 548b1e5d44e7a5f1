#pragma once
// Every asset under the assets folder, loaded once at start-up. Prefabs (assets/prefabs/**.json)
// and scenes (assets/scenes/*.json) are named by their file name without the extension; other
// asset kinds (materials, clips, sprites, ...) are loaded by the loaders their modules add.
//
// A bad file never stops the game: each problem is collected (file, object path, field, what is
// wrong), logged, and the asset is built from what could be read. tools/validate-assets lists the
// problems and fails on any.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/Fields.h"
#include "engine/assets/Prefab.h"

namespace sky {

class Scene;

// Loads one file of a registered asset kind; problems go to `problems`.
using AssetLoader = std::function<void(const std::string& name, const std::string& path,
                                       std::vector<AssetProblem>& problems)>;

class AssetDatabase {
 public:
  static AssetDatabase& Instance();

  // Adds a loader for the files with `extension` under `folder` (relative to the assets root).
  // Kinds load in the order they were added, all before prefabs are built.
  void AddLoader(std::string folder, std::string extension, AssetLoader loader);

  // Loads (or reloads) every asset under `root`; false if the folder is missing. Problems are
  // logged as errors and kept in problems(). Prefabs built before a reload are kept alive, so
  // pointers to them never dangle; look-ups then find the new ones.
  bool LoadAll(const std::string& root);
  // The folder the game's assets come from: SKYTETHER_ASSETS, else the source tree's assets/.
  static std::string DefaultRoot();

  // The prefab or scene named `name`, built on first use; null if there is none.
  const Prefab* FindPrefab(std::string_view name);
  bool HasPrefab(std::string_view name) const { return files_.count(std::string(name)) > 0; }
  std::vector<std::string> PrefabNames() const;
  // Builds every prefab (the validator, and start-up in release builds to fail early).
  void BuildAll();

  // Builds a prefab from JSON text (tests); problems name `fileLabel`.
  std::unique_ptr<Prefab> BuildFromText(std::string_view name, std::string_view json,
                                        std::string_view fileLabel = "<text>");

  const std::vector<AssetProblem>& problems() const { return problems_; }
  void ClearProblems() { problems_.clear(); }

  // Instantiates the roots of the scene file `name` into `scene`; false if there is no such scene.
  bool InstantiateScene(Scene& scene, std::string_view name);

 private:
  struct PrefabFile {
    std::string path;
    std::unique_ptr<Prefab> prefab;
    bool building = false;
  };
  struct Kind {
    std::string folder;
    std::string extension;
    AssetLoader loader;
  };

  std::unique_ptr<Prefab> Build(std::string_view name, const nlohmann::json& doc,
                                const std::string& file);
  void Report(AssetProblem problem);

  std::vector<Kind> kinds_;
  std::map<std::string, PrefabFile, std::less<>> files_;
  std::vector<std::unique_ptr<Prefab>> retired_;  // built before a reload; kept for the process
  std::vector<AssetProblem> problems_;
};

}  // namespace sky
