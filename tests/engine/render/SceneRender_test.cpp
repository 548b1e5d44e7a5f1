// The render components inside a running scene (no GL device: the null renderer batches and
// counts exactly as the GLES one): what gets drawn, the main camera's conversions, material
// sharing versus instancing, the rope following its ends, particle bursts, and prefab fields.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "AllocationCounter.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/TubeRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

// Runs render components in a live scene over a renderer with no device and checks its counts, the
// camera's conversions and the particles. Most tests build objects through the harness and then
// call Draw, which steps the scene before drawing, so pending changes such as destroyed objects
// are settled when the frame is counted. The counts come back by reference and are read before the
// next frame is drawn. The load and detail level tests stand outside the fixture, because they
// need a scene loader or a renderer with levels of detail left on.
class SceneRenderTest : public ::testing::Test {
 protected:
  SceneRenderTest() {
    // Comes before any object is made; the prefab test depends on it too, since its text names
    // components by type.
    RegisterRenderComponents();
    // Full detail: these tests count exact shapes (the levels are tested on their own).
    system = &h.scene().AddSystem<RenderSystem>(
        Renderer::Create({.device = RenderDevice::None, .levelOfDetail = false}));
    GameObject* cam = h.Create("Camera");
    cam->tag = "MainCamera";
    // The camera is not turned, so it looks along +Z from z = -8, and objects at z = 4 to 6 are
    // well inside the view.
    cam->transform().SetPosition({0, 2, -8});
    camera = cam->AddComponent<Camera>();
  }

  MeshRenderer* AddMesh(const char* name, glm::vec3 at, const char* material = "") {
    GameObject* go = h.Create(name);
    go->transform().SetPosition(at);
    MeshRenderer* m = go->AddComponent<MeshRenderer>();
    m->material = AssetRef<Material>{material};
    return m;
  }
  // The step must come first: it lets components update and destroyed objects go before the frame
  // is built.
  const FrameStats& Draw() {
    h.Step();
    system->DrawFrame();
    return system->stats();
  }

  // Declared before the two pointers, which point at things the scene inside it owns and are valid
  // only as long as it is.
  testing::SceneHarness h;
  RenderSystem* system = nullptr;
  Camera* camera = nullptr;
};

TEST_F(SceneRenderTest, DrawsEnabledRenderersOnlyAndBatchesThemByMeshAndPipeline) {
  Material red;
  red.name = "TestRed";
  red.color = {1, 0, 0, 1};
  system->renderer().Materials().Define(red);
  std::vector<MeshRenderer*> meshes;
  // The balls stand from x = -3.0 to 2.4, all in view, and alternate between the default material
  // and the red one.
  for (int i = 0; i < 10; ++i)
    meshes.push_back(AddMesh("Ball", {i * 0.6f - 3.0f, 0, 4}, i % 2 ? "TestRed" : ""));
  meshes[3]->color = {0, 1, 0, 1};  // a tint, not a new batch
  EXPECT_EQ(Draw().objects, 10);
  EXPECT_EQ(system->stats().opaqueBatches, 1) << "same shape and pipeline: one instanced draw";

  // Three different ways to leave the picture: the component off, its object inactive, and the
  // object destroyed. Each must take away exactly one of the ten.
  meshes[0]->SetEnabled(false);
  meshes[1]->gameObject().SetActive(false);
  h.scene().Destroy(&meshes[2]->gameObject());
  EXPECT_EQ(Draw().objects, 7);

  meshes[4]->SetShape({.kind = ShapeKind::Capsule});
  // The capsule needs a mesh of its own, so it cannot join the draw the balls share.
  EXPECT_EQ(Draw().opaqueBatches, 2);
  meshes[0]->SetEnabled(true);
  EXPECT_EQ(Draw().objects, 8);
}

