#pragma once
// The rope's hose: a round tube along a cubic curve between two end points. Each end has a
// direction and a tension; the tension pulls the curve along that direction near the end, so
// zero tensions give a straight rope and growing tensions a sagging, curling one. Buffers are
// sized once at construction; Rebuild rewrites them in place without allocating.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshData.h"

namespace sky {

struct TubeSetup {
  int lengthSegments = 24;  // steps along the curve
  int sides = 8;            // steps around the tube
  float radius = 0.04f;
  float tensionScale = 0.1f;  // curve handle length per unit of tension (tension 20 -> 2 m)
  bool caps = true;           // close both ends
  glm::vec4 color{1.0f};
};

struct TubeEnds {
  glm::vec3 start{0.0f};
  glm::vec3 startDirection{0.0f, 0.0f, 1.0f};  // direction the rope leaves the start
  float startTension = 0.0f;
  glm::vec3 end{0.0f, 0.0f, 1.0f};
  glm::vec3 endDirection{0.0f, 0.0f, 1.0f};  // direction the rope arrives at the end
  float endTension = 0.0f;
};

class TubeMesh {
 public:
  explicit TubeMesh(const TubeSetup& setup = {});

  // Recomputes every vertex for new ends. O(lengthSegments * sides), no allocation.
  void Rebuild(const TubeEnds& ends);
  // The mesh as of the last Rebuild (a straight unit tube along +Z before the first one).
  const MeshData& Mesh() const { return mesh_; }
  // Point on the last rebuilt curve, t in 0..1.
  glm::vec3 PointAt(float t) const;
  const TubeSetup& Setup() const { return setup_; }
  // Bumps on every Rebuild so uploaders can tell a stale copy.
  uint64_t Version() const { return version_; }

 private:
  void BuildIndices();

  TubeSetup setup_;
  MeshData mesh_;
  glm::vec3 control_[4];
  // Scratch per ring, sized once.
  std::vector<glm::vec3> centres_;
  std::vector<glm::vec3> tangents_;
  uint64_t version_ = 0;
};

}  // namespace sky
