/*
 * Checks how prefab and scene files refer to one another, working on the raw JSON. The constructor
 * of Checker reads both folders into memory first, since a level may name a platform from any
 * other file; Run then goes through the prefabs and after them the scenes. The checks look up
 * components and template names in the loaded documents and hand each broken rule to Report, which
 * collects the problems in the list that Run returns. Files that do not parse to an object are
 * left out, so a reference to one counts as missing.
 */
#include "ContentRules.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tools {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct File {
  std::string relative;  // as problems name it: <root>/prefabs/levels/level_01.json
  json doc;
};

// A chain's level types: the ones whose platforms come from the pool, in random order.
constexpr std::string_view kChainedTypes[] = {"Normal", "Tip", "Random"};
// Keys of the Level component, each holding one template name. They are plain C strings because
// Text takes its key in that form.
constexpr const char* kSpecialSlots[] = {"swingPlatform", "hostagePlatform",
                                         "hangingHostagePlatform", "doorPlatform"};

class Checker {
 public:
  explicit Checker(const std::string& root) { Load(root); }

  std::vector<sky::AssetProblem> Run() {
    for (const auto& [name, file] : prefabs_) CheckPrefab(file);
    for (const File& scene : scenes_) CheckScene(scene.relative, scene.doc, "");
    // Moves the member out, which leaves the checker without its list: one Checker serves one Run.
    return std::move(problems_);
  }

 private:
  void Load(const std::string& root) {
    std::error_code ec;
    for (const char* folder : {"prefabs", "scenes"}) {
      const fs::path base = fs::path(root) / folder;
      // With the error code, a missing folder gives false instead of throwing, so a root without
      // scenes or prefabs is simply skipped.
      if (!fs::is_directory(base, ec)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(base, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        // The false turns exceptions off: broken JSON comes back as a discarded value, which the
        // next line tests.
        json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) continue;  // the loaders report those
        File file{entry.path().generic_string(), std::move(doc)};
        if (std::string_view(folder) == "scenes") {
          scenes_.push_back(std::move(file));
        } else {
          // Keyed by file name without folder or extension, so prefabs/levels/level_01.json is
          // found as "level_01". emplace keeps the entry already there when a second file has the
          // same stem.
          prefabs_.emplace(entry.path().stem().string(), std::move(file));
        }
      }
    }
  }

  void Report(const File& file, const std::string& object, std::string field, std::string what) {
    problems_.push_back({file.relative, object, std::move(field), std::move(what)});
  }

  // A missing key and a value that is no string both read as "", so callers need only one test for
  // "not set".
  static std::string Text(const json& c, const char* key) {
    auto it = c.find(key);
    return it != c.end() && it->is_string() ? it->get<std::string>() : std::string();
  }

  // Gives the first component of that type, or null. The pointer leads into the caller's document
  // and is good only as long as that document stays unchanged; the loaded ones are not touched
  // after Load.
  static const json* Component(const json& node, std::string_view type) {
    auto it = node.find("components");
    if (it == node.end() || !it->is_array()) return nullptr;
    for (const json& c : *it) {
      if (c.is_object() && Text(c, "type") == type) return &c;
    }
    return nullptr;
  }

  // The object at a path below `root` ("/" or "" is the root itself); null when there is none.
  static const json* Find(const json& root, std::string_view path) {
    const json* at = &root;
    while (!path.empty()) {
      if (path.front() == '/') {
        path.remove_prefix(1);
        continue;
      }
      // Takes one name per round. For "Body/Hips" the first step is "Body" and the rest "/Hips";
      // the next round drops the slash, and then "Hips" has no further slash, so the path becomes
      // empty and the loop ends.
      const size_t cut = path.find('/');
      const std::string_view step = path.substr(0, cut);
      path = cut == std::string_view::npos ? std::string_view() : path.substr(cut);
      auto kids = at->find("children");
      if (kids == at->end() || !kids->is_array()) return nullptr;
      const json* next = nullptr;
      for (const json& kid : *kids) {
        // The loop runs on after a match, so among siblings of the same name the last one is
        // taken.
        if (kid.is_object() && Text(kid, "name") == step) next = &kid;
      }
      if (!next) return nullptr;
      at = next;
    }
    return at;
  }

  const json* Platform(const std::string& name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : Component(it->second.doc, "Platform");
  }