// Scene unloads switch off thousands of renderers in a row: whatever the order, every renderer
// still on is drawn once, and one switched on again is drawn once more, not twice.
TEST_F(SceneRenderTest, ManyRenderersLeaveAndComeBackInAnyOrder) {
  constexpr int kCount = 150;
  struct Order {
    const char* name;
    // A plain function pointer is enough, as the lambdas capture nothing; kCount is a constant and
    // needs no capture.
    int (*pick)(int step);  // the renderer switched off at step `step` of kCount / 2
  };
  // Each order names 75 different renderers out of 150. The last one takes the odd indices 1, 3,
  // ... 149, so its final step still stays in range.
  const Order orders[] = {
      {"front first", [](int step) { return step; }},
      {"back first", [](int step) { return kCount - 1 - step; }},
      {"every other", [](int step) { return step * 2 + 1; }},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.name);
    std::vector<MeshRenderer*> meshes;
    for (int i = 0; i < kCount; ++i) meshes.push_back(AddMesh("Ball", {(i % 10) * 0.3f, 0, 4}));
    ASSERT_EQ(Draw().objects, kCount);
    for (int step = 0; step < kCount / 2; ++step) meshes[order.pick(step)]->SetEnabled(false);
    EXPECT_EQ(Draw().objects, kCount / 2);
    // Only renderers that were switched off are switched on again: steps 0, 3, ... 72, which makes
    // 25.
    for (int step = 0; step < kCount / 2; step += 3) meshes[order.pick(step)]->SetEnabled(true);
    // The + 2 rounds the division up, to match the loop: (75 + 2) / 3 = 25, so 75 + 25 = 100 are
    // drawn.
    EXPECT_EQ(Draw().objects, kCount / 2 + (kCount / 2 + 2) / 3);
    // Clears the scene for the next order, with some renderers on and some off as they are
    // destroyed; none may leave an entry behind.
    for (MeshRenderer* m : meshes) h.scene().Destroy(&m->gameObject());
    EXPECT_EQ(Draw().objects, 0);
  }
}

// A load destroys the old scene's renderers without a search each; what is drawn after it is
// exactly what is still on: the kept renderers once each, even one an OnDestroy switched off
// and on again during the unload, and nothing of the old scene.
TEST(SceneRenderLoad, AfterALoadOnlyTheRenderersStillOnAreDrawnOnce) {
  RegisterRenderComponents();
  // Changes a surviving renderer's state from inside the unload, while the old objects are being
  // destroyed. It ends switched on, so it should be drawn as if nothing had happened.
  struct Toggler : Component {
    MeshRenderer* kept = nullptr;
    void OnDestroy() override {
      kept->SetEnabled(false);
      kept->SetEnabled(true);
    }
  };
  SceneSetup setup;
  // Reports success and creates nothing, so whatever is drawn after the load was carried over from
  // before it.
  setup.loader = [](Scene&, std::string_view) { return true; };
  testing::SceneHarness h(std::move(setup));
  RenderSystem& system =
      h.scene().AddSystem<RenderSystem>(Renderer::Create({.device = RenderDevice::None}));
  GameObject* cam = h.Create("Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 2, -8});
  cam->AddComponent<Camera>();
  // The camera must survive as well: with no camera nothing is drawn, and the count of three could
  // not be checked.
  DontDestroyOnLoad(cam);
  std::vector<MeshRenderer*> kept;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = h.Create("Kept");
    go->transform().SetPosition({i * 0.5f, 0, 4});
    kept.push_back(go->AddComponent<MeshRenderer>());
    DontDestroyOnLoad(go);
  }
  for (int i = 0; i < 40; ++i) {
    GameObject* go = h.Create("Old");
    go->transform().SetPosition({(i % 8) * 0.4f - 1.5f, 0, 5});
    go->AddComponent<MeshRenderer>();
    // Placed in the middle of the forty, so there are old renderers both before and after it in
    // creation order.
    if (i == 20) go->AddComponent<Toggler>()->kept = kept[1];
  }
  h.Step();
  system.DrawFrame();
  ASSERT_EQ(system.stats().objects, 43);
  // The load is asked for here and has been carried out by the end of the next step.
  h.scene().LoadScene("Next");
  h.Step();
  system.DrawFrame();
  EXPECT_EQ(system.stats().objects, 3);
  kept[1]->SetEnabled(false);
  // If the toggle had left two entries for this renderer, switching it off once could leave one
  // behind and the count would stay at 3.
  system.DrawFrame();
  EXPECT_EQ(system.stats().objects, 2) << "the toggled renderer had one entry";
}

