#include "engine/storage/JsonFile.h"

#include <utility>

#include "engine/core/Log.h"

namespace sky {
namespace {

// Parser messages quote the bytes they stopped at; a binary file would put raw control bytes
// into the log, so anything outside printable ASCII is shown as '?'.
std::string Printable(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7f) c = '?';
  }
  return out;
}

}  // namespace

JsonFile::JsonFile(DataFolder folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

std::optional<nlohmann::json> JsonFile::Load(const ShapeCheck& check) const {
  folder_.RemoveStaleTemps(name_);
  DataFolder::ReadProblem problem = DataFolder::ReadProblem::None;
  std::optional<std::string> bytes =
      folder_.ReadFile(name_, DataFolder::kDefaultMaxBytes, &problem);
  if (!bytes) {
    // Not a document of ours at all (already reported): set aside, so the next save can put the
    // owner's file in its place.
    if (problem == DataFolder::ReadProblem::NotRegular ||
        problem == DataFolder::ReadProblem::TooLarge) {
      Log::Error(Str(Path().string(), " is unusable; starting from defaults"));
      folder_.MoveAside(name_);
    }
    return std::nullopt;
  }
  if (bytes->empty()) {
    ReportDamaged("the file is empty");
    return std::nullopt;
  }
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(*bytes);
  } catch (const nlohmann::json::exception& e) {
    ReportDamaged(Str("not valid JSON (", Printable(e.what()), ")"));
    return std::nullopt;
  }
  if (check) {
    const std::string problem = check(document);
    if (!problem.empty()) {
      ReportDamaged(problem);
      return std::nullopt;
    }
  }
  return document;
}

bool JsonFile::Save(const nlohmann::json& document) const {
  // Two spaces of indent; the false leaves non-ASCII text unescaped.
  const std::string text =
      document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  return folder_.WriteFileAtomic(name_, text);
}

void JsonFile::ReportDamaged(std::string_view what) const {
  Log::Error(Str(Path().string(), " is damaged: ", what, "; starting from defaults"));
  folder_.MoveAside(name_);
}

}  // namespace sky
