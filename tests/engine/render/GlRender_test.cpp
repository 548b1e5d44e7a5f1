// What reaches the screen on a real GLES context (off-screen, software rasterised): the sky
// gradient, distance fog, culling, shadows, the rope, and the camera conversions the touch hit
// test relies on, read back pixel by pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <glm/gtc/matrix_transform.hpp>

#include "BusyScene.h"
#include "GlTestContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/render/TubeMesh.h"

namespace sky {
namespace {

// Draws small scenes through the GLES renderer into the shared off-screen window and judges them
// by the pixels read back. A test calls BeginFrame, its draws and EndFrame, then ReadPixels;
// PixelAt projects a world point through the fixture's camera to pick the pixel to compare. That
// camera must therefore be the one the frame was drawn with, so a test that wants another view
// replaces the member first. Renderer, settings and camera are new for each test, while the window
// outlives them all.
float Distance(glm::vec4 a, glm::vec3 b) {
  const glm::vec3 d = glm::abs(glm::vec3(a) - b);
  // The largest channel difference, with alpha left out, so a tolerance holds for every channel at
  // once: {0.9, 0.8, 0.7} against {0.9, 0.75, 0.7} gives 0.05.
  return std::max({d.x, d.y, d.z});
}

// Holds a renderer that lives for one test on top of a window that lives for the whole run, so
// settings or materials changed by a test do not reach the next one.
class GlRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The skip returns from SetUp and the test body is not run. TearDown still is, and resetting
    // the empty renderer pointer there does nothing.
    SKY_REQUIRE_GL();
    window = test::GlWindow();
    renderer = Renderer::Create();
    // A renderer can also exist without a device, as the draw call test below shows; pixel checks
    // need one that really draws.
    ASSERT_TRUE(renderer->HasDevice());
    RenderSettings& s = renderer->Settings();
    s.skyTop = {0.1f, 0.3f, 0.9f};
    // Fog and horizon share one colour, so ground that fades out runs into the sky without an
    // edge, and the tests may compare far pixels with either.
    s.skyHorizon = s.fogColor = {0.9f, 0.8f, 0.7f};
    // Objects up to 10 m away keep their own colour and those past 60 m are all fog; the tests
    // place things at 5 to 8 m or at 150 m to be clear of the slope between.
    s.fogStart = 10.0f;
    s.fogEnd = 60.0f;
    CameraSetup cam;
    // The eye is 2 m up and looks level along +Z, which puts the horizon on the middle row of the
    // picture.
    cam.position = {0.0f, 2.0f, 0.0f};
    // The viewport must match the window's pixels, or PixelAt would look in the wrong place.
    cam.viewport = window->DrawableSize();
    camera = MakeCameraView(cam);
  }
  void TearDown() override { renderer.reset(); }

  // Unlit, so a pixel nearer than the fog shows exactly the colour passed in.
  MaterialId Flat(const char* name, glm::vec4 color) {
    Material m;
    m.name = name;
    m.color = color;
    m.lit = false;
    return renderer->Materials().Define(m);
  }
  MeshId Shape(ShapeKind kind, glm::vec3 size = glm::vec3(1.0f)) {
    ShapeDesc d;
    d.kind = kind;
    d.size = size;
    d.shade = 0.0f;
    return renderer->GetShape(d);
  }
  // Finds the pixel by projection, not by search, so each use also tests WorldToScreenPoint
  // against what was drawn. Row 0 is the top of the image, and fractions are cut off: x = 90.7
  // reads column 90.
  glm::vec4 PixelAt(const Image& image, glm::vec3 world) const {
    const glm::vec3 p = WorldToScreenPoint(camera, world);
    const int x = int(p.x), y = int(p.y);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height && p.z > 0.0f)
        << "point off screen at " << p.x << ", " << p.y;
    // EXPECT_TRUE only records the failure and goes on, so the read outside the image has to be
    // stopped here. The -1 returned is at least 1 away from any real colour.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return glm::vec4(-1.0f);
    return image.Get(x, y);
  }
  void DrawGround(glm::vec4 color = {0.2f, 0.8f, 0.2f, 1.0f}) {
    renderer->Draw(Shape(ShapeKind::Plane, {1000, 1, 1000}), Flat("Ground", color),
                   glm::mat4(1.0f));
  }

  // Borrowed from GlWindow, which keeps ownership; TearDown must not delete it.
  Window* window = nullptr;
  std::unique_ptr<Renderer> renderer;
  CameraView camera;
};

