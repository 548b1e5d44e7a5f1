// Merging an island's still props into one mesh per material: fewer draws for the same geometry
// and the same picture, and a prop that stops being still (moved, hidden, re-tinted, re-shaped,
// given its own material, destroyed) is drawn by itself again at once.

#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "AllocationCounter.h"
#include "GlTestContext.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shapes.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/Scene.h"
#include "support/SceneHarness.h"

namespace sky {
namespace {

// A small island: two materials, a nested prop, a turned, a stretched and a mirrored one, a
// shadow caster and a see-through prop that must stay out of the merge.
struct Island {
  GameObject* root = nullptr;
  std::vector<MeshRenderer*> props;  // the opaque ones, in the order below
  MeshRenderer* glass = nullptr;
  StaticBatch* batch = nullptr;
};

MeshRenderer* AddProp(testing::SceneHarness& h, GameObject* parent, const char* name, glm::vec3 at,
                      ShapeDesc shape, const char* material = "") {
  GameObject* go = h.Create(name, parent);
  go->transform().SetLocalPosition(at);
  MeshRenderer* m = go->AddComponent<MeshRenderer>();
  m->SetShape(shape);
  m->material = AssetRef<Material>{material};
  return m;
}

Island BuildIsland(testing::SceneHarness& h, RenderSystem& system, bool batched) {
  Material frame;
  frame.name = "TestFrame";
  frame.color = {0.3f, 0.8f, 0.3f, 1};
  Material glass;
  glass.name = "TestGlass";
  glass.color = {0.6f, 0.8f, 1, 0.5f};
  glass.transparent = true;
  system.renderer().Materials().Define(frame);
  system.renderer().Materials().Define(glass);

  Island island;
  island.root = h.Create("Island");
  island.root->transform().SetPosition({0, -1, 9});
  GameObject* root = island.root;
  auto& p = island.props;
  p.push_back(AddProp(h, root, "Top", {0, -0.5f, 0},
                      {.kind = ShapeKind::RoundedBox, .size = {6, 1, 7}, .cornerRadius = 0.4f},
                      "TestFrame"));
  p.push_back(AddProp(h, root, "Rim", {0, -1.2f, 0},
                      {.kind = ShapeKind::RoundedBox, .size = {6.6f, 0.6f, 7.6f}}));
  p.back()->color = {0.9f, 0.8f, 0.5f, 1};
  p.push_back(AddProp(h, root, "Rock", {0, -3.5f, 0},
                      {.kind = ShapeKind::Cone, .radius = 3.2f, .height = 4, .faceted = true}));
  p.back()->transform().SetLocalEulerAngles({180, 20, 0});
  GameObject* tree = h.Create("Tree", root);
  tree->transform().SetLocalPosition({-2, 0, 1});
  p.push_back(AddProp(h, tree, "Crown", {0, 1.6f, 0}, {.kind = ShapeKind::Sphere, .radius = 0.7f}));
  p.back()->castShadow = true;
  p.back()->color = {0.2f, 0.7f, 0.2f, 1};
  p.push_back(AddProp(h, tree, "Trunk", {0, 0.5f, 0},
                      {.kind = ShapeKind::Cylinder, .radius = 0.15f, .height = 0.5f}));
  p.back()->transform().SetLocalScale({1, 2, 1.5f});
  p.push_back(AddProp(h, root, "Mirrored", {2, 0.4f, -1},
                      {.kind = ShapeKind::Cone, .radius = 0.4f, .height = 0.8f}));
  p.back()->transform().SetLocalScale({-1, 1, 1});
  p.back()->transform().SetLocalEulerAngles({0, 0, 70});
  island.glass = AddProp(h, root, "Glass", {1, 0.5f, 2},
                         {.kind = ShapeKind::Sphere, .radius = 0.4f}, "TestGlass");
  if (batched) island.batch = root->AddComponent<StaticBatch>();
  return island;
}

class StaticBatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterRenderComponents(); }

  // A scene with a main camera looking along +z at the island.
  struct World {
    testing::SceneHarness h;
    RenderSystem* system = nullptr;
    Island island;

    explicit World(bool batched, std::unique_ptr<Renderer> renderer = nullptr) {
      // Full detail unless a test asks otherwise: the props alone and merged are compared
      // exactly, and alone each would pick its own level.
      system = &h.scene().AddSystem<RenderSystem>(
          renderer ? std::move(renderer)
                   : Renderer::Create({.device = RenderDevice::None, .levelOfDetail = false}));
      GameObject* cam = h.Create("Camera");
      cam->tag = "MainCamera";
      cam->transform().SetPosition({0, 4, -4});
      cam->transform().LookAt({0, -1, 9});
      cam->AddComponent<Camera>();
      island = BuildIsland(h, *system, batched);
    }
    const FrameStats& Draw(glm::ivec2 viewport = {540, 960}) {
      h.Step();
      system->DrawFrame(viewport);
      return system->stats();
    }
  };
};

