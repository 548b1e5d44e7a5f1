// validate-assets [DIR]: loads every asset under DIR (default: the game's assets folder), builds
// every prefab and scene, and lists every problem found. Exit 0 when there is none, 1 otherwise.

#include <cstdio>

#include "Bootstrap.h"
#include "ContentRules.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  const std::string root = argc > 1 ? argv[1] : sky::AssetDatabase::DefaultRoot();
  sky::Log::SetSink([](sky::LogLevel, std::string_view) {});  // problems are listed below
  sky::app::RegisterTypes();
  sky::AssetDatabase& db = sky::AssetDatabase::Instance();
  db.LoadAll(root);
  db.BuildAll();
  sky::Log::SetSink({});
  std::vector<sky::AssetProblem> problems = db.problems();
  for (sky::AssetProblem& p : tools::CheckContentRules(root)) problems.push_back(std::move(p));
  for (const sky::AssetProblem& p : problems) std::printf("%s\n", p.ToString().c_str());
  const size_t prefabs = db.PrefabNames().size();
  if (!problems.empty()) {
    std::printf("validate-assets: %zu problem(s) in %s\n", problems.size(), root.c_str());
    return 1;
  }
  std::printf("validate-assets: %zu prefabs and scenes in %s, no problems\n", prefabs,
              root.c_str());
  return 0;
}
