/*
 * Loads the registered asset kinds, indexes prefab and scene files by name, and turns their JSON
 * into object trees on demand. LoadAll only records where prefab files are; FindPrefab parses and
 * builds one at its first look-up and caches it, and nested prefabs come back through FindPrefab
 * during that build. PrefabBuilder first creates the objects and components, then fills in
 * component fields. Problems gather in a local list per file and pass through Report, which logs
 * and stores them.
 */
#include "engine/assets/AssetDatabase.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace fs = std::filesystem;

namespace sky {
namespace {

// Keys outside this set are reported but do not stop the node from being built. A new node key
// must be added here as well as handled in Node or Header; "comment" is accepted and ignored.
const std::set<std::string, std::less<>> kNodeKeys = {"name",       "tag",      "layer",  "active",
                                                      "position",   "rotation", "scale",  "prefab",
                                                      "components", "children", "comment"};

// A component whose fields wait for the second pass. `json` points into the parsed document, so
// that document must stay alive and unchanged until ReadFields is done.
struct PendingComponent {
  Component* component;
  const nlohmann::json* json;
  std::string path;
};

// Builds one file's objects; two passes so that fields may refer to any object of the file.
class PrefabBuilder {
 public:
  PrefabBuilder(AssetDatabase& db, Prefab& prefab, std::string file,
                std::vector<AssetProblem>& problems)
      : db_(db), prefab_(prefab), file_(std::move(file)), problems_(problems) {}

  // Accepts two layouts: an object with an "objects" array, which may hold several roots, or a
  // single node that is itself the root. multiRoot_ records which one it was, because FindPath
  // resolves paths differently for each.
  void BuildRoots(const nlohmann::json& doc) {
    if (doc.is_object() && doc.contains("objects")) {
      multiRoot_ = true;
      const nlohmann::json& objects = doc["objects"];
      if (!objects.is_array()) return Error("", "objects", "expected an array of objects");
      for (const nlohmann::json& node : objects) Node(node, nullptr, "", "GameObject");
    } else {
      // A lone root without a "name" takes the prefab's name; other unnamed nodes become
      // "GameObject".
      Node(doc, nullptr, "", prefab_.name());
    }
    // Runs only after the whole tree exists, so a field may name an object that appears later in
    // the file.
    ReadFields();
  }

 private:
  void Error(const std::string& path, const std::string& field, std::string message) {
    problems_.push_back({file_, path, field, std::move(message)});
  }

  FieldContext Context(const std::string& path, const std::string& field) {
    FieldContext ctx;
    ctx.file = file_;
    ctx.objectPath = path;
    ctx.field = field;
    ctx.problems = &problems_;
    return ctx;
  }

