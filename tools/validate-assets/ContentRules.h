// The game's content rules, checked on the asset files as written: what a level needs to be
// played to its end. The loaders check each file on its own; these rules check how the files
// refer to one another.

#pragma once

#include <string>
#include <vector>

#include "engine/assets/Fields.h"

namespace tools {

// Every broken rule under `root` (one problem per template and field). Reads each JSON file once.
std::vector<sky::AssetProblem> CheckContentRules(const std::string& root);

}  // namespace tools
