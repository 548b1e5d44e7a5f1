#include "game/progression/FileManager.h"

#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Nrbf.h"
#include "engine/storage/RegularFile.h"
#include "engine/ui/UISprite.h"

namespace game {
namespace {

namespace nrbf = sky::nrbf;

// The names the collection is stored under. A .NET program that declares
// `namespace Skytether { class FileManager { [Serializable] class GunData {...} } }` in an
// assembly called Skytether reads the file as a List<GunData> without a binder.
constexpr const char* kAssembly = "Skytether";
constexpr const char* kLibrary = "Skytether, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
constexpr const char* kGunType = "Skytether.FileManager+GunData";
constexpr const char* kListPrefix = "System.Collections.Generic.List`1[[";

// A skin file is a few hundred bytes; anything near this is not one of ours.
constexpr size_t kMaxFileBytes = 1u << 20;

std::string ListType() {
  return std::string(kListPrefix) + kGunType + ", " + kLibrary + "]]";
}

// "Name, Version=..., ..." -> "Name".
std::string_view SimpleName(std::string_view assembly) {
  return assembly.substr(0, assembly.find(','));
}

// The element type of a serialised List`1 type name, split into type and assembly.
bool ListElement(std::string_view listType, std::string_view& type, std::string_view& assembly) {
  if (!listType.starts_with(kListPrefix) || !listType.ends_with("]]")) return false;
  std::string_view inner = listType.substr(std::strlen(kListPrefix));
  inner.remove_suffix(2);
  const size_t comma = inner.find(',');
  if (comma == std::string_view::npos) return false;
  type = inner.substr(0, comma);
  assembly = inner.substr(comma + 1);
  while (assembly.starts_with(' ')) assembly.remove_prefix(1);
  return true;
}

nrbf::MemberType Primitive(nrbf::Primitive p) {
  nrbf::MemberType t;
  t.binary = nrbf::BinaryType::Primitive;
  t.primitive = p;
  return t;
}

nrbf::MemberType StringType() {
  nrbf::MemberType t;
  t.binary = nrbf::BinaryType::String;
  return t;
}

nrbf::MemberType ClassType(std::string name) {
  nrbf::MemberType t;
  t.binary = nrbf::BinaryType::Class;
  t.typeName = std::move(name);
  t.library = kLibrary;
  return t;
}

// What a .NET List grown by Add holds: no array slots when empty, else at least 4, doubling.
size_t Capacity(size_t count) {
  if (count == 0) return 0;
  size_t capacity = 4;
  while (capacity < count) capacity *= 2;
  return capacity;
}

std::string CheckSkin(const nrbf::Graph& graph, const nrbf::Value& slot, int position,
                      FileManager::GunData& out) {
  const std::string where = "record " + std::to_string(position);
  const nrbf::Object* record = graph.Resolve(slot);
  if (!record) return where + " is null";
  if (record->kind != nrbf::Object::Kind::Class || record->typeName != kGunType ||
      SimpleName(record->library) != kAssembly) {
    return where + " is a " + (record->typeName.empty() ? "array" : record->typeName) +
           ", not a gun skin";
  }
  const nrbf::Value* index = record->Member("index");
  const nrbf::Value* imagePath = record->Member("imagePath");
  const nrbf::Value* unlocked = record->Member("unlocked");
  if (!index || index->kind != nrbf::Value::Kind::Integer) return where + " has no whole index";
  if (!imagePath ||
      (imagePath->kind != nrbf::Value::Kind::Text && imagePath->kind != nrbf::Value::Kind::Null)) {
    return where + " has no text imagePath";
  }
  if (!unlocked || unlocked->kind != nrbf::Value::Kind::Bool)
    return where + " has no unlocked flag";
  // The shop, the gun models and UnlockSkin all find a skin by its index as a position.
  if (index->integer != position) {
    return where + " has index " + std::to_string(index->integer) + " at position " +
           std::to_string(position);
  }
  out.index = position;
  out.imagePath = imagePath->text;
  out.unlocked = unlocked->boolean;
  return {};
}

// The skins of a graph's list. Whole: every counted record must be a good skin, or the problem
// is returned. Rescue (the readable part of a damaged stream): a record that fails is left null.
std::string SkinsOfGraph(const nrbf::Graph& graph, bool rescue,
                         std::vector<FileManager::GunDataPtr>& skins, int& version) {
  const nrbf::Object* root = graph.Find(graph.rootId);
  if (!root) return "the root object is missing (a null root)";
  std::string_view type, assembly;
  if (root->kind != nrbf::Object::Kind::Class || !root->library.empty() ||
      !ListElement(root->typeName, type, assembly) || type != kGunType ||
      SimpleName(assembly) != kAssembly) {
    return "the root is a " +
           (root->typeName.empty() ? std::string("bare array") : root->typeName) +
           ", not a list of gun skins";
  }
  const nrbf::Value* items = root->Member("_items");
  const nrbf::Value* size = root->Member("_size");
  const nrbf::Value* changes = root->Member("_version");
  const nrbf::Object* array = items ? graph.Resolve(*items) : nullptr;
  if (!array || array->kind != nrbf::Object::Kind::Array) return "the list has no element array";
  if (!size || size->kind != nrbf::Value::Kind::Integer) return "the list has no element count";
  if (size->integer < 0 || size->integer > static_cast<int64_t>(array->values.size())) {
    return "the list counts " + std::to_string(size->integer) + " skins in an array of " +
           std::to_string(array->values.size());
  }
  std::vector<FileManager::GunDataPtr> found;
  for (int i = 0; i < static_cast<int>(size->integer); ++i) {
    auto skin = std::make_shared<FileManager::GunData>();
    std::string problem = CheckSkin(graph, array->values[i], i, *skin);
    if (!problem.empty() && !rescue) return problem;
    found.push_back(problem.empty() ? std::move(skin) : nullptr);
  }
  version = changes && changes->kind == nrbf::Value::Kind::Integer
                ? static_cast<int>(changes->integer)
                : 0;
  skins = std::move(found);
  return {};
}

// The whole file, or what is wrong with it. Never blocks on a FIFO or reads past the cap.
std::string ReadBytes(const std::string& path, std::string& bytes) {
  sky::ReadProblem problem = sky::ReadProblem::None;
  std::optional<std::string> read = sky::ReadRegularFile(path, kMaxFileBytes, &problem);
  if (read) {
    bytes = std::move(*read);
    return {};
  }
  switch (problem) {
    case sky::ReadProblem::Missing:
      return "cannot be opened (No such file or directory)";
    case sky::ReadProblem::NotRegular:
      return "is not a regular file";
    case sky::ReadProblem::TooLarge:
      return "is over " + std::to_string(kMaxFileBytes) + " bytes, too large for a skin file";
    default:
      return "cannot be read";
  }
}

}  // namespace

void FileManager::GunData::Describe(sky::FieldSet<GunData>& f) {
  f.Field("index", &GunData::index)
      .Field("imagePath", &GunData::imagePath)
      .Field("unlocked", &GunData::unlocked);
}

void FileManager::Describe(sky::FieldSet<FileManager>& f) {
  f.Field("gunSkins", &FileManager::gunSkins);
}

void FileManager::Awake() {
  // A copied scene object shares its records with the template it came from; this component
  // owns its own from here on, so an unlock never reaches the template.
  for (size_t i = 0; i < gunSkins.size(); ++i) {
    gunSkins[i] = std::make_shared<GunData>(gunSkins[i] ? *gunSkins[i] : GunData{});
    if (gunSkins[i]->index != static_cast<int>(i)) {
      sky::Log::Error(sky::Str("FileManager on '", gameObject().name, "': built-in skin ", i,
                               " has index ", gunSkins[i]->index, "; using ", i));
      gunSkins[i]->index = static_cast<int>(i);
    }
  }
  listVersion = static_cast<int>(gunSkins.size());
  std::error_code ec;
  if (std::filesystem::exists(FilePath(), ec)) {
    Load();
  } else {
    Save();
  }
}

void FileManager::Save() {
  if (keepDamagedFile) {
    sky::Log::Error(sky::Str(FilePath(), ": not written, so that the damaged file that could not ",
                             "be moved aside is kept; the change lasts until the game closes"));
    return;
  }
  // The storage layer writes a temporary file and renames it over the old one, so a crash
  // mid-write leaves the previous collection, never a cut-off file.
  sky::DataFolder::Persistent().WriteFileAtomic(gunDataPath.substr(1),
                                                EncodeSkins(gunSkins, listVersion));
}

void FileManager::Load() {
  const std::string path = FilePath();
  const sky::DataFolder folder = sky::DataFolder::Persistent();
  folder.RemoveStaleTemps(gunDataPath.substr(1));
  std::vector<GunDataPtr> builtIn = gunSkins;
  std::string bytes;
  std::string problem = ReadBytes(path, bytes);
  if (problem.empty()) problem = DecodeSkins(bytes, gunSkins, &listVersion);
  if (problem.empty()) {
    if (!builtIn.empty() && gunSkins.size() != builtIn.size()) Reconcile(std::move(builtIn));
    return;
  }
  // A damaged file is kept for examination before anything overwrites it, and every unlock
  // that could still be read stays with the player.
  const int rescued = KeepUnlocks(RescueSkins(bytes));
  sky::Log::Error(sky::Str(path, ": ", problem, "; keeping the built-in skins with the ", rescued,
                           " unlocks still readable in it"));
  if (!folder.MoveAside(gunDataPath.substr(1))) {
    keepDamagedFile = true;
    return;
  }
  ++listVersion;
  Save();
}

int FileManager::KeepUnlocks(const std::vector<GunDataPtr>& rescued) {
  int kept = 0;
  for (size_t i = 0; i < rescued.size() && i < gunSkins.size(); ++i) {
    if (!rescued[i] || !rescued[i]->unlocked) continue;
    gunSkins[i]->unlocked = true;
    ++kept;
  }
  return kept;
}

void FileManager::Reconcile(std::vector<GunDataPtr> builtIn) {
  // The gun models, the shop's tiles and previews follow the built-in list; a file from an older
  // build (fewer skins) or a damaged one (more) is brought to that length, and every skin it
  // owned within it stays owned.
  sky::Log::Warning(sky::Str(FilePath(), ": holds ", gunSkins.size(), " skins, the game has ",
                             builtIn.size(), "; keeping the owned ones and saving ",
                             builtIn.size()));
  for (size_t i = 0; i < builtIn.size() && i < gunSkins.size(); ++i) {
    builtIn[i]->unlocked = builtIn[i]->unlocked || gunSkins[i]->unlocked;
  }
  gunSkins = std::move(builtIn);
  ++listVersion;
  Save();
}

void FileManager::UnlockSkin(int index) {
  if (index < 0 || index >= static_cast<int>(gunSkins.size())) return;
  gunSkins[index]->unlocked = true;
  ++listVersion;
  Save();
}

FileManager::GunDataPtr FileManager::FindNextSkin() const {
  for (const GunDataPtr& skin : gunSkins) {
    if (!skin->unlocked) return skin;
  }
  return nullptr;
}

bool FileManager::CheckSkinsUnlocked() const {
  return !FindNextSkin();
}

FileManager::GunDataPtr FileManager::GetCurrentSkin() const {
  for (auto it = gunSkins.rbegin(); it != gunSkins.rend(); ++it) {
    if ((*it)->unlocked) return *it;
  }
  return nullptr;
}

std::string FileManager::FilePath() const {
  return (sky::DataFolder::Resolve() / gunDataPath.substr(1)).string();
}

std::string FileManager::EncodeSkins(const std::vector<GunDataPtr>& skins, int version) {
  nrbf::Graph graph;
  graph.rootId = 1;
  nrbf::Object& list = graph.objects[1];
  list.typeName = ListType();
  list.memberNames = {"_items", "_size", "_version"};
  list.memberTypes = {ClassType(std::string(kGunType) + "[]"), Primitive(nrbf::Primitive::Int32),
                      Primitive(nrbf::Primitive::Int32)};
  list.values = {nrbf::Value::Ref(2), nrbf::Value::Int32(static_cast<int32_t>(skins.size())),
                 nrbf::Value::Int32(version)};
  nrbf::Object& array = graph.objects[2];
  array.kind = nrbf::Object::Kind::Array;
  array.elementType = ClassType(kGunType);
  array.values.resize(Capacity(skins.size()));
  for (size_t i = 0; i < skins.size(); ++i) {
    const int32_t id = static_cast<int32_t>(3 + i);
    array.values[i] = nrbf::Value::Ref(id);
    nrbf::Object& record = graph.objects[id];
    record.typeName = kGunType;
    record.library = kLibrary;
    record.memberNames = {"index", "imagePath", "unlocked"};
    record.memberTypes = {Primitive(nrbf::Primitive::Int32), StringType(),
                          Primitive(nrbf::Primitive::Boolean)};
    const GunData& skin = *skins[i];
    record.values = {nrbf::Value::Int32(skin.index), nrbf::Value::String(skin.imagePath),
                     nrbf::Value::Bool(skin.unlocked)};
  }
  return nrbf::Write(graph);
}

std::string FileManager::ReadSkins(const std::string& path, std::vector<GunDataPtr>& skins,
                                   int* version) {
  std::string bytes;
  const std::string problem = ReadBytes(path, bytes);
  return problem.empty() ? DecodeSkins(bytes, skins, version) : problem;
}

std::string FileManager::DecodeSkins(std::string_view bytes, std::vector<GunDataPtr>& skins,
                                     int* version) {
  nrbf::ReadResult read = nrbf::Read(bytes);
  if (!read.graph) return "not a valid skin stream (" + read.error + ")";
  int stored = 0;
  std::string problem = SkinsOfGraph(*read.graph, false, skins, stored);
  if (problem.empty() && version) *version = stored;
  return problem;
}

std::vector<FileManager::GunDataPtr> FileManager::RescueSkins(std::string_view bytes) {
  nrbf::ReadResult read = nrbf::Read(bytes);
  const nrbf::Graph& graph = read.graph ? *read.graph : read.partial;
  std::vector<GunDataPtr> skins;
  int version = 0;
  SkinsOfGraph(graph, true, skins, version);
  return skins;
}

}  // namespace game

void sky::FieldCodec<game::FileManager::GunDataPtr>::Read(const nlohmann::json& v,
                                                          game::FileManager::GunDataPtr& out,
                                                          FieldContext& ctx) {
  out = std::make_shared<game::FileManager::GunData>();
  FieldCodec<game::FileManager::GunData>::Read(v, *out, ctx);
  if (!out->imagePath.empty() && !AssetLookup<UISprite>::Exists(out->imagePath)) {
    ctx.Error("missing reference: no sprite named '" + out->imagePath + "'");
  }
}