  // Builds one node and, by recursion, its children, depth first. `path` is used for problem
  // reports: a child "Sword" under "Player" reports as "Player/Sword".
  void Node(const nlohmann::json& node, GameObject* parent, const std::string& parentPath,
            const std::string& defaultName) {
    if (!node.is_object())
      return Error(parentPath, "", "expected an object node, got " + JsonTypeName(node));
    std::string name = defaultName;
    const bool badName = node.contains("name") && !node["name"].is_string();
    if (node.contains("name") && !badName) name = node["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (badName) Error(path, "name", "expected text, got " + JsonTypeName(node["name"]));
    for (const auto& [key, value] : node.items()) {
      if (!kNodeKeys.count(key)) Error(path, key, "unknown key (a node has " + KeyList() + ")");
    }
    // A "prefab" node starts as a clone of that prefab, and the steps below then apply this node's
    // own keys on top of it.
    GameObject* go = node.contains("prefab") ? Nested(node["prefab"], parent, path)
                                             : prefab_.AddObject(name, parent);
    if (!go) return;
    // Needed for nested prefabs, whose cloned root still carries the name from its source.
    go->name = name;
    Header(node, *go, path);
    if (node.contains("components")) Components(node["components"], *go, path);
    if (node.contains("children")) {
      const nlohmann::json& children = node["children"];
      if (!children.is_array()) return Error(path, "children", "expected an array of nodes");
      for (const nlohmann::json& child : children) Node(child, go, path, "GameObject");
    }
  }

  // Returns the root of a fresh clone of the named prefab. When the reference is bad it reports
  // that and returns a plain object instead, so the node's header, components and children are
  // still built.
  GameObject* Nested(const nlohmann::json& ref, GameObject* parent, const std::string& path) {
    if (!ref.is_string()) {
      Error(path, "prefab", "expected a prefab name, got " + JsonTypeName(ref));
      return prefab_.AddObject("GameObject", parent);
    }
    const std::string nested = ref.get<std::string>();
    // May build the other prefab right here, recursively. The result is null while that prefab is
    // itself being built, which is how a cycle ends up as a missing reference.
    const Prefab* source = db_.FindPrefab(nested);
    if (!source || !source->root()) {
      Error(path, "prefab",
            "missing reference: no prefab named '" + nested + "' (or it includes itself)");
      return prefab_.AddObject(nested, parent);
    }
    std::vector<std::unique_ptr<GameObject>> made;
    // The clone's component fields were already read when the source was built; pending_ gets only
    // the components listed in this file.
    Scene::CloneObjectTree(*source->root(), made);
    return prefab_.Adopt(std::move(made), parent);
  }

  // Applies only the keys that are present, so a nested prefab keeps its own tag, layer and
  // transform wherever the node says nothing.
  void Header(const nlohmann::json& node, GameObject& go, const std::string& path) {
    if (node.contains("tag")) {
      FieldContext ctx = Context(path, "tag");
      FieldCodec<std::string>::Read(node["tag"], go.tag, ctx);
    }
    if (node.contains("layer")) {
      FieldContext ctx = Context(path, "layer");
      // Read into a local so that an out-of-range number never reaches the object: 32 is reported
      // and the old layer stays.
      int layer = go.layer;
      FieldCodec<int>::Read(node["layer"], layer, ctx);
      if (layer < 0 || layer > 31) {
        ctx.Error("layer must be 0..31, got " + std::to_string(layer));
      } else {
        go.layer = layer;
      }
    }
    if (node.contains("active")) {
      FieldContext ctx = Context(path, "active");
      bool active = true;
      FieldCodec<bool>::Read(node["active"], active, ctx);
      go.SetActive(active);
    }
    Transform& t = go.transform();
    if (node.contains("position")) {
      FieldContext ctx = Context(path, "position");
      glm::vec3 p = t.localPosition();
      FieldCodec<glm::vec3>::Read(node["position"], p, ctx);
      t.SetLocalPosition(p);
    }
    if (node.contains("rotation")) {
      FieldContext ctx = Context(path, "rotation");
      // Starts from the current rotation, so a value that cannot be read writes the same rotation
      // back.
      glm::quat r = t.localRotation();
      FieldCodec<glm::quat>::Read(node["rotation"], r, ctx);
      t.SetLocalRotation(r);
    }
    if (node.contains("scale")) {
      FieldContext ctx = Context(path, "scale");
      glm::vec3 s = t.localScale();
      if (node["scale"].is_number()) {
        // A single number scales evenly: 2 becomes (2, 2, 2).
        s = glm::vec3(node["scale"].get<float>());
      } else {
        FieldCodec<glm::vec3>::Read(node["scale"], s, ctx);
      }
      t.SetLocalScale(s);
    }
  }

  // First pass for components: creates each one in list order and queues its JSON. A bad entry is
  // reported by its index and skipped, and the rest still load.
  void Components(const nlohmann::json& list, GameObject& go, const std::string& path) {
    if (!list.is_array()) return Error(path, "components", "expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
      const nlohmann::json& entry = list[i];
      const std::string field = "components[" + std::to_string(i) + "]";
      if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
        Error(path, field, "each component needs a \"type\" name");
        continue;
      }
      const std::string type = entry["type"].get<std::string>();
      const ComponentTypeInfo* info = ComponentRegistry::Find(type);
      // A type registered without a create function cannot be made from a file and is reported
      // like an unknown name.
      if (!info || !info->create) {
        Error(path, field, "unknown component '" + type + "'");
        continue;
      }
      Component* c = go.AddComponent(*info, info->create());
      pending_.push_back({c, &entry, path});
    }
  }

  // Second pass: matches each JSON key to a field of the component's type and lets that field's
  // reader store the value. Keys that are absent leave the component's own defaults in place.
  void ReadFields() {
    for (const PendingComponent& p : pending_) {
      const ComponentTypeInfo& info = p.component->type();
      GameObject* self = &p.component->gameObject();
      for (const auto& [key, value] : p.json->items()) {
        if (key == "type" || key == "comment") continue;
        FieldContext ctx = Context(p.path, info.name + "." + key);
        // Paths resolve relative to the component's own object, hence the captured `self`.
        ctx.findObject = [this, self](std::string_view path) { return FindPath(self, path); };
        // Handled for every component type before its field list is searched, so a described field
        // called "enabled" would not be reached.
        if (key == "enabled") {
          bool enabled = true;
          FieldCodec<bool>::Read(value, enabled, ctx);
          p.component->SetEnabled(enabled);
          continue;
        }
        const FieldInfo* field = nullptr;
        for (const FieldInfo& f : info.fields) {
          // There is no break, so if two fields share a name the later one in the list is used.
          if (f.name == key) field = &f;
        }
        if (!field) {
          ctx.Error("unknown field of " + info.name);
          continue;
        }
        field->read(info.self(p.component), value, ctx);
      }
    }
  }