TEST_F(SceneRenderTest, PropsOfAStretchableKindShareOneDrawWhateverTheirSize) {
  const ShapeDesc shapes[] = {
      {.kind = ShapeKind::Sphere, .radius = 0.3f},
      {.kind = ShapeKind::Sphere, .radius = 0.9f},
      {.kind = ShapeKind::Box, .size = {0.5f, 1, 2}},
      {.kind = ShapeKind::Box, .size = {1, 0.2f, 1}},
      {.kind = ShapeKind::Cylinder, .radius = 0.1f, .height = 2},
      {.kind = ShapeKind::Cylinder, .radius = 0.4f, .height = 0.5f},
      {.kind = ShapeKind::Capsule, .radius = 0.2f, .height = 1},  // rounded ends: not stretchable
      {.kind = ShapeKind::Capsule, .radius = 0.3f, .height = 1},
  };
  int64_t triangles = 1;  // the sky
  for (int i = 0; i < 8; ++i) {
    AddMesh("Prop", {i * 0.8f - 3.0f, 0, 6})->SetShape(shapes[i]);
    // Expected triangles come from the shapes built at their real size; stretching a unit mesh
    // moves its vertices but does not change their number.
    triangles += int64_t(BuildShape(shapes[i]).TriangleCount());
  }
  const FrameStats& s = Draw();
  // One draw each for spheres, boxes and cylinders, plus one for each capsule: 3 + 2 = 5.
  EXPECT_EQ(s.opaqueBatches, 5) << "spheres, boxes, cylinders and two capsules";
  EXPECT_EQ(s.triangles, triangles);

  // Each keeps its size through a change of material (the band turning green): a small ball
  // just past the edge of the view stays culled, where the unit ball would reach into it.
  MeshRenderer* ball = AddMesh("Ball", {0, 0, 0});
  ball->SetShape({.kind = ShapeKind::Sphere, .radius = 0.1f});
  // The ray through the left edge of the screen at mid height marks where the view ends on that
  // side.
  const Ray left = camera->ScreenPointToRay({0.0f, Screen::height() / 2.0f});
  const glm::vec3 edge = left.origin + left.direction * 6.0f;
  // Moves the ball 0.3 m outwards from the edge: a radius of 0.1 stays outside, one of 0.5 reaches
  // back in.
  ball->transform().SetPosition(edge - camera->transform().right() * 0.3f);
  // The baseline already counts the ball as culled. Setting the material must leave it so, which
  // fails if the stretch is lost on the way.
  const int culled = Draw().culled;
  ball->SetMaterial("Unlit");
  EXPECT_EQ(Draw().culled, culled);
  ball->SetShape({.kind = ShapeKind::Sphere, .radius = 0.5f});
  EXPECT_EQ(Draw().culled, culled - 1) << "a new shape is stretched anew";
}

