#pragma once
// One JSON document kept in the data folder, read whole and written crash-safe. A damaged file
// (not JSON, truncated, empty, or the wrong shape for its owner) is reported as an error naming
// the file, moved aside for examination and treated as missing, so the owner starts from defaults.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/storage/DataFolder.h"

namespace sky {

class JsonFile {
 public:
  // What is wrong with a parsed document, or an empty string when the owner can use it.
  using ShapeCheck = std::function<std::string(const nlohmann::json&)>;

  JsonFile(DataFolder folder, std::string name);

  // The parsed document; nullopt when the file is missing or damaged (then reported and moved
  // aside; so is a FIFO, a device, a folder or a file over DataFolder::kDefaultMaxBytes). Clears
  // temporary files left by killed writers first. Reads and parses the whole file.
  std::optional<nlohmann::json> Load(const ShapeCheck& check = {}) const;
  // Writes the document crash-safe, indented for people reading it. Text that is not valid
  // UTF-8 is stored with replacement characters rather than failing. False (logged) on failure.
  bool Save(const nlohmann::json& document) const;
  // Logs `what` as an error naming the file and moves the file aside; for owners that find a
  // problem after loading.
  void ReportDamaged(std::string_view what) const;

  const DataFolder& Folder() const { return folder_; }
  const std::string& Name() const { return name_; }
  std::filesystem::path Path() const { return folder_.FilePath(name_); }

 private:
  DataFolder folder_;
  std::string name_;
};

}  // namespace sky