TEST_F(GlRenderTest, SkyGradientAtTheTopFogTowardsTheHorizonAndClearNearby) {
  const glm::vec3 red(1.0f, 0.1f, 0.1f), teal(0.1f, 0.7f, 0.8f), green(0.2f, 0.8f, 0.2f);
  const MeshId box = Shape(ShapeKind::Box);
  renderer->BeginFrame(camera);
  DrawGround();
  // Boxes either side of the centre column, which stays clear down to the near ground.
  renderer->Draw(box, Flat("Red", glm::vec4(red, 1)), test::Pose({-1.2f, 1.5f, 8}));
  renderer->Draw(box, Flat("Teal", glm::vec4(teal, 1)), test::Pose({1.2f, 1.5f, 8}));
  // Its nearest face is 144 m away, well past fogEnd, and its centre is above eye level, so it
  // stands against the sky and not the ground.
  renderer->Draw(box, Flat("Red", glm::vec4(red, 1)),
                 test::Pose({-10, 10, 150}, {}, glm::vec3(12)));
  renderer->EndFrame();
  const Image shot = window->ReadPixels();
  const RenderSettings& s = renderer->Settings();
  const int cx = shot.width / 2, horizon = shot.height / 2;

  const glm::vec4 top = shot.Get(cx, 1);
  // A level camera does not see straight up, so the top row need not equal skyTop; it only has to
  // be nearer to it than to the horizon colour.
  EXPECT_LT(Distance(top, s.skyTop), Distance(top, s.skyHorizon)) << "top of the sky";
  EXPECT_LT(Distance(shot.Get(cx, horizon - 4), s.skyHorizon), 0.08f) << "sky at eye level";
  // Just below the horizon the view ray meets the ground far beyond fogEnd, so the green should be
  // gone.
  EXPECT_LT(Distance(shot.Get(cx, horizon + 2), s.fogColor), 0.05f) << "far ground in fog";
  EXPECT_LT(Distance(shot.Get(cx, shot.height - 2), green), 0.02f) << "near ground clear";
  // Fog thins steadily from the horizon towards the near ground.
  float last = 0.0f;
  // Walks down rows 162, 170, ... 314. The distance from the fog colour grows from about 0 to 0.7,
  // the red channel's gap between 0.2 and 0.9.
  for (int y = horizon + 2; y < shot.height; y += 8) {
    const float fromFog = Distance(shot.Get(cx, y), s.fogColor);
    // The small slack allows for rounding, and equal neighbours pass, since the ground nearer than
    // fogStart no longer changes.
    EXPECT_GE(fromFog + 1e-3f, last) << "row " << y;
    last = fromFog;
  }

  EXPECT_LT(Distance(PixelAt(shot, {-1.2f, 1.5f, 8}), red), 0.02f) << "near box where projected";
  EXPECT_LT(Distance(PixelAt(shot, {-10, 10, 150}), s.fogColor), 0.02f) << "far box lost in fog";
  EXPECT_GT(WorldToScreenPoint(camera, {1.2f, 1.5f, 8}).x, cx) << "+X is right on the screen";
  EXPECT_LT(Distance(PixelAt(shot, {1.2f, 1.5f, 8}), teal), 0.02f);
}

// A frame with no camera (the loading screen) is the horizon colour over the whole screen, with
// no sky drawn, even over what the last frame left.
TEST_F(GlRenderTest, FrameWithoutACameraIsAPlainScreen) {
  // Leaves green ground in the window, so the check below fails if the clear misses any of the
  // sampled places.
  renderer->BeginFrame(camera);
  DrawGround();
  renderer->EndFrame();
  const glm::ivec2 size = window->DrawableSize();
  renderer->ClearFrame(size);
  const Image shot = window->ReadPixels();
  const glm::vec3 horizon = renderer->Settings().skyHorizon;
  // Samples near two opposite corners and the centre: (1, 1), (90, 160) and (178, 318).
  for (glm::ivec2 p : {glm::ivec2(1, 1), size / 2, size - 2})
    EXPECT_LT(Distance(shot.Get(p.x, p.y), horizon), 0.01f) << p.x << ", " << p.y;
  // The counts must be those of the cleared frame, not left over from the ground drawn before it.
  EXPECT_EQ(renderer->Stats().drawCalls, 0);
}