TEST(RendererLodTest, LevelFollowsTheDetailsSizeOnScreen) {
  // Each limit belongs to the finer level: 48, 20 and 8 pixels still get levels 0, 1 and 2, and
  // anything just below drops one level.
  const std::pair<float, int> cases[] = {{200, 0},   {48, 0}, {47.9f, 1}, {20, 1},
                                         {19.9f, 2}, {8, 2},  {7.9f, 3},  {0, 3}};
  for (const auto& [pixels, level] : cases) EXPECT_EQ(PickLod(pixels), level) << pixels << " px";

  // A ball 0.5 m across seen from the origin along +z: full detail near, coarser farther, and
  // a ball four times the size keeps its detail at the same distance.
  auto renderer = Renderer::Create({.device = RenderDevice::None});
  const ShapeDesc ball{.kind = ShapeKind::Sphere, .radius = 0.25f, .segments = 16, .rings = 8};
  const MeshId mesh = renderer->GetShape(ball);
  const CameraView view = MakeCameraView({});
  // Draws the one ball alone and returns its triangles, which tells the level that was chosen,
  // since each level is compared with the shape built for it.
  auto trianglesAt = [&](float distance, float scale) {
    renderer->BeginFrame(view);
    const glm::mat4 model =
        glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, distance}), glm::vec3(scale));
    renderer->Draw(mesh, renderer->Materials().Default(), model);
    renderer->EndFrame();
    return renderer->Stats().triangles - 1;  // less the sky
  };
  const auto full = int64_t(BuildShape(ball).TriangleCount());
  const auto level1 = int64_t(BuildShape(CoarserShape(ball, 1)).TriangleCount());
  const auto level2 = int64_t(BuildShape(CoarserShape(ball, 2)).TriangleCount());
  const auto level3 = int64_t(BuildShape(CoarserShape(ball, 3)).TriangleCount());
  EXPECT_EQ(trianglesAt(3, 1), full);
  EXPECT_EQ(trianglesAt(8, 1), level1);
  EXPECT_EQ(trianglesAt(20, 1), level2);
  EXPECT_EQ(trianglesAt(60, 1), level3);
  // Four times the size at 8 m looks as large as the plain ball at 2 m, which is nearer than the 3
  // m that already gave full detail.
  EXPECT_EQ(trianglesAt(8, 4), full);
  // At 0.1 m the eye is within the 0.25 m radius, where a size worked out from the distance needs
  // care; the answer must be full detail.
  EXPECT_EQ(trianglesAt(0.1f, 1), full) << "the camera inside the ball";
  EXPECT_EQ(renderer->LodMesh(mesh, 0), mesh);
  EXPECT_NE(renderer->LodMesh(mesh, 2), renderer->LodMesh(mesh, 1));
  EXPECT_NE(renderer->LodMesh(mesh, 3), renderer->LodMesh(mesh, 2));

  // The ball owns its levels: they go with it.
  const MeshId coarse = renderer->LodMesh(mesh, 3);
  renderer->DestroyMesh(mesh);
  EXPECT_EQ(renderer->MeshTriangles(coarse), 0u);
}

TEST_F(SceneRenderTest, NothingIsDrawnWhileNoCameraLooks) {
  AddMesh("Ball", {0, 0, 4});
  EXPECT_EQ(Draw().objects, 1);
  camera->SetEnabled(false);
  // Read before the camera comes back on, because the next Draw produces new counts.
  const FrameStats& none = Draw();
  EXPECT_EQ(none.drawCalls, 0);  // no sky either
  EXPECT_EQ(none.objects, 0);
  camera->SetEnabled(true);
  EXPECT_EQ(Draw().objects, 1);
}

TEST_F(SceneRenderTest, MainCameraConvertsBetweenWorldAndScreenBothWays) {
  GameObject* other = h.Create("Other");
  other->AddComponent<Camera>();  // enabled later, but the tagged camera stays main
  EXPECT_EQ(Camera::main(), camera);
  // Aims at the origin, so that point must land in the middle of the screen.
  camera->transform().LookAt({0, 0, 0});
  const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, Screen::width() / 2.0f, 0.01f);
  EXPECT_NEAR(centre.y, Screen::height() / 2.0f, 0.01f);
  // The z of a screen point is the distance ahead in metres, here the square root of 4 + 64, about
  // 8.25.
  EXPECT_NEAR(centre.z, glm::length(glm::vec3(0, 2, -8)), 1e-3f);

  for (glm::vec3 p : {glm::vec3(2, 1, 3), glm::vec3(-3, 0, 10), glm::vec3(0.5f, -1, -2)}) {
    const glm::vec3 screen = camera->WorldToScreenPoint(p);
    // Only x and y go back in; the depth is dropped, so the result is a ray and the point has to
    // lie somewhere along it.
    const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    const glm::vec3 toP = p - ray.origin;
    const float along = glm::dot(toP, ray.direction);
    // Takes away the part along the ray; what remains is how far the ray passes from the point.
    EXPECT_LT(glm::length(toP - along * ray.direction), 1e-3f) << "ray misses " << p.x;
    // A ray pointing backwards would also pass the check above, so the point must be ahead of the
    // origin.
    EXPECT_GT(along, 0.0f);
  }
  const glm::vec3 right = camera->WorldToScreenPoint(camera->transform().position() +
                                                     camera->transform().forward() * 5.0f +
                                                     camera->transform().right());
  EXPECT_GT(right.x, centre.x) << "the camera's right is the screen's right";
  // The camera is at z = -8 looking towards the origin, so z = -20 is behind it and the depth
  // turns negative.
  EXPECT_LT(camera->WorldToScreenPoint({0, 2, -20}).z, 0.0f) << "behind the camera";

  camera->SetEnabled(false);
  // With the tagged camera off, the one that is still on takes over although it has no tag.
  EXPECT_EQ(Camera::main(), other->GetComponent<Camera>());
}

