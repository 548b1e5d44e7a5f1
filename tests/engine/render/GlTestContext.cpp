#include "GlTestContext.h"

#include <cstdlib>
#include <memory>

namespace sky::test {

namespace {

std::unique_ptr<Window> gWindow;
bool gTried = false;

class GlEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { gWindow.reset(); }
};

[[maybe_unused]] auto* const gEnvironment = ::testing::AddGlobalTestEnvironment(new GlEnvironment);

}  // namespace

Window* GlWindow() {
  if (gTried) {
    // Another test may have made (and closed) a window of its own since.
    if (gWindow) gWindow->MakeCurrent();
    return gWindow.get();
  }
  gTried = true;
  // Tests never open a visible window, whatever the machine has.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowSetup setup;
  setup.width = kGlWidth;
  setup.height = kGlHeight;
  setup.hidden = true;
  setup.vsync = false;
  setup.samples = 0;  // exact pixel colours
  gWindow = Window::Create(setup);
  return gWindow.get();
}

}  // namespace sky::test
