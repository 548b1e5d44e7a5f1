#pragma once
// The game engine as a benchmark starts it: headless, fixed frame step, seed 1, the bot playing,
// a fresh data folder under the system's temp folder, only errors logged (start-up lines would
// interleave with the benchmark table). Costs one full engine start.

#include <filesystem>
#include <memory>
#include <string>

#include "Bootstrap.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace bench {

// `folder` names the data folder; `levelTemplate`, when set, is played on every attempt.
inline std::unique_ptr<sky::Scene> StartGame(const std::string& folder,
                                             const std::string& levelTemplate = {}) {
  sky::Log::SetMinLevel(sky::LogLevel::Error);
  const auto data = std::filesystem::temp_directory_path() / folder;
  std::filesystem::remove_all(data);
  sky::app::Options options;
  options.headless = true;
  options.fixedFrame = true;
  options.seed = 1;
  options.dataDir = data.string();
  options.autoplay = true;
  options.levelTemplate = levelTemplate;
  return sky::app::StartEngine(options, false);
}

}  // namespace bench