TEST_F(SceneRenderTest, InstanceMaterialRepaintsOneObjectSharedMaterialRepaintsAll) {
  Material blue;
  blue.name = "TestBlue";
  blue.color = {0, 0, 1, 1};
  MaterialLibrary& lib = system->renderer().Materials();
  const MaterialId shared = lib.Define(blue);
  MeshRenderer* a = AddMesh("A", {0, 0, 0}, "TestBlue");
  MeshRenderer* b = AddMesh("B", {1, 0, 0}, "TestBlue");
  Draw();
  ASSERT_EQ(a->materialId(), shared);
  // Asking for the instance material gives this renderer its own copy under a new id; the colour
  // is then changed on that copy alone.
  a->instanceMaterial()->color = {1, 1, 0, 1};
  EXPECT_NE(a->materialId(), shared);
  EXPECT_EQ(lib.Resolve(b->materialId()).color, glm::vec4(0, 0, 1, 1));
  // Changes the shared material in place, so B sees it without being touched, while A's copy was
  // made earlier and stays as it was.
  lib.Get(shared)->emissive = {0.5f, 0, 0};
  EXPECT_EQ(lib.Resolve(b->materialId()).emissive, glm::vec3(0.5f, 0, 0));
  EXPECT_EQ(lib.Resolve(a->materialId()).emissive, glm::vec3(0.0f)) << "instance is a copy";
  EXPECT_EQ(Draw().objects, 2);

  // Counted while the instance exists. After A is gone exactly one material may be missing, as the
  // shared one is still in the library for B.
  const size_t before = lib.Count();
  h.scene().Destroy(&a->gameObject());
  h.Step();
  EXPECT_EQ(lib.Count(), before - 1) << "the instance dies with its object";
}

TEST_F(SceneRenderTest, RopeFollowsItsEndsAndSteadyFramesAllocateNothing) {
  GameObject* gun = h.Create("Muzzle");
  GameObject* target = h.Create("ThrowPoint");
  gun->transform().SetPosition({0, 1, 0});
  target->transform().SetPosition({0, 1, 6});
  GameObject* rope = h.Create("Rope");
  TubeRenderer* tube = rope->AddComponent<TubeRenderer>();
  // The rope refers to the transforms and not to their positions, so moving an object is enough to
  // move its end.
  tube->start = &gun->transform();
  tube->end = &target->transform();
  tube->endTension = 20.0f;
  LineRenderer* line = h.Create("Aim")->AddComponent<LineRenderer>();
  line->positions = {{0, 2, 0}, {0, 0, 0}};
  AddMesh("Crate", {1, 0, 3})->castShadow = true;
  Draw();
  EXPECT_LT(glm::length(tube->PointAt(0.0f) - glm::vec3(0, 1, 0)), 1e-4f);
  EXPECT_LT(glm::length(tube->PointAt(1.0f) - glm::vec3(0, 1, 6)), 1e-4f);
  EXPECT_EQ(system->stats().lines, 1);
  EXPECT_EQ(system->stats().shadows, 1);

  // Nothing on the rope itself is changed; the next Draw has to find the new end on its own.
  target->transform().SetPosition({3, 2, 5});
  Draw();
  EXPECT_LT(glm::length(tube->PointAt(1.0f) - glm::vec3(3, 2, 5)), 1e-4f);
  {
    // Starts counting here, after two full frames have already run with the same objects, and
    // covers DrawFrame only, not the scene step.
    test::AllocationCounter allocations;
    system->DrawFrame();
    system->DrawFrame();
    EXPECT_EQ(allocations.Count(), 0u) << "a steady frame allocated";
  }
  tube->start.reset();  // a rope without both ends is not drawn
  // Copied into a number, as the Draw on the next line replaces the counts.
  const int64_t withRope = system->stats().triangles;
  EXPECT_LT(Draw().triangles, withRope);
}