  // "." is the component's own object, "./A/B" is below it, "/" is the prefab's root; other paths
  // start at the prefab's root (in a scene file, at the root object named by the first part).
  GameObject* FindPath(GameObject* self, std::string_view path) {
    if (path == ".") return self;
    // With several roots there is no single object that "/" could mean, so it resolves to nothing.
    if (path == "/") return multiRoot_ ? nullptr : prefab_.root();
    if (path.starts_with("./")) {
      Transform* t = self->transform().Find(path.substr(2));
      return t ? &t->gameObject() : nullptr;
    }
    if (!multiRoot_) {
      GameObject* root = prefab_.root();
      if (!root) return nullptr;
      Transform* t = root->transform().Find(path);
      return t ? &t->gameObject() : nullptr;
    }
    size_t slash = path.find('/');
    // "Ship/Deck/Gun" splits into the root "Ship" and the rest "Deck/Gun". Without a slash, substr
    // with npos takes the whole path and the root itself is the answer.
    std::string_view first = path.substr(0, slash);
    for (GameObject* root : prefab_.roots()) {
      if (root->name != first) continue;
      if (slash == std::string_view::npos) return root;
      Transform* t = root->transform().Find(path.substr(slash + 1));
      // Roots may share a name, so a miss goes on to the next root instead of giving up.
      if (t) return &t->gameObject();
    }
    return nullptr;
  }

  static std::string KeyList() {
    std::string s;
    for (const std::string& k : kNodeKeys) s += (s.empty() ? "" : ", ") + k;
    return s;
  }

  AssetDatabase& db_;
  Prefab& prefab_;
  std::string file_;
  std::vector<AssetProblem>& problems_;
  std::vector<PendingComponent> pending_;
  bool multiRoot_ = false;
};

// Returns nullopt after recording why, so callers tell a failed file from a valid document that
// holds JSON null.
std::optional<nlohmann::json> ParseFile(const std::string& path,
                                        std::vector<AssetProblem>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back({path, "", "", "cannot be read"});
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    return nlohmann::json::parse(buffer.str());
  } catch (const nlohmann::json::exception& e) {  // a syntax error or a number out of range
    problems.push_back({path, "", "", std::string("is not valid JSON: ") + e.what()});
    return std::nullopt;
  }
}

}  // namespace

const Prefab* AssetLookup<Prefab>::Find(std::string_view name) {
  return AssetDatabase::Instance().FindPrefab(name);
}

bool AssetLookup<Prefab>::Exists(std::string_view name) {
  return AssetDatabase::Instance().HasPrefab(name);
}

AssetDatabase& AssetDatabase::Instance() {
  static AssetDatabase db;
  return db;
}

std::string AssetDatabase::DefaultRoot() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("SKYTETHER_ASSETS"); env && *env) return env;
  return SKY_ASSETS_DIR;
}

// Adding the same folder and extension again swaps the loader in place, so the kind keeps its
// position in the load order.
void AssetDatabase::AddLoader(std::string folder, std::string extension, AssetLoader loader) {
  for (Kind& k : kinds_) {
    if (k.folder == folder && k.extension == extension) {
      k.loader = std::move(loader);
      return;
    }
  }
  kinds_.push_back({std::move(folder), std::move(extension), std::move(loader)});
}

void AssetDatabase::Report(AssetProblem problem) {
  // Logged first, because the move on the next line empties the problem.
  Log::Error(problem.ToString());
  problems_.push_back(std::move(problem));
}