TEST_F(StaticBatchTest, MergesStillPropsIntoOneDrawPerMaterialWithTheSameGeometry) {
  FrameStats alone;
  {
    World plain(false);
    alone = plain.Draw();
  }
  World merged(true);
  const FrameStats& s = merged.Draw();
  EXPECT_EQ(s.opaqueBatches, 2) << "one merged mesh per material";
  EXPECT_EQ(s.drawCalls, alone.drawCalls - 4) << "six opaque draws became two";
  EXPECT_EQ(s.transparentBatches, alone.transparentBatches) << "see-through props sort alone";
  EXPECT_EQ(s.triangles, alone.triangles);
  EXPECT_EQ(s.shadows, alone.shadows) << "members still cast their shadows";
  EXPECT_EQ(merged.island.batch->memberCount(), 6);
  EXPECT_EQ(merged.island.batch->groupCount(), 2);

  // The island moving as one stays merged, and steady frames allocate nothing.
  merged.island.root->transform().SetPosition({1, -1, 10});
  merged.island.root->transform().SetEulerAngles({0, 15, 0});
  merged.Draw();
  EXPECT_EQ(merged.island.batch->memberCount(), 6);
  // Without the see-through prop, whose depth sort has a buffer of its own.
  merged.island.glass->SetEnabled(false);
  merged.Draw();
  test::AllocationCounter allocations;
  merged.system->DrawFrame({540, 960});
  merged.system->DrawFrame({540, 960});
  EXPECT_EQ(allocations.Count(), 0u) << "a steady merged frame allocated";
}

