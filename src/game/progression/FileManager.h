#pragma once
// The gun skin collection and its file "guns.data" in the persistent data folder. Sits on the
// game manager object, which finds it on creation; the scene reloads after every level, so the
// file is read again at each level start. Records are shared: a record handed out by
// FindNextSkin or held by a shop item is the one in `gunSkins`, so an unlock through any holder
// is seen by all.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"

namespace game {

class FileManager : public sky::Component {
 public:
  // One gun skin; `index` equals its position in the collection, the shop and the gun models.
  struct GunData {
    int index = 0;
    std::string imagePath;  // sprite shown for the skin in screens
    bool unlocked = false;
    static void Describe(sky::FieldSet<GunData>& f);
  };
  using GunDataPtr = std::shared_ptr<GunData>;

  // The collection: the built-in list from the scene, replaced by the stored list on Load.
  std::vector<GunDataPtr> gunSkins;

  static void Describe(sky::FieldSet<FileManager>& f);

  // Reads the file if there is one, else writes the built-in list (first start).
  void Awake() override;

  // Writes `gunSkins` to the file; a failure is logged and the collection keeps its state.
  void Save();
  // Replaces `gunSkins` with the stored list; a list of another length than the built-in one is
  // brought to its length (and saved). A damaged file is logged and moved aside as
  // guns.data.damaged-<time>; the built-in list then keeps every unlock still readable in it and
  // is written in its place.
  void Load();
  // Marks the skin at `index` as owned and saves; an index outside the list is ignored.
  void UnlockSkin(int index);
  // The first locked skin in list order, or null when every skin is owned.
  GunDataPtr FindNextSkin() const;
  // True when every skin is owned (also for an empty collection).
  bool CheckSkinsUnlocked() const;
  // The last owned skin in list order, or null.
  GunDataPtr GetCurrentSkin() const;

  // Full path of the file: the persistent data folder followed by "/guns.data".
  std::string FilePath() const;

  // The file's bytes for `skins`: a List<GunData> object graph in .NET binary serialisation.
  // `version` is the list's modification counter stored with it.
  static std::string EncodeSkins(const std::vector<GunDataPtr>& skins, int version);
  // Reads the skin file at `path` into `skins` (and its counter into `version`); returns what is
  // wrong with it, or an empty string. `skins` is only replaced on success. No scene needed.
  static std::string ReadSkins(const std::string& path, std::vector<GunDataPtr>& skins,
                               int* version = nullptr);
  // The same for the file's bytes.
  static std::string DecodeSkins(std::string_view bytes, std::vector<GunDataPtr>& skins,
                                 int* version = nullptr);
  // From a damaged file: the records still readable whole, by position; null where a record is
  // lost. Empty when not even the list survives.
  static std::vector<GunDataPtr> RescueSkins(std::string_view bytes);

 private:
  // Brings a stored list of another length to the built-in one's, keeping what was owned.
  void Reconcile(std::vector<GunDataPtr> builtIn);

  std::string gunDataPath = "/guns.data";
  // Marks the built-in skins owned in `rescued` as owned; returns how many it found.
  int KeepUnlocks(const std::vector<GunDataPtr>& rescued);

  int listVersion = 0;           // counts changes to the list, as the stored list's counter does
  bool keepDamagedFile = false;  // a damaged file could not be moved aside: never overwrite it
};

}  // namespace game

// Scene data: each built-in skin is a {"index", "imagePath", "unlocked"} object, made into a
// record of its own; an `imagePath` must name a loaded interface sprite.
template <>
struct sky::FieldCodec<game::FileManager::GunDataPtr> {
  static constexpr bool kHasRefs = false;
  static void Read(const nlohmann::json& v, game::FileManager::GunDataPtr& out, FieldContext& ctx);
};
