#pragma once
// One off-screen GLES window shared by the GL tests of this executable. The offscreen SDL driver
// renders through EGL with Mesa's software rasteriser, so no display or GPU is needed.

#include <gtest/gtest.h>

#include "engine/render/Window.h"

namespace sky::test {

constexpr int kGlWidth = 180;
constexpr int kGlHeight = 320;

// The shared window with its context current, or null when no GL context can be made here.
Window* GlWindow();

}  // namespace sky::test

// Skips the calling test, with the reason, when there is no GL context at all.
#define SKY_REQUIRE_GL()                                                                       \
  do {                                                                                         \
    if (!::sky::test::GlWindow())                                                              \
      GTEST_SKIP() << "no OpenGL ES 3.0 context could be created (offscreen SDL driver, EGL)"; \
  } while (0)