TEST_F(SceneRenderTest, BurstsPlayOnEnableRepeatWhileEnabledAndFreezeWithTheGame) {
  const ParticleSystem& particles = system->renderer().Particles();
  // Fields are set before the object goes live, as a prefab instantiation does.
  GameObject* puff = h.Create("Puff");
  // Adding the component to an active object would play the burst at once, before its count and
  // lifetime are set.
  puff->SetActive(false);
  ParticleBurst* burst = puff->AddComponent<ParticleBurst>();
  burst->count = 5;
  // The test steps 2.5 seconds in all, so no particle dies and the number alive equals the number
  // emitted.
  burst->lifetime = 10.0f;
  puff->SetActive(true);
  EXPECT_EQ(particles.Alive().size(), 5u) << "plays as it is enabled";

  GameObject* trail = h.Create("Trail");
  trail->SetActive(false);
  ParticleBurst* repeating = trail->AddComponent<ParticleBurst>();
  repeating->count = 1;
  repeating->lifetime = 10.0f;
  repeating->repeatInterval = 0.25f;
  trail->SetActive(true);
  h.StepSeconds(1.0);
  const size_t afterOneSecond = particles.Alive().size();
  // The puff's 5 plus at least 4 in one second at 0.25 s apart. It is a lower bound because the
  // trail also plays on enable and steps may not fall exactly on the interval.
  EXPECT_GE(afterOneSecond, 5u + 4u);
  trail->SetActive(false);
  h.StepSeconds(1.0);
  EXPECT_EQ(particles.Alive().size(), afterOneSecond) << "stops with its object";

  // A copy of the position, so that it can be compared after the steps.
  const glm::vec3 where = particles.Alive()[0].position;
  Time::SetTimeScale(0.0f);
  h.StepSeconds(0.5);
  EXPECT_EQ(particles.Alive()[0].position, where) << "paused game, paused particles";
  // The time scale is global and would stay at zero for the tests that run after this one.
  Time::SetTimeScale(1.0f);
}

TEST_F(SceneRenderTest, PrefabFieldsAreReadAndBadOnesAreNamed) {
  AssetDatabase& db = AssetDatabase::Instance();
  // The database is shared by the whole process, so problems noted by earlier tests have to go
  // before they can be counted.
  db.ClearProblems();
  auto good = db.BuildFromText("Enemy", R"({"objects": [{"name": "Enemy", "components": [
      {"type": "MeshRenderer", "shape": {"kind": "capsule", "radius": 0.3, "height": 1.8},
       "material": "Face/Angry", "color": "#ff8000", "castShadow": true},
      {"type": "ParticleBurst", "count": 3, "playOnEnable": false}]}]})");
  ASSERT_TRUE(good && good->root());
  EXPECT_TRUE(db.problems().empty());
  const MeshRenderer* m = good->root()->GetComponent<MeshRenderer>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shape.kind, ShapeKind::Capsule);
  EXPECT_FLOAT_EQ(m->shape.height, 1.8f);
  EXPECT_TRUE(m->castShadow);
  // The middle pair of #ff8000 is 0x80, and 128 / 255 = 0.502.
  EXPECT_NEAR(m->color.g, 0.5f, 0.01f);

  LogCapture log;
  // Holds three mistakes in one component: an unknown shape kind, a field that shapes do not have,
  // and a material that does not exist. One must not hide the others.
  db.BuildFromText("Broken", R"({"objects": [{"name": "Thing", "components": [
      {"type": "MeshRenderer", "shape": {"kind": "pyramid", "sides": 3}, "material": "Nope"}]}]})",
                   "broken.json");
  std::vector<std::string> fields;
  for (const AssetProblem& p : db.problems()) {
    // The file name given with the text has to reach every problem, so that a message points to
    // its source.
    EXPECT_EQ(p.file, "broken.json");
    fields.push_back(p.field);
  }
  EXPECT_EQ(fields.size(), 3u) << log.Text();
  // Leaves the shared database without this test's deliberate problems.
  db.ClearProblems();
}

}  // namespace
}  // namespace sky