TEST_F(GlRenderTest, SkyAndFogFollowSettingsChangedAtRunTime) {
  // The first frame draws a mesh, so the second starts with the state meshes leave behind.
  renderer->BeginFrame(camera);
  renderer->Draw(Shape(ShapeKind::Box), Flat("Red", {1, 0, 0, 1}), test::Pose({0, 1, 5}));
  renderer->EndFrame();
  const glm::vec4 before = window->ReadPixels().Get(90, 1);
  const RenderSettings night = RenderSettings::Night();
  // Settings are replaced as a whole on the living renderer; the next BeginFrame has to pick them
  // up without anything being created again.
  renderer->Settings() = night;
  renderer->BeginFrame(camera);
  renderer->EndFrame();
  const glm::vec4 after = window->ReadPixels().Get(90, 1);
  EXPECT_GT(Distance(before, glm::vec3(after)), 0.3f);
  EXPECT_LT(Distance(after, night.skyTop), Distance(after, night.skyHorizon)) << "gradient drawn";
}

TEST_F(GlRenderTest, OneSidedSurfacesAreSeenFromTheFrontOnly) {
  const glm::vec3 pink(1.0f, 0.4f, 0.7f);
  const MeshId plane = Shape(ShapeKind::Plane, {40, 1, 40});
  const MaterialId mat = Flat("Pink", glm::vec4(pink, 1));
  // The eye is at 2 m, so -1 shows the plane's upper side and 3 shows its underside. At 10 m the
  // fog has barely begun and cannot hide the pink.
  for (float height : {-1.0f, 3.0f}) {  // plane below the eye (front), above it (back)
    renderer->BeginFrame(camera);
    renderer->Draw(plane, mat, test::Pose({0, height, 10}));
    renderer->EndFrame();
    const glm::vec4 px = PixelAt(window->ReadPixels(), {0, height, 10});
    if (height < 2.0f)
      EXPECT_LT(Distance(px, pink), 0.02f) << "seen from above";
    else
      EXPECT_GT(Distance(px, pink), 0.2f) << "seen from below: culled";
  }
}

TEST_F(GlRenderTest, LightFallsOnTheFacesTurnedTowardsIt) {
  Material lit;
  lit.name = "LitWhite";
  const MaterialId mat = renderer->Materials().Define(lit);
  // The direction is the way the light travels: straight down, so it meets the top face squarely
  // and only grazes the sides.
  renderer->Settings().lightDirection = {0, -1, 0};
  renderer->Settings().fog = false;
  CameraSetup cam;
  cam.position = {3, 4, -3};
  cam.viewport = window->DrawableSize();
  // Turns the camera from its corner position towards the origin, with +Z as forward, so both the
  // top and the -Z face of the box are in view.
  cam.rotation = glm::quatLookAtLH(glm::normalize(-cam.position), glm::vec3(0, 1, 0));
  camera = MakeCameraView(cam);
  renderer->BeginFrame(camera);
  renderer->Draw(Shape(ShapeKind::Box, glm::vec3(2)), mat, glm::mat4(1.0f));
  renderer->EndFrame();
  const Image shot = window->ReadPixels();
  // These are the centres of two faces of the 2 m box, which reaches 1 m from the origin each way.
  const glm::vec4 topFace = PixelAt(shot, {0, 1, 0});
  const glm::vec4 sideFace = PixelAt(shot, {0, 0, -1});
  EXPECT_GT(topFace.r, sideFace.r + 0.15f);
}

// Each kind of material draws with a shader of its own: the back of a double-sided card is lit as
// seen from behind, a textured opaque card is cut out where its texture is clear, and emission
// shows on an unlit black surface.
TEST_F(GlRenderTest, EachKindOfMaterialShadesAsItsOwn) {
  renderer->Settings().fog = false;
  renderer->Settings().lightDirection = {0, 1, 0};  // from below
  const MeshId card = Shape(ShapeKind::Plane, {4, 1, 4});
  // Every call is a complete frame with one card in it, so nothing from an earlier material is
  // left in the picture.
  auto drawOne = [&](MaterialId mat, glm::vec3 at) {
    renderer->BeginFrame(camera);
    renderer->Draw(card, mat, test::Pose(at));
    renderer->EndFrame();
    return window->ReadPixels();
  };
  Material twoSided;
  twoSided.name = "TwoSided";
  twoSided.doubleSided = true;
  const MaterialId both = renderer->Materials().Define(twoSided);
  // One card is 1 m above the eye and shows its underside, the other 1 m below and shows its top.
  // The light travels upwards, so only the underside is lit.
  const glm::vec3 above(0, 3, 10), below(0, 1, 10);
  const glm::vec4 back = PixelAt(drawOne(both, above), above);
  const glm::vec4 front = PixelAt(drawOne(both, below), below);
  EXPECT_GT(back.r, front.r + 0.3f) << "the back faces down, into the light";

  Material cutOut;
  cutOut.name = "CutOut";
  cutOut.lit = false;
  cutOut.color = {1, 0, 0, 1};
  cutOut.texture = renderer->FindTexture("SoftDisc");
  const Image disc = drawOne(renderer->Materials().Define(cutOut), below);
  EXPECT_LT(Distance(PixelAt(disc, below), {1, 0, 0}), 0.05f) << "solid in the middle";
  // The point is 2.12 m from the card's centre: still on the 4 m card, whose corners are 2.83 m
  // out, but outside a disc of 2 m radius. The sky must show there.
  EXPECT_LT(
      Distance(PixelAt(disc, below + glm::vec3(1.5f, 0, 1.5f)), renderer->Settings().skyHorizon),
      0.05f)
      << "clear at the corner";

  Material glow;
  glow.name = "Glow";
  // A black base reflects no light, so the green read back can come only from the emission.
  glow.color = {0, 0, 0, 1};
  glow.emissive = {0, 0.8f, 0};
  EXPECT_LT(
      Distance(PixelAt(drawOne(renderer->Materials().Define(glow), below), below), {0, 0.8f, 0}),
      0.05f);
}

