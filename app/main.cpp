// skytether: the game. With --headless it runs without a window (tests, CI, the bot).

#include <cstdio>

#include "Bootstrap.h"
#include "Headless.h"
#include "Options.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
  std::string error;
  std::optional<sky::app::Options> options = sky::app::ParseOptions(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "skytether: %s\n%s", error.c_str(), sky::app::Usage());
    return 2;
  }
  if (options->help) {
    std::fputs(sky::app::Usage(), stdout);
    return 0;
  }
  std::unique_ptr<sky::Scene> scene = sky::app::StartEngine(*options);
  if (!scene) return 1;
  int code = 0;
  if (options->headless) {
    code = sky::app::RunHeadless(*scene, *options);
  } else {
    sky::Log::Error("the window app is not built yet; run with --headless");
    code = 1;
  }
  sky::app::StopEngine(std::move(scene));
  return code;
}
