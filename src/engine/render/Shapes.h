#pragma once
// Procedural low-poly shapes. All are centred on the origin with +Y up, closed (except the
// plane), wound counter-clockwise outwards, with unit normals and a soft top-to-bottom shade
// baked into the vertex colours.

#include <optional>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

#include "engine/render/MeshData.h"

namespace sky {

enum class ShapeKind { Box, RoundedBox, Sphere, Capsule, Cylinder, Cone, Torus, Plane, Tube };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 size{1.0f};       // box and rounded box extents; plane uses x and z
  float radius = 0.5f;        // sphere, capsule, cylinder, cone base, tube outside, torus ring
  float height = 1.0f;        // capsule (end to end), cylinder, cone, tube
  float cornerRadius = 0.1f;  // rounded box
  float thickness = 0.15f;    // torus: radius of the ring's cross-section
  float innerRadius = 0.3f;   // tube: radius of the hole
  int segments = 16;          // steps around the axis (torus: around the ring)
  int rings = 8;  // sphere bands; capsule bands per cap; torus cross-section steps; rounded-box
                  // corner steps; plane grid cells per side; tube steps along its length
  bool faceted = false;  // one normal per triangle: the hard-edged low-poly look
  float shade = 0.15f;   // how much darker the bottom is than the top (0 = flat colour)
};

// Builds the mesh. Out-of-range parameters are clamped to the nearest buildable value.
// Cost: O(segments * rings).
MeshData BuildShape(const ShapeDesc& desc);
// The same shape at unit size and, in `scale`, the stretch that gives it back: a box, plane,
// sphere, cylinder or cone of any size is exactly its unit shape scaled (normals, shading and
// uvs do not depend on the size), so props of different sizes share one mesh and one instanced
// draw. The other kinds come back as they are, with a scale of 1.
ShapeDesc UnitShape(const ShapeDesc& desc, glm::vec3* scale);
// The shape built with fewer steps for drawing far away: level 1 keeps about two thirds of the
// steps around and along it, level 2 half, level 3 a quarter (never under 6 around, 2 sphere
// bands, 1 cap or corner band, 4 torus steps; at level 3 a sphere keeps 8 around and 3 bands).
// Boxes, planes and shapes already that coarse come back unchanged (compare their keys).
ShapeDesc CoarserShape(const ShapeDesc& desc, int level);
// A stable text key of the parameters that matter for the kind: equal keys, equal meshes.
std::string ShapeKey(const ShapeDesc& desc);
// "box", "roundedBox", "sphere", ... (case-insensitive); nothing for an unknown name.
std::optional<ShapeKind> ParseShapeKind(std::string_view name);
std::string_view ShapeKindName(ShapeKind kind);
// Whether the built mesh is meant to enclose a volume (all but the plane).
bool ShapeIsClosed(ShapeKind kind);

}  // namespace sky