TEST_F(GlRenderTest, BlobShadowDarkensTheGroundUnderneath) {
  renderer->Settings().fog = false;
  renderer->BeginFrame(camera);
  DrawGround({0.9f, 0.9f, 0.9f, 1});
  renderer->DrawBlobShadow({0, 0, 5}, 0.4f);
  renderer->EndFrame();
  const Image shot = window->ReadPixels();
  // Both points lie on the same row at nearly the same distance, so the shadow is the only thing
  // that sets them apart.
  const float under = PixelAt(shot, {0, 0, 5}).r, beside = PixelAt(shot, {0.9f, 0, 5}).r;
  EXPECT_LT(under, beside - 0.2f);
  // Pins the unshadowed ground to its own colour, so the test cannot pass because the whole
  // picture changed.
  EXPECT_NEAR(beside, 0.9f, 0.02f);
}

TEST_F(GlRenderTest, RopeAndLinesAppearWhereTheyAreAndFollowUpdates) {
  TubeSetup setup;
  setup.radius = 0.15f;
  TubeMesh tube(setup);
  tube.Rebuild({{-2, 2, 6}, {1, 0, 0}, 0, {2, 2, 6}, {1, 0, 0}, 0});
  const MeshId rope = renderer->CreateMesh(tube.Mesh(), "TestRope", true);
  const MaterialId yellow = Flat("Yellow", {1, 0.9f, 0.1f, 1});
  tube.Rebuild({{-2, 1, 6}, {1, 0, 0}, 0, {2, 1, 6}, {1, 0, 0}, 0});  // lower it by one metre
  // The mesh keeps its id and takes new vertices; the draw below uses the id made before the rope
  // was lowered.
  ASSERT_TRUE(renderer->UpdateMesh(rope, tube.Mesh()));
  const glm::vec3 line[] = {{-2, 3, 6}, {2, 3, 6}};
  renderer->BeginFrame(camera);
  renderer->Draw(rope, yellow, glm::mat4(1.0f));
  renderer->DrawLine(line, {0, 0, 1, 1}, {0, 0, 1, 1}, 0.2f);
  renderer->EndFrame();
  const Image shot = window->ReadPixels();
  EXPECT_LT(Distance(PixelAt(shot, {0, 1, 6}), {1, 0.9f, 0.1f}), 0.02f) << "rope where rebuilt";
  // The tube's radius is 0.15 m, so a rope lowered by 1 m leaves its old place entirely.
  EXPECT_GT(Distance(PixelAt(shot, {0, 2, 6}), {1, 0.9f, 0.1f}), 0.2f) << "not where it was";
  EXPECT_LT(Distance(PixelAt(shot, {0, 3, 6}), {0, 0, 1}), 0.05f) << "line";
}

