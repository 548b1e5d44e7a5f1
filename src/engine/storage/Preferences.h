#pragma once
// The preferences store: text keys to integers or text, kept as "prefs.json" in a data folder.
// Sets only change memory and mark the store dirty; the engine calls EndFrame at the end of every
// frame and Flush on quit, so a batch of frames with many sets writes the file once (each write
// is the whole file, temporary file, fsync and rename). Main thread only.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/JsonFile.h"

namespace sky {

class PreferencesStore {
 public:
  // A store in memory only: nothing is read or written (tests, and before the app opens one).
  PreferencesStore() = default;
  // Loads `folder`/prefs.json. A missing file gives an empty store; a damaged one is reported
  // as an error, moved aside, and the store starts empty. Bad entries in a good file are
  // skipped with a warning each.
  explicit PreferencesStore(const std::filesystem::path& folder);
  // Writes pending changes, so dropping a store never loses a set.
  ~PreferencesStore();
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // The integer under `key`, or `fallback` when the key is missing or holds text. One lookup.
  int GetInt(std::string_view key, int fallback = 0) const;
  // The text under `key`, or `fallback` when the key is missing or holds an integer.
  std::string GetString(std::string_view key, std::string_view fallback = {}) const;
  // Stores a value, replacing whatever the key held (of either type). No disk access.
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the file if anything changed since the last write; cheap when nothing did. After a
  // failed write it waits for the next change (or a Save) before trying again, so a full disk
  // logs one error per change instead of one per frame. False when a write failed.
  bool Flush();
  // The end of a frame: flushes once kFramesPerWrite frames have ended since the last write, so
  // a change reaches the disk within that many frames and a run of changing frames costs one
  // write per batch, not one per frame. A kill loses at most the changes of the open batch.
  bool EndFrame();
  // Writes the file now, changed or not. False (logged) on failure. For a change that must not
  // wait for the batch (a prize credited, coins spent).
  bool Save();
  static constexpr int kFramesPerWrite = 10;
  bool IsDirty() const { return dirty_; }
  // Where the store lives; empty for an in-memory store.
  std::filesystem::path FilePath() const;

 private:
  using Value = std::variant<int, std::string>;

  void Load();
  void Set(std::string_view key, Value value);
  nlohmann::json ToJson() const;

  std::optional<JsonFile> file_;
  std::map<std::string, Value, std::less<>> values_;
  bool dirty_ = false;
  bool lastWriteFailed_ = false;
  int framesSinceWrite_ = kFramesPerWrite;  // the first change of a run is written at once
};

// The process-wide store the game reads and writes, like a phone engine's player prefs:
// `Preferences::GetInt("Level", 1)`. Until Open is called it is an in-memory store.
class Preferences {
 public:
  Preferences() = delete;

  // Makes `folder`/prefs.json the current store, flushing the previous one. Reads the file.
  static void Open(const std::filesystem::path& folder);
  // Flushes the current store and returns to a fresh in-memory one. The app calls it on quit:
  // the process-wide store is not flushed by static destruction.
  static void Close();
  static PreferencesStore& Current();

  static int GetInt(std::string_view key, int fallback = 0) {
    return Current().GetInt(key, fallback);
  }
  static std::string GetString(std::string_view key, std::string_view fallback = {}) {
    return Current().GetString(key, fallback);
  }
  static void SetInt(std::string_view key, int value) { Current().SetInt(key, value); }
  static void SetString(std::string_view key, std::string_view value) {
    Current().SetString(key, value);
  }
  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  static bool Flush() { return Current().Flush(); }
  static bool EndFrame() { return Current().EndFrame(); }
  static bool Save() { return Current().Save(); }

 private:
  static std::unique_ptr<PreferencesStore>& Slot();
};

}  // namespace sky
