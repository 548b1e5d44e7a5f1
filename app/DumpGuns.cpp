/*
 * Reads the whole skin file before printing, so a file with a reported problem puts nothing on
 * `out`.
 */
#include "DumpGuns.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "game/progression/FileManager.h"

namespace sky::app {

int DumpGuns(const std::string& path, std::FILE* out, std::FILE* err) {
  std::vector<game::FileManager::GunDataPtr> skins;
  const std::string problem = game::FileManager::ReadSkins(path, skins);
  if (!problem.empty()) {
    std::fprintf(err, "skytether: %s: %s\n", path.c_str(), problem.c_str());
    return 1;
  }
  for (const game::FileManager::GunDataPtr& skin : skins) {
    // The ordered type keeps the keys as inserted; plain json would sort imagePath before index.
    nlohmann::ordered_json line;
    line["index"] = skin->index;
    line["imagePath"] = skin->imagePath;
    line["unlocked"] = skin->unlocked;
    // A picture name that is not valid UTF-8 is printed with replacement characters.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::fprintf(out, "%s\n", text.c_str());
  }
  return 0;
}

}  // namespace sky::app