// Props of any size share their kind's unit mesh, stretched as they are drawn: on screen that
// must be the shape built at its size, normals, shading and faceting included.
TEST_F(GlRenderTest, StretchedUnitShapesLookLikeShapesBuiltAtTheirSize) {
  const ShapeDesc shapes[] = {
      {.kind = ShapeKind::Box, .size = {1.2f, 2.0f, 0.6f}},
      {.kind = ShapeKind::Sphere, .radius = 0.8f},
      {.kind = ShapeKind::Cylinder, .radius = 0.35f, .height = 1.8f},
      {.kind = ShapeKind::Cone, .radius = 0.7f, .height = 1.5f, .segments = 7, .faceted = true},
      {.kind = ShapeKind::Plane, .size = {3.0f, 1.0f, 1.5f}},
  };
  Material lit;
  lit.name = "LitGrey";
  lit.color = {0.8f, 0.7f, 0.6f, 1};
  const MaterialId grey = renderer->Materials().Define(lit);
  // Turned towards the camera and tipped, so the light falls on several faces.
  const glm::mat4 pose = test::Pose({0, 1.5f, 5}, {-25, 35, 10});
  // An empty frame gives the background, against which the pixels covered by each shape are
  // counted.
  renderer->BeginFrame(camera);
  renderer->EndFrame();
  const Image sky = window->ReadPixels();
  for (const ShapeDesc& shape : shapes) {
    SCOPED_TRACE(std::string(ShapeKindName(shape.kind)));
    glm::vec3 scale;
    const ShapeDesc unit = UnitShape(shape, &scale);
    renderer->BeginFrame(camera);
    renderer->Draw(renderer->GetShape(shape), grey, pose);
    renderer->EndFrame();
    const Image atSize = window->ReadPixels();
    renderer->BeginFrame(camera);
    // The scale goes on the right of the pose, so it stretches the mesh along its own axes before
    // the turn. The other way round would skew a tilted shape.
    renderer->Draw(renderer->GetShape(unit), grey, glm::scale(pose, scale));
    renderer->EndFrame();
    const Image stretched = window->ReadPixels();
    int differing = 0, covered = 0;
    for (int y = 0; y < atSize.height; ++y) {
      for (int x = 0; x < atSize.width; ++x) {
        // Two steps of 255 in a channel pass as rounding; three count as a difference.
        if (Distance(atSize.Get(x, y), glm::vec3(stretched.Get(x, y))) > 2.5f / 255.0f) ++differing;
        if (Distance(atSize.Get(x, y), glm::vec3(sky.Get(x, y))) > 0.05f) ++covered;
      }
    }
    // Without this a shape that is not drawn at all would pass, with no pixels differing.
    EXPECT_GT(covered, 500) << "the shape is in the picture";
    // Half a percent, in whole pixels: 1000 covered pixels allow 5 that differ.
    EXPECT_LE(differing, covered / 200) << "pixels that differ from the shape built at size";
  }
}

TEST_F(GlRenderTest, ScreenshotRoundTripsAsPng) {
  test::BusyScene scene;
  test::BuildBusyScene(*renderer, scene, window->DrawableSize());
  test::DrawBusyScene(*renderer, scene);
  const Image shot = window->ReadPixels();
  const char* tmp = std::getenv("SKY_TEST_TMP");
  const std::filesystem::path dir = tmp ? tmp : std::filesystem::temp_directory_path();
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "render_roundtrip.png").string();
  ASSERT_TRUE(window->SaveScreenshot(path));
  const Image back = ReadPng(path);
  ASSERT_EQ(back.width, shot.width);
  ASSERT_EQ(back.height, shot.height);
  // PNG loses nothing, so the bytes must be equal and no tolerance is needed.
  EXPECT_TRUE(back.pixels == shot.pixels);
  // Not blank: the scene covers a good part of the frame with many colours.
  int differing = 0;
  for (int y = 0; y < shot.height; y += 4)
    for (int x = 0; x < shot.width; x += 4)
      if (Distance(shot.Get(x, y), glm::vec3(shot.Get(0, 0))) > 0.1f) ++differing;
  // Every fourth pixel each way gives 45 x 80 = 3600 samples, of which more than 1200 must differ
  // from the top left corner.
  EXPECT_GT(differing, (shot.width / 4) * (shot.height / 4) / 3);
}

TEST_F(GlRenderTest, BusyPlatformStaysUnderTheDrawCallBudgetAndMatchesTheNullDevice) {
  test::BusyScene gl, none;
  test::BuildBusyScene(*renderer, gl, window->DrawableSize());
  test::DrawBusyScene(*renderer, gl);
  // The same scene goes through a renderer with no device. Equal counts here are what lets tests
  // without GL stand in for the real draw calls and triangles.
  std::unique_ptr<Renderer> headless = Renderer::Create({.device = RenderDevice::None});
  test::BuildBusyScene(*headless, none, window->DrawableSize());
  test::DrawBusyScene(*headless, none);
  const FrameStats& a = renderer->Stats();
  const FrameStats& b = headless->Stats();
  EXPECT_EQ(a.drawCalls, b.drawCalls);
  EXPECT_EQ(a.triangles, b.triangles);
  EXPECT_LT(a.drawCalls, 150);
  std::cout << "busy platform: " << a.drawCalls << " draw calls, " << a.triangles << " triangles, "
            << a.objects << " objects (" << a.culled << " culled), " << a.shadows << " shadows, "
            << a.particles << " particles\n";
}

}  // namespace
}  // namespace sky
