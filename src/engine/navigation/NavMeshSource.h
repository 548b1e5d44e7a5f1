#pragma once
// Geometry for nav-mesh builds from things that are not colliders (procedural ground, test
// fixtures): a component implementing this under a surface's root adds its world triangles to the
// surface's build, with the walkability the surface decided for its object.

namespace sky {

class NavGeometry;

class NavMeshSource {
 public:
  virtual ~NavMeshSource() = default;
  // Appends world-space triangles; called once per NavMeshSurface::Build.
  virtual void AppendNavGeometry(NavGeometry& out, bool walkable) const = 0;
};

}  // namespace sky