  void CheckPrefab(const File& file) {
    const std::string object = Text(file.doc, "name");
    // The tests are independent: a template with several of these components gets each check, and
    // one with none of them passes.
    if (const json* level = Component(file.doc, "Level")) CheckLevel(file, object, *level);
    if (const json* platform = Component(file.doc, "Platform")) {
      auto exits = platform->find("nextPlatformPoint");
      if (exits == platform->end() || !exits->is_array() || exits->empty()) {
        Report(file, object, "Platform.nextPlatformPoint",
               "no exit point: the next platform of a chain has nowhere to stand");
      }
    }
    if (const json* ragdoll = Component(file.doc, "RagdolController")) {
      CheckPart(file, object, *ragdoll, "RagdolController", "puppet", "Puppet");
    }
    if (const json* movement = Component(file.doc, "RagdolMovement")) {
      CheckPart(file, object, *movement, "RagdolMovement", "animator", "Animator");
    }
    if (const json* controller = Component(file.doc, "EnemyController")) {
      CheckPart(file, object, *controller, "EnemyController", "animator", "Animator");
    }
  }

  // An enemy's reference to the part that moves it: set, and naming an object that has it.
  void CheckPart(const File& file, const std::string& object, const json& component,
                 const char* type, const char* key, std::string_view wanted) {
    const std::string field = std::string(type) + "." + key;
    const std::string path = Text(component, key);
    // Must come before Find, which answers an empty path with the root itself and so could let an
    // unset reference pass.
    if (path.empty()) return Report(file, object, field, "not set: the enemy cannot move");
    const json* target = Find(file.doc, path);
    if (!target || !Component(*target, wanted)) {
      Report(file, object, field,
             "'" + path + "' is no object with a " + std::string(wanted) + " component");
    }
  }

  void CheckLevel(const File& file, const std::string& object, const json& level) {
    const std::string type = Text(level, "levelType");
    bool chained = false;
    for (std::string_view t : kChainedTypes) chained = chained || t == type;
    if (!chained) return;  // single-platform levels end on their own platform
    auto pool = level.find("platform");
    if (pool == level.end() || !pool->is_array() || pool->empty()) {
      return Report(file, object, "Level.platform", "empty: the level has no platforms");
    }
    for (const json& entry : *pool) {
      // An entry that is no string becomes "", which matches no file stem, so it is reported as an
      // unknown template rather than skipped.
      const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
      const json* platform = Platform(name);
      if (!platform) {
        Report(file, object, "Level.platform", "'" + name + "' is no platform template");
      } else if (Text(*platform, "platformType") != "Finish") {
        // Any entry may be drawn last, and the level bar needs a Finish at the end.
        Report(file, object, "Level.platform",
               "'" + name + "' is no Finish platform, so a chain may end without a finish");
      }
    }
    // Normal and Tip levels are done here; the special slots are demanded of Random levels alone.
    if (type != "Random") return;
    // A Random level turns on special platforms by level number, any of the four.
    for (const char* slot : kSpecialSlots) {
      const std::string name = Text(level, slot);
      if (name.empty()) {
        Report(file, object, std::string("Level.") + slot, "empty in a Random level");
      } else if (!Platform(name)) {
        Report(file, object, std::string("Level.") + slot,
               "'" + name + "' is no platform template");
      }
    }
  }

  void CheckScene(const std::string& relative, const json& doc, const std::string& parent) {
    // An empty parent selects "objects", the top array of a scene; otherwise the node's own
    // "children" are read. The path grows on the way down: "Managers" under "World" is reported as
    // "World/Managers".
    auto objects = doc.find(parent.empty() ? "objects" : "children");
    if (objects == doc.end() || !objects->is_array()) return;
    for (const json& node : *objects) {
      if (!node.is_object()) continue;
      const std::string path =
          parent.empty() ? Text(node, "name") : parent + "/" + Text(node, "name");
      if (const json* manager = Component(node, "LevelManager")) {
        CheckLevelList(relative, path, *manager);
      }
      CheckScene(relative, node, path);
    }
  }

  void CheckLevelList(const std::string& relative, const std::string& path, const json& manager) {
    // Report takes a File but reads only its relative path, so an empty document is enough here.
    const File where{relative, {}};
    for (const char* key : {"levels", "bossLevels", "bonusLevels"}) {
      auto list = manager.find(key);
      // An absent list is no problem in itself; only the names in a list that exists are checked.
      if (list == manager.end() || !list->is_array()) continue;
      for (const json& entry : *list) {
        const std::string name = entry.is_string() ? entry.get<std::string>() : std::string();
        auto it = prefabs_.find(name);
        // The name must belong to a loaded prefab whose root has a Level component; a platform's
        // name, for example, is reported too.
        if (it == prefabs_.end() || !Component(it->second.doc, "Level")) {
          Report(where, path, std::string("LevelManager.") + key,
                 "'" + name + "' is no level template");
        }
      }
    }
  }

  // The map is sorted by key, so problems in prefabs come out in name order, while scenes keep the
  // order in which the folder was read.
  std::map<std::string, File> prefabs_;
  std::vector<File> scenes_;
  std::vector<sky::AssetProblem> problems_;
};

}  // namespace

std::vector<sky::AssetProblem> CheckContentRules(const std::string& root) {
  return Checker(root).Run();
}

}  // namespace tools