TEST_F(StaticBatchTest, PropThatStopsBeingStillIsDrawnByItselfAndTheRestStayMerged) {
  struct Case {
    const char* what;
    int prop;
    std::function<void(testing::SceneHarness&, MeshRenderer&)> change;
    int members;  // left in the batch
    int batches;  // opaque draws after the change
  };
  // Two merged meshes (the frame material, the default one) plus whatever draws alone.
  const Case cases[] = {
      {"moved", 1,
       [](auto&, MeshRenderer& m) {
         m.transform().SetLocalPosition({0, -1, 0.5f});
       },
       5, 3},
      {"moved with its parent", 3,
       [](auto&, MeshRenderer& m) {
         m.transform().parent()->SetLocalPosition({-1, 0, 2});
       },
       4, 4},
      {"re-tinted", 4,
       [](auto&, MeshRenderer& m) {
         m.color = {1, 0, 0, 1};
       },
       5, 3},
      {"re-shaped", 1, [](auto&, MeshRenderer& m) { m.SetShape({.kind = ShapeKind::Sphere}); }, 5,
       3},
      {"own material", 2,
       [](auto&, MeshRenderer& m) {
         m.instanceMaterial()->color = {0, 0, 1, 1};
       },
       5, 3},
      {"other material", 5, [](auto&, MeshRenderer& m) { m.SetMaterial("TestFrame"); }, 5, 3},
      {"hidden", 2, [](auto&, MeshRenderer& m) { m.gameObject().SetActive(false); }, 5, 2},
      {"disabled", 3, [](auto&, MeshRenderer& m) { m.SetEnabled(false); }, 5, 2},
      {"destroyed", 5, [](auto& h, MeshRenderer& m) { h.scene().Destroy(&m.gameObject()); }, 5, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameStats alone;
    {
      World plain(false);
      plain.Draw();
      c.change(plain.h, *plain.island.props[c.prop]);
      alone = plain.Draw();
    }
    World merged(true);
    merged.Draw();
    c.change(merged.h, *merged.island.props[c.prop]);
    const FrameStats after = merged.Draw();
    EXPECT_EQ(after.triangles, alone.triangles) << "the same geometry as drawing each alone";
    EXPECT_EQ(after.shadows, alone.shadows);
    EXPECT_EQ(merged.island.batch->memberCount(), c.members);
    EXPECT_EQ(after.opaqueBatches, c.batches)
        << "the changed prop draws alone, the rest stay in their merged meshes";
  }
}

TEST_F(StaticBatchTest, DisabledBatchHandsItsPropsBackAndMergesAgainWhenEnabled) {
  World merged(true);
  const int64_t triangles = merged.Draw().triangles;
  merged.island.batch->SetEnabled(false);
  EXPECT_EQ(merged.Draw().opaqueBatches, 6) << "every prop draws itself";
  EXPECT_EQ(merged.system->stats().triangles, triangles);
  merged.island.batch->SetEnabled(true);
  EXPECT_EQ(merged.Draw().opaqueBatches, 2);
  EXPECT_EQ(merged.system->stats().triangles, triangles);
  // Hiding the whole island hides the merged meshes with it.
  merged.island.root->SetActive(false);
  EXPECT_EQ(merged.Draw().triangles, 1) << "only the sky";
}

TEST_F(StaticBatchTest, FarIslandDrawsItsShapesCoarserAndNearOneInFull) {
  World merged(true, Renderer::Create({.device = RenderDevice::None}));
  merged.island.glass->SetEnabled(false);  // drawn alone: only the merged meshes count here
  const int64_t full = merged.Draw().triangles;
  // Everything that can be coarser, as coarse as it goes: more than the far island loses, as
  // its largest shapes keep their detail.
  int64_t mostSaved = 0;
  for (const MeshRenderer* prop : merged.island.props)
    mostSaved += int64_t(BuildShape(prop->shape).TriangleCount()) -
                 int64_t(BuildShape(CoarserShape(prop->shape, 2)).TriangleCount());
  merged.island.root->transform().SetPosition({0, -1, 150});
  const FrameStats& far = merged.Draw();
  EXPECT_EQ(far.opaqueBatches, 2) << "still merged";
  EXPECT_LT(far.triangles, full);
  EXPECT_GT(far.triangles, full - mostSaved) << "the largest shapes keep their detail";
  EXPECT_EQ(merged.island.batch->memberCount(), 6) << "nothing rebuilt for the distance";
  merged.island.root->transform().SetPosition({0, -1, 9});
  EXPECT_EQ(merged.Draw().triangles, full);
}

// A level's scenery spreads far wider than an island: merged by cells, the cell behind the camera
// is culled, the ground, larger than any cell, keeps a merged mesh of its own, and with levels of
// detail the far cells draw coarser while the near one keeps its detail.
TEST_F(StaticBatchTest, WideSceneryMergesByCellsThatAreCulledAndCoarsenedApart) {
  const ShapeDesc ball{.kind = ShapeKind::Sphere, .radius = 2.0f};
  const ShapeDesc ground{.kind = ShapeKind::Plane, .size = {600, 1, 600}};
  const auto full = int64_t(BuildShape(ball).TriangleCount());
  const auto flat = int64_t(BuildShape(ground).TriangleCount());
  for (bool detail : {false, true}) {
    SCOPED_TRACE(detail ? "levels of detail" : "full detail");
    World merged(true, Renderer::Create({.device = RenderDevice::None, .levelOfDetail = detail}));
    const FrameStats before = merged.Draw();
    GameObject* scenery = merged.h.Create("Scenery");
    for (float z : {-100.0f, 20.0f, 60.0f, 100.0f, 140.0f})
      AddProp(merged.h, scenery, "Isle", {0, 0, z}, ball);
    AddProp(merged.h, scenery, "Ground", {0, -30, 0}, ground);
    StaticBatch* batch = scenery->AddComponent<StaticBatch>();
    const FrameStats after = merged.Draw();
    EXPECT_EQ(batch->memberCount(), 6);
    EXPECT_EQ(batch->groupCount(), 6) << "five cells of isles and the ground's own";
    EXPECT_EQ(after.culled - before.culled, 1) << "the isle behind the camera";
    const int64_t drawn = after.triangles - before.triangles;
    if (!detail) {
      EXPECT_EQ(drawn, flat + 4 * full);
    } else {
      EXPECT_LT(drawn, flat + 4 * full) << "the far isles coarser";
      EXPECT_GT(drawn, flat + full) << "the near isle in full";
    }
  }
}

// On a real GLES device the merged island looks as the props drawn one by one: same normals
// (turned, stretched and mirrored props), tints, material colours and outward faces.
TEST_F(StaticBatchTest, MergedIslandLooksTheSameOnScreen) {
  SKY_REQUIRE_GL();
  Window* window = test::GlWindow();
  const glm::ivec2 size = window->DrawableSize();
  Screen::SetSize(size.x, size.y);
  Image alone, merged, sky;
  {
    World plain(false, Renderer::Create({.levelOfDetail = false}));
    ASSERT_TRUE(plain.system->renderer().HasDevice());
    plain.Draw(size);
    alone = window->ReadPixels();
  }
  {
    World batched(true, Renderer::Create({.levelOfDetail = false}));
    batched.Draw(size);
    ASSERT_EQ(batched.system->stats().opaqueBatches, 2);
    merged = window->ReadPixels();
    batched.island.root->SetActive(false);
    batched.Draw(size);
    sky = window->ReadPixels();
  }
  ASSERT_EQ(alone.pixels.size(), merged.pixels.size());
  const auto apart = [](glm::vec4 a, glm::vec4 b) {
    const glm::vec4 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
  };
  int differing = 0, covered = 0;
  for (int y = 0; y < alone.height; ++y) {
    for (int x = 0; x < alone.width; ++x) {
      if (apart(alone.Get(x, y), merged.Get(x, y)) > 2.5f / 255.0f) ++differing;
      if (apart(alone.Get(x, y), sky.Get(x, y)) > 0.05f) ++covered;
    }
  }
  EXPECT_GT(covered, alone.width * alone.height / 10) << "the island is in the picture";
  EXPECT_LE(differing, alone.width * alone.height / 500) << "pixels that changed by merging";
}

}  // namespace
}  // namespace sky
