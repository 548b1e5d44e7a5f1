// The clip and controller readers on any JSON text: problems are reported, never a crash, and a
// controller always comes back with a state an animator can play.

#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/animation/AnimationFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sky::fuzz::LoadShippedAssets();
  const std::string_view text = sky::fuzz::Bytes(data, size);
  std::vector<sky::AssetProblem> problems;
  sky::ClipFromText("Fuzzed", text, "fuzzed-clip.json", problems);
  auto controller = sky::ControllerFromText("Fuzzed", text, "fuzzed-controller.json", problems);
  if (!controller || controller->states.empty()) sky::fuzz::Finding("a controller with no state");
  return 0;
}
