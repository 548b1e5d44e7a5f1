/*
 * Keeps typed key/value settings in memory and mirrors them to one JSON document. Load fills the
 * map at construction; getters then read memory only, while setters and deletions mark the store
 * dirty when something really changes. Flush, EndFrame and the destructor write a dirty store out
 * whole through Save. After a failed write the store stays dirty, but Flush and EndFrame do not
 * try again until the next change. Preferences holds the one process-wide store and creates it on
 * demand.
 */
#include "engine/storage/Preferences.h"

#include <limits>
#include <utility>

#include "engine/core/Log.h"

namespace sky {
namespace {

using nlohmann::json;

constexpr const char* kFileName = "prefs.json";
// One section per value type keeps the file readable and lets a key change type cleanly.
constexpr const char* kIntSection = "ints";
constexpr const char* kStringSection = "strings";

// A non-empty result makes JsonFile::Load move the whole file aside, so single bad entries are
// left for PreferencesStore::Load to skip. A missing section is accepted.
std::string CheckShape(const json& document) {
  if (!document.is_object()) {
    return Str("expected an object with \"", kIntSection, "\" and \"", kStringSection, "\", found ",
               document.type_name());
  }
  for (const char* section : {kIntSection, kStringSection}) {
    auto it = document.find(section);
    if (it != document.end() && !it->is_object()) {
      return Str("\"", section, "\" must be an object of key/value pairs, found ", it->type_name());
    }
  }
  return {};
}

std::optional<int> AsInt(const json& value) {
  if (!value.is_number_integer()) return std::nullopt;
  constexpr long long kMin = std::numeric_limits<int>::min();
  constexpr long long kMax = std::numeric_limits<int>::max();
  // Must come before the signed read: 18446744073709551615 would turn into -1 there and pass the
  // range test.
  if (value.is_number_unsigned() && value.get<unsigned long long>() > kMax) return std::nullopt;
  const long long number = value.get<long long>();
  if (number < kMin || number > kMax) return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace

PreferencesStore::PreferencesStore(const std::filesystem::path& folder)
    : file_(std::in_place, DataFolder(folder), kFileName) {
  Load();
}

PreferencesStore::~PreferencesStore() {
  // Calls Save, not Flush, so changes held back by an earlier failed write get one last try.
  if (dirty_) Save();
}

void PreferencesStore::Load() {
  std::optional<json> document = file_->Load(CheckShape);
  if (!document) return;
  const std::string where = file_->Path().string();
  auto skip = [&](std::string_view section, std::string_view key, std::string_view why) {
    Log::Warning(Str(where, ": ignoring \"", section, "\" entry \"", key, "\": ", why));
  };
  for (const auto& [section, body] : document->items()) {
    if (section != kIntSection && section != kStringSection) {
      Log::Warning(Str(where, ": ignoring unknown section \"", section, "\""));
      continue;
    }
    const bool ints = section == kIntSection;
    for (const auto& [key, value] : body.items()) {
      // nlohmann::json iterates keys in sorted order, so "ints" comes before "strings" and a key
      // present in both keeps its integer. Skipped entries stay in the file until the next save,
      // which writes only what values_ holds.
      if (values_.count(key)) {
        skip(section, key, "the key is already stored with another type");
        continue;
      }
      if (!ints) {
        if (!value.is_string()) {
          skip(section, key, Str("expected text, found ", value.type_name()));
          continue;
        }
        values_.emplace(key, value.get<std::string>());
        continue;
      }
      std::optional<int> number = AsInt(value);
      if (!number) {
        // Numbers are short enough to quote; anything else is named by type only.
        skip(section, key,
             Str("expected a 32-bit integer, found ",
                 value.is_number() ? value.dump() : value.type_name()));
        continue;
      }
      values_.emplace(key, *number);
    }
  }
}

int PreferencesStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A key stored with the other type reads as the fallback, just like a missing one.
  const int* number = std::get_if<int>(&it->second);
  return number ? *number : fallback;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(fallback);
  const std::string* text = std::get_if<std::string>(&it->second);
  return text ? *text : std::string(fallback);
}

void PreferencesStore::SetInt(std::string_view key, int value) {
  Set(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool PreferencesStore::HasKey(std::string_view key) const {
  return values_.count(key) > 0;
}

void PreferencesStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
  lastWriteFailed_ = false;
}

void PreferencesStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
  lastWriteFailed_ = false;
}

void PreferencesStore::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  // The comparison covers the type too, so 1 and "1" differ. Setting an equal value neither causes
  // a write nor lifts the block after a failed one.
  if (it != values_.end() && it->second == value) return;
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
  lastWriteFailed_ = false;
}

bool PreferencesStore::Flush() {
  if (!dirty_) return true;
  if (lastWriteFailed_) return false;
  return Save();
}

bool PreferencesStore::EndFrame() {
  // Stops counting at the limit, so a change after a long quiet spell is written at the next
  // EndFrame. Save restarts the count even when it fails.
  if (framesSinceWrite_ < kFramesPerWrite) ++framesSinceWrite_;
  if (!dirty_ || framesSinceWrite_ < kFramesPerWrite) return !lastWriteFailed_;
  return Flush();
}

bool PreferencesStore::Save() {
  framesSinceWrite_ = 0;
  // Without a file the values live in memory only, and saving counts as done.
  if (!file_) {
    dirty_ = false;
    return true;
  }
  const bool ok = file_->Save(ToJson());
  dirty_ = !ok;
  lastWriteFailed_ = !ok;
  return ok;
}

std::filesystem::path PreferencesStore::FilePath() const {
  return file_ ? file_->Path() : std::filesystem::path();
}

json PreferencesStore::ToJson() const {
  json ints = json::object();
  json strings = json::object();
  for (const auto& [key, value] : values_) {
    if (const int* number = std::get_if<int>(&value)) {
      ints[key] = *number;
    } else {
      strings[key] = std::get<std::string>(value);
    }
  }
  return json{{kIntSection, std::move(ints)}, {kStringSection, std::move(strings)}};
}

std::unique_ptr<PreferencesStore>& Preferences::Slot() {
  // Never destroyed: a flush during static destruction could log through an already destroyed
  // log sink. The engine flushes every frame and closes the store on quit instead.
  static auto* store = new std::unique_ptr<PreferencesStore>();
  return *store;
}

void Preferences::Open(const std::filesystem::path& folder) {
  // The old store must go first: its destructor writes pending changes, which the new store then
  // reads if the folder is the same.
  Slot().reset();
  Slot() = std::make_unique<PreferencesStore>(folder);
}

void Preferences::Close() {
  Slot().reset();
}

PreferencesStore& Preferences::Current() {
  std::unique_ptr<PreferencesStore>& store = Slot();
  // Values set in this folderless store are not carried over by a later Open. Open and Close also
  // invalidate references returned from here.
  if (!store) store = std::make_unique<PreferencesStore>();
  return *store;
}

}  // namespace sky
