/*
 * Fills a renderer once with materials, meshes and a list of placed parts, then replays that list
 * as a frame. BuildBusyScene must run first, on the same renderer that later draws, because the
 * scene keeps mesh and material ids which that renderer handed out. The dust bursts go straight to
 * the renderer's particle system while building, so the scene itself holds no trace of them.
 * DrawBusyScene only reads the scene and can be called again for further frames.
 */
#pragma once
// A busy platform frame as the game draws it at its fullest: the island with rim and rocky
// underside, the next islands in the distance, the player, eight ragdoll enemies (each a bundle
// of capsules with a face), items, props, the rope, aim lines, shadows and particle bursts.
// Shared by the render tests and the renderer benchmark.

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Renderer.h"
#include "engine/render/TubeMesh.h"

namespace sky::test {

struct BusyScene {
  CameraView camera;
  MeshId rope;
  TubeMesh ropeTube;
  std::vector<std::pair<MeshId, MaterialId>> partsMesh;
  struct Part {
    MeshId mesh;
    MaterialId material;
    glm::mat4 model;
    glm::vec4 tint{1.0f};
  };
  // Building fills this with 103 entries: 33 for three islands with four trees each, 63 for nine
  // people of seven parts, six props and the rope.
  std::vector<Part> parts;
  // Ground points, one under each person and prop: 9 + 6 = 15.
  std::vector<glm::vec3> shadowPoints;
};

// Scale acts first, then rotation, then translation, so s stretches along the shape's own axes and
// p is not affected by the other two.
inline glm::mat4 Pose(glm::vec3 p, glm::vec3 eulerDeg = glm::vec3(0.0f),
                      glm::vec3 s = glm::vec3(1.0f)) {
  return glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(glm::quat(glm::radians(eulerDeg))) *
         glm::scale(glm::mat4(1.0f), s);
}

inline MaterialId Paint(Renderer& r, const char* name, glm::vec4 color, bool lit = true) {
  Material m;
  m.name = name;
  m.color = color;
  m.lit = lit;
  return r.Materials().Define(m);
}

inline void BuildBusyScene(Renderer& r, BusyScene& s, glm::ivec2 viewport) {
  CameraSetup cam;
  cam.position = {0.0f, 4.5f, -10.5f};  // about 6 behind and 4 above the player
  // A positive turn about X tips the +Z view downwards. At 25 degrees from 4.5 up, the centre of
  // the view meets the ground about 9.7 ahead, near z = -0.85.
  cam.rotation = glm::quat(glm::radians(glm::vec3(25.0f, 0.0f, 0.0f)));
  cam.viewport = viewport;
  s.camera = MakeCameraView(cam);

  const MaterialId grass = Paint(r, "Grass", {0.36f, 0.78f, 0.30f, 1});
  const MaterialId sand = Paint(r, "Sand", {0.94f, 0.84f, 0.58f, 1});
  const MaterialId rock = Paint(r, "Rock", {0.52f, 0.45f, 0.40f, 1});
  const MaterialId enemyRed = Paint(r, "EnemyRed", {0.92f, 0.26f, 0.20f, 1});
  const MaterialId enemyOrange = Paint(r, "EnemyOrange", {0.98f, 0.55f, 0.16f, 1});
  const MaterialId skin = Paint(r, "Skin", {1.0f, 0.80f, 0.64f, 1});
  const MaterialId playerBlue = Paint(r, "PlayerBlue", {0.20f, 0.45f, 0.95f, 1});
  const MaterialId white = Paint(r, "PlayerWhite", {0.96f, 0.96f, 0.98f, 1});
  const MaterialId wood = Paint(r, "Wood", {0.70f, 0.46f, 0.26f, 1});
  const MaterialId leaves = Paint(r, "Leaves", {0.24f, 0.66f, 0.28f, 1});
  const MaterialId rope = Paint(r, "Rope0", {1.0f, 0.88f, 0.10f, 1});
  // Looked up, not defined here like the others, so the renderer must already hold a material of
  // this name.
  const MaterialId face = r.Materials().Find("Face/Angry");

  ShapeDesc top{
      .kind = ShapeKind::RoundedBox, .size = {12, 1, 14}, .cornerRadius = 0.4f, .rings = 2};
  ShapeDesc rim{.kind = ShapeKind::RoundedBox,
                .size = {12.6f, 0.5f, 14.6f},
                .cornerRadius = 0.25f,
                .rings = 2};
  ShapeDesc under{
      .kind = ShapeKind::Cone, .radius = 7.5f, .height = 6.0f, .segments = 9, .faceted = true};
  ShapeDesc capsule{
      .kind = ShapeKind::Capsule, .radius = 0.2f, .height = 0.9f, .segments = 10, .rings = 3};
  ShapeDesc torso{
      .kind = ShapeKind::Capsule, .radius = 0.32f, .height = 1.0f, .segments = 12, .rings = 3};
  ShapeDesc head{.kind = ShapeKind::Sphere, .radius = 0.28f, .segments = 12, .rings = 8};
  ShapeDesc quad{.kind = ShapeKind::Plane, .size = {0.4f, 1, 0.4f}, .rings = 1};
  ShapeDesc crate{
      .kind = ShapeKind::RoundedBox, .size = {0.8f, 0.8f, 0.8f}, .cornerRadius = 0.08f, .rings = 2};
  ShapeDesc barrel{.kind = ShapeKind::Cylinder, .radius = 0.35f, .height = 0.9f, .segments = 12};
  ShapeDesc trunk{.kind = ShapeKind::Cylinder, .radius = 0.15f, .height = 1.4f, .segments = 6};
  ShapeDesc crown{
      .kind = ShapeKind::Sphere, .radius = 0.8f, .segments = 8, .rings = 5, .faceted = true};

  auto add = [&](const ShapeDesc& d, MaterialId m, glm::mat4 model, glm::vec4 tint = glm::vec4(1)) {
    s.parts.push_back({r.GetShape(d), m, model, tint});
  };
  // Three islands: the one in play and the next two down the chain.
  for (int i = 0; i < 3; ++i) {
    // The rims are 14.6 deep and the islands 22 apart, which leaves a gap of 7.4 between
    // neighbours.
    const glm::vec3 o(i * 2.5f, 0.0f, i * 22.0f);
    // The slab is 1 thick, so a centre at -0.5 puts the walking surface at y = 0, where feet,
    // trunks and props stand.
    add(top, grass, Pose(o + glm::vec3(0, -0.5f, 0)));
    add(rim, sand, Pose(o + glm::vec3(0, -0.85f, 0)));
    add(under, rock, Pose(o + glm::vec3(0, -4.0f, 0), {180, 0, 0}));
    for (int t = 0; t < 4; ++t) {
      // Bit by bit, t picks a corner: odd t goes to the right, t below 2 to the far end. t = 2
      // gives (-4.5, 0, -1) from the island's origin.
      const glm::vec3 p = o + glm::vec3(t % 2 ? 4.5f : -4.5f, 0, t < 2 ? 5.0f : -1.0f);
      add(trunk, wood, Pose(p + glm::vec3(0, 0.7f, 0)));
      add(crown, leaves, Pose(p + glm::vec3(0, 1.9f, 0)));
    }
  }
  // A person: torso, head, face, two arms, two legs.
  auto person = [&](glm::vec3 feet, MaterialId body, MaterialId limbs, float yaw) {
    // Every part is placed relative to this root, so the whole person turns about the feet with
    // yaw.
    const glm::mat4 root = Pose(feet, {0, yaw, 0});
    add(torso, body, root * Pose({0, 1.15f, 0}));
    add(head, skin, root * Pose({0, 1.85f, 0}));
    // A plane faces up; a quarter turn about X makes it face +Z, the front of the person at yaw 0.
    add(quad, face, root * Pose({0, 1.87f, 0.27f}, {90, 0, 0}));
    add(capsule, limbs, root * Pose({-0.45f, 1.2f, 0}, {0, 0, 20}));
    add(capsule, limbs, root * Pose({0.45f, 1.2f, 0}, {0, 0, -20}));
    add(capsule, body, root * Pose({-0.17f, 0.45f, 0}));
    add(capsule, body, root * Pose({0.17f, 0.45f, 0}));
    s.shadowPoints.push_back(feet);
  };
  person({0, 0, -4.5f}, playerBlue, white, 0);
  for (int e = 0; e < 8; ++e) {
    // Two rows of four. For e = 5 the column is 1 and the row is 1, so the feet are at (-1.4, 0,
    // 5) and the yaw below is 215.
    const glm::vec3 feet(-4.0f + (e % 4) * 2.6f, 0, 2.0f + (e / 4) * 3.0f);
    person(feet, e % 2 ? enemyRed : enemyOrange, skin, 180.0f + e * 7.0f);
  }
  for (int i = 0; i < 6; ++i) {
    const glm::vec3 p(-3.0f + i * 1.3f, 0.45f, -1.0f + (i % 2));
    // The tint scales alpha as well as colour: i = 3 is a wooden crate tinted 0.85 in all four
    // channels.
    add(i % 2 ? crate : barrel, i % 2 ? wood : enemyRed, Pose(p), glm::vec4(1.0f - 0.05f * i));
    // Multiplying by zero in y drops the point from the prop's centre to the ground.
    s.shadowPoints.push_back(p * glm::vec3(1, 0, 1));
  }

  TubeSetup ts;
  ts.radius = 0.05f;
  s.ropeTube = TubeMesh(ts);
  s.ropeTube.Rebuild(
      {{0.3f, 1.3f, -4.2f}, {0, 0.3f, 1}, 10.0f, {1.2f, 1.2f, 2.0f}, {0, -0.2f, 1}, 10.0f});
  s.rope = r.CreateMesh(s.ropeTube.Mesh(), "Rope", true);
  // The tube's vertices are already in world space, so the rope needs no transform.
  s.parts.push_back({s.rope, rope, glm::mat4(1.0f)});

  BurstSetup dust;
  dust.count = 40;
  dust.startColor = {0.9f, 0.85f, 0.75f, 0.9f};
  r.Particles().Emit({2.0f, 0.3f, 4.0f}, dust);
  r.Particles().Emit({-2.0f, 0.3f, 5.0f}, dust);
}

// Submits one frame of the scene.
inline void DrawBusyScene(Renderer& r, const BusyScene& s) {
  r.BeginFrame(s.camera);
  for (const BusyScene::Part& p : s.parts) r.Draw(p.mesh, p.material, p.model, p.tint);
  for (const glm::vec3& g : s.shadowPoints) r.DrawBlobShadow(g, 0.45f);
  const glm::vec3 aim[] = {{1.5f, 2.0f, 3.0f}, {1.5f, 0.0f, 3.0f}};
  r.DrawLine(aim, {0.2f, 1.0f, 0.3f, 1}, {0.2f, 1.0f, 0.3f, 1}, 0.05f);
  const glm::vec3 trail[] = {{-2, 1, 3}, {-1.5f, 1.5f, 3.5f}, {-1, 1.8f, 4}, {-0.3f, 1.9f, 4.5f}};
  r.DrawLine(trail, {1, 1, 1, 0.8f}, {1, 1, 1, 0}, 0.15f);
  r.EndFrame();
}

}  // namespace sky::test