// Runs the loaders of the registered kinds first, then rebuilds the prefab index without parsing
// any prefab. Earlier entries in problems_ are kept, so a reload adds to them unless ClearProblems
// is called first.
bool AssetDatabase::LoadAll(const std::string& root) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    Report({root, "", "", "the assets folder does not exist"});
    return false;
  }
  for (const Kind& kind : kinds_) {
    fs::path dir = fs::path(root) / kind.folder;
    // The error_code overload makes a missing folder a plain false instead of an exception; a kind
    // without a folder is skipped silently.
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<fs::path> paths;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
      if (e.is_regular_file() && e.path().extension() == kind.extension) paths.push_back(e.path());
    }
    // Directory iteration has no specified order; sorting makes files load, and problems appear,
    // in the same order on each run.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& p : paths) {
      std::vector<AssetProblem> found;
      kind.loader(p.stem().string(), p.string(), found);
      for (AssetProblem& problem : found) Report(std::move(problem));
    }
  }
  // Built prefabs stay alive: asset references and live objects may still point at them.
  for (auto& [name, file] : files_) {
    if (file.prefab) retired_.push_back(std::move(file.prefab));
  }
  files_.clear();
  for (const char* folder : {"prefabs", "scenes"}) {
    fs::path dir = fs::path(root) / folder;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec)) {
      if (!e.is_regular_file() || e.path().extension() != ".json") continue;
      // Subfolders are not part of the name, and prefabs and scenes share one set of names. As
      // "prefabs" is walked first, a prefab keeps its name against a scene that repeats it.
      const std::string name = e.path().stem().string();
      auto [it, added] = files_.try_emplace(name);
      if (!added) {
        Report({e.path().string(), "", "",
                "another prefab has the same name '" + name + "': " + it->second.path});
        continue;
      }
      it->second.path = e.path().string();
    }
  }
  return true;
}

const Prefab* AssetDatabase::FindPrefab(std::string_view name) {
  auto it = files_.find(name);
  if (it == files_.end()) return nullptr;
  PrefabFile& file = it->second;
  if (file.prefab) return file.prefab.get();
  if (file.building) return nullptr;  // a prefab that includes itself
  // Set before building so that a cycle ends: if A nests B and B nests A, the inner look-up of A
  // returns null and B gets a placeholder object there.
  file.building = true;
  std::vector<AssetProblem> found;
  std::optional<nlohmann::json> doc = ParseFile(file.path, found);
  for (AssetProblem& p : found) Report(std::move(p));
  // A file that cannot be parsed still yields an empty prefab, which is cached, so it is parsed
  // and reported once and not on every look-up.
  std::unique_ptr<Prefab> built =
      doc ? Build(name, *doc, file.path) : std::make_unique<Prefab>(std::string(name));
  // `it` may be stale if building added entries; look the file up again.
  PrefabFile& again = files_.find(name)->second;
  again.prefab = std::move(built);
  again.building = false;
  return again.prefab.get();
}

std::vector<std::string> AssetDatabase::PrefabNames() const {
  std::vector<std::string> out;
  for (const auto& [name, file] : files_) out.push_back(name);
  return out;
}

void AssetDatabase::BuildAll() {
  // Iterates over a copy of the names, as FindPrefab changes entries of files_ while it builds.
  for (const std::string& name : PrefabNames()) FindPrefab(name);
}

// Problems are reported after the build, so those of a nested prefab built on the way are logged
// before those of the file that includes it.
std::unique_ptr<Prefab> AssetDatabase::Build(std::string_view name, const nlohmann::json& doc,
                                             const std::string& file) {
  auto prefab = std::make_unique<Prefab>(std::string(name));
  std::vector<AssetProblem> found;
  PrefabBuilder(*this, *prefab, file, found).BuildRoots(doc);
  for (AssetProblem& p : found) Report(std::move(p));
  return prefab;
}

// The result is not entered in files_: the caller owns it and FindPrefab will not return it. Text
// that fails to parse gives an empty prefab, not null.
std::unique_ptr<Prefab> AssetDatabase::BuildFromText(std::string_view name, std::string_view text,
                                                     std::string_view fileLabel) {
  try {
    return Build(name, nlohmann::json::parse(text), std::string(fileLabel));
  } catch (const nlohmann::json::exception& e) {  // a syntax error or a number out of range
    Report({std::string(fileLabel), "", "", std::string("is not valid JSON: ") + e.what()});
    return std::make_unique<Prefab>(std::string(name));
  }
}

// A scene file that exists but could not be parsed counts as found: its empty prefab adds no
// objects and the result is true.
bool AssetDatabase::InstantiateScene(Scene& scene, std::string_view name) {
  const Prefab* prefab = FindPrefab(name);
  if (!prefab) return false;
  scene.InstantiateAll({prefab->roots().begin(), prefab->roots().end()});
  return true;
}

}  // namespace sky
