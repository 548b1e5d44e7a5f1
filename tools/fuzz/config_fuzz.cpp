// The publisher configuration on any text: refused with problems or read whole, never a crash;
// an accepted interval is one the ads manager can count down.

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "game/publisher/BVConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::QuietLog();
  game::BVConfig config;
  std::vector<sky::AssetProblem> problems;
  const bool read =
      game::BVConfig::Parse(sky::fuzz::Bytes(data, size), "publisher.json", config, problems);
  if (read != problems.empty()) sky::fuzz::Finding("the answer and the problems disagree");
  if (read && !(config.InterstitialInterval >= 0.0f && config.InterstitialInterval <= 86400.0f)) {
    sky::fuzz::Finding("an interval outside 0..86400 was accepted");
  }
  return 0;
}
