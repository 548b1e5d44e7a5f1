/*
 * Gives each test its own PhysicsWorld and helpers that add shapes without advancing time. Static
 * shapes are created with an empty body id and placed by their local position, while a ball gets a
 * body that carries the position. Nothing moves until world.Step is called, so a scene can be
 * completed first.
 */
#pragma once
// Small builders for physics-world tests: a ground slab, balls and boxes, and stepping.

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

namespace sky::test {

inline constexpr float kStep = 0.02f;

class WorldTest : public ::testing::Test {
 public:
  PhysicsWorld world;

  // A static box with its top face at y = top.
  ShapeId Ground(float top = 0.0f, glm::vec3 half = {20.0f, 0.5f, 20.0f}, uint32_t layer = 0) {
    ShapeDef def;
    def.halfExtents = half;
    // The centre lies half a height below the top: with the defaults it is at -0.5 and the slab
    // spans -1 to 0.
    def.local.position = {0.0f, top - half.y, 0.0f};
    def.layer = layer;
    return world.CreateShape({}, def);
  }

  BodyId Ball(glm::vec3 at, float radius = 0.5f, bool kinematic = false, uint32_t layer = 0,
              ShapeId* shape = nullptr) {
    BodyDef body;
    body.pose.position = at;
    body.isKinematic = kinematic;
    body.layer = layer;
    const BodyId id = world.CreateBody(body);
    ShapeDef def;
    def.type = ShapeType::Sphere;
    def.radius = radius;
    def.layer = layer;
    const ShapeId s = world.CreateShape(id, def);
    if (shape != nullptr) *shape = s;
    return id;
  }

  ShapeId StaticBox(glm::vec3 at, glm::vec3 half, bool trigger = false, uint32_t layer = 0) {
    ShapeDef def;
    def.halfExtents = half;
    def.local.position = at;
    def.isTrigger = trigger;
    def.layer = layer;
    return world.CreateShape({}, def);
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) world.Step(kStep);
  }
};

}  // namespace sky::test
