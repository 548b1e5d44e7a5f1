#pragma once
// Draws the still mesh renderers below its object as one mesh per material: their geometry is
// baked once, relative to this object, into a merged mesh, so a prop-covered island costs a
// couple of draw calls instead of one per distinct prop. The object itself may move (the whole
// island moves as one). A member that stops matching what was baked (moved relative to this
// object, hidden, destroyed, re-tinted, re-shaped or given another material) leaves the batch
// and draws itself again from that frame on, and the merged meshes are rebuilt without it, so
// the picture never differs from drawing every renderer alone. Members keep casting their own
// blob shadows. Transparent materials, dynamic meshes and private material instances are left
// out: they draw themselves. Far away, the merged meshes draw with their shapes coarser. A batch
// spread wider than a cell (a level's scenery) merges one mesh per material and cell, so the
// cells out of view are culled and the far ones pick their coarser levels by themselves.

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshData.h"
#include "engine/render/RenderIds.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace sky {

class MeshRenderer;
class Renderer;
class RenderSystem;

class StaticBatch : public Component {
 public:
  StaticBatch() = default;
  // A copy bakes its own members when first drawn.
  StaticBatch(const StaticBatch& other) : Component(other) {}

  // Renderers drawn through the merged meshes now; 0 before the first frame drawn.
  int memberCount() const { return static_cast<int>(members_.size()); }
  // Merged meshes (one per material and cell) drawn now.
  int groupCount() const { return static_cast<int>(groups_.size()); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class RenderSystem;
  struct Member {
    Ref<MeshRenderer> renderer;
    MeshId mesh;
    MaterialId material;
    glm::vec4 tint;
    glm::mat4 relative;      // the member's pose in this object's space when baked
    glm::vec3 centre{0.0f};  // of its geometry's box, in this object's space
    float radius = 0.0f;     // of the sphere round that box
    uint64_t cell = 0;       // the cell it is merged in (see AssignCells)
  };
  struct Group {
    MaterialId material;
    MeshId mesh;
  };

  // Checks the members, rebuilds the merged meshes when one left, and submits them. Runs before
  // the mesh renderers are submitted, so a member that leaves draws itself in the same frame.
  void Submit(Renderer& renderer);
  // Takes in every renderer below this object that can be merged. O(their vertices).
  void Collect(Renderer& renderer);
  bool StillMatches(const Member& member, const glm::mat4& inverseRoot) const;
  void Rebuild(Renderer& renderer);
  void AssignCells();
  void BuildLods(Renderer& renderer, MeshId mesh, size_t first, size_t end);
  void ReleaseAll();
  void DestroyGroups();
  RenderSystem* System() const;

  std::vector<Member> members_;
  std::vector<Group> groups_;
  MeshData scratch_;  // reused while merging
  bool collected_ = false;
};

}  // namespace sky
