#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace sky {

namespace {

// Movement smaller than this (metres, or the matching share of a rotation or scale) is float
// noise from the parent chain, not a member moving.
constexpr float kPoseTolerance = 1e-3f;

bool SamePose(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::abs(a[c][r] - b[c][r]) > kPoseTolerance) return false;
  return true;
}

// Appends `source` moved by `pose`, its vertex colours times `tint`. The triangles keep their
// order, so a mirrored member looks exactly as it does drawn alone.
void AppendMoved(MeshData& out, const MeshData& source, const glm::mat4& pose, glm::vec4 tint) {
  const uint32_t base = uint32_t(out.vertices.size());
  const glm::mat3 normalPose = glm::transpose(glm::inverse(glm::mat3(pose)));
  for (const Vertex& v : source.vertices) {
    Vertex moved = v;
    moved.position = glm::vec3(pose * glm::vec4(v.position, 1.0f));
    const glm::vec3 n = normalPose * v.normal;
    const float length = glm::length(n);
    moved.normal = length > 1e-8f ? n / length : v.normal;
    moved.color = v.color * tint;
    out.vertices.push_back(moved);
  }
  for (uint32_t index : source.indices) out.indices.push_back(base + index);
}

// Whether the mesh a member draws has a CPU copy to merge: its shape, or its mesh asset. Not so
// for a mesh made elsewhere under the asset's name.
bool Mergeable(Renderer& r, const MeshRenderer& m) {
  if (m.drawsShape()) return true;
  return !m.mesh.name.empty() && m.meshId() == r.FindMesh(m.mesh.name) && m.mesh.get();
}

// The geometry of a mergeable member at its full size: its mesh asset, or its shape built again
// into `built` (shapes are cheap to build, and keeping a copy of each would double their memory)
// at the level of detail asked for.
const MeshData* MemberGeometry(const MeshRenderer& m, MeshData& built, int level = 0) {
  if (!m.drawsShape()) return m.mesh.get();
  built = BuildShape(CoarserShape(m.shape, level));
  return &built;
}

// Whether a member looks different at `level` than at the level before it.
bool CoarserAt(const MeshRenderer& m, int level) {
  return m.drawsShape() &&
         ShapeKey(CoarserShape(m.shape, level)) != ShapeKey(CoarserShape(m.shape, level - 1));
}

// The box round the part once moved by `pose`: its centre and the radius of the sphere round it.
// O(vertices).
void PartBounds(const MeshData& part, const glm::mat4& pose, glm::vec3* centre, float* radius) {
  *centre = glm::vec3(pose[3]);
  *radius = 0.0f;
  if (part.vertices.empty()) return;
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (const Vertex& v : part.vertices) {
    const glm::vec3 p = glm::vec3(pose * glm::vec4(v.position, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  *centre = (lo + hi) * 0.5f;
  *radius = glm::length(hi - lo) * 0.5f;
}

// Scenery spread wider than this (metres across, in the batch's own space) merges by cells of
// this size. An island fits in one; a level's scenery makes a few dozen, of which those in view
// draw (one call per material each).
constexpr float kCellSize = 40.0f;
// Parts larger than a cell (the ground under a level) share one cell of their own: they are seen
// from everywhere, and would stretch the bounds of whatever cell they were put in.
constexpr uint64_t kLargeCell = ~uint64_t(0);

uint64_t CellKey(int x, int z) {
  return (uint64_t(uint32_t(x)) << 32) | uint32_t(z);
}

}  // namespace

// The render system of this object's scene (its merged meshes live in that one's renderer).
RenderSystem* StaticBatch::System() const {
  Scene* scene = gameObject().scene();
  return scene ? scene->GetSystem<RenderSystem>() : nullptr;
}

void StaticBatch::OnEnable() {
  if (RenderSystem* system = System()) system->Add(*this);
}

void StaticBatch::OnDisable() {
  if (RenderSystem* system = System()) system->Remove(*this);
  ReleaseAll();
}

void StaticBatch::OnDestroy() {
  ReleaseAll();
}

void StaticBatch::Collect(Renderer& r) {
  MeshData built;
  const glm::mat4 inverseRoot = glm::inverse(transform().localToWorldMatrix());
  for (MeshRenderer* m : gameObject().GetComponentsInChildren<MeshRenderer>()) {
    if (!m->isActiveAndEnabled() || m->batched_) continue;
    if (!m->resolved_ || !r.Materials().Get(m->materialId_)) m->Resolve(r);
    const Material* material = r.Materials().Get(m->materialId_);
    if (m->ownsMaterial_ || !material || material->transparent) continue;
    if (!Mergeable(r, *m)) continue;
    m->batched_ = true;
    Member member{m, m->meshId_, m->materialId_, m->color,
                  inverseRoot * m->transform().localToWorldMatrix()};
    PartBounds(*MemberGeometry(*m, built), member.relative, &member.centre, &member.radius);
    members_.push_back(member);
  }
}

bool StaticBatch::StillMatches(const Member& member, const glm::mat4& inverseRoot) const {
  const MeshRenderer* m = member.renderer.get();
  return m && m->batched_ && m->isActiveAndEnabled() && m->resolved_ && !m->ownsMaterial_ &&
         m->meshId_ == member.mesh && m->materialId_ == member.material &&
         m->color == member.tint &&
         SamePose(inverseRoot * m->transform().localToWorldMatrix(), member.relative);
}

// Cells are counted from the low corner of each material's members, so scenery that fits in one
// cell is never split by where the batch's origin happens to be.
void StaticBatch::AssignCells() {
  for (size_t first = 0; first < members_.size();) {
    size_t end = first;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (; end < members_.size() && members_[end].material == members_[first].material; ++end) {
      const Member& member = members_[end];
      if (member.radius * 2.0f > kCellSize) continue;
      lo = glm::min(lo, glm::vec2(member.centre.x, member.centre.z));
      hi = glm::max(hi, glm::vec2(member.centre.x, member.centre.z));
    }
    const bool split = hi.x - lo.x > kCellSize || hi.y - lo.y > kCellSize;
    for (size_t i = first; i < end; ++i) {
      Member& member = members_[i];
      const glm::vec2 at = (glm::vec2(member.centre.x, member.centre.z) - lo) / kCellSize;
      member.cell = !split                             ? 0
                    : member.radius * 2.0f > kCellSize ? kLargeCell
                                                       : CellKey(int(at.x), int(at.y));
    }
    first = end;
  }
}

void StaticBatch::Rebuild(Renderer& r) {
  DestroyGroups();
  const auto byMaterial = [](const Member& a, const Member& b) {
    return a.material.index != b.material.index ? a.material.index < b.material.index
                                                : a.material.generation < b.material.generation;
  };
  std::sort(members_.begin(), members_.end(), byMaterial);
  AssignCells();
  std::stable_sort(members_.begin(), members_.end(), [&](const Member& a, const Member& b) {
    if (byMaterial(a, b) || byMaterial(b, a)) return byMaterial(a, b);
    return a.cell < b.cell;
  });
  MeshData built;
  for (size_t first = 0; first < members_.size();) {
    size_t end = first;
    scratch_.Clear();
    for (; end < members_.size() && members_[end].material == members_[first].material &&
           members_[end].cell == members_[first].cell;
         ++end) {
      const Member& member = members_[end];
      AppendMoved(scratch_, *MemberGeometry(*member.renderer, built), member.relative, member.tint);
    }
    const MeshId mesh = r.CreateMesh(scratch_, Str("static batch of ", gameObject().name));
    if (mesh) {
      BuildLods(r, mesh, first, end);
      groups_.push_back({members_[first].material, mesh});
    } else {
      // Not drawable merged (the error is logged): these members draw themselves again.
      for (size_t i = first; i < end; ++i) members_[i].renderer->batched_ = false;
    }
    first = end;
  }
  std::erase_if(members_, [](const Member& member) { return !member.renderer->batched_; });
}

// Merges the members [first, end) (one material and cell) again with their smaller shapes coarser,
// one mesh per level, and gives them to `mesh` as its levels of detail. The level is picked by the
// median size of the shapes that can be coarser, and only shapes up to that size are: a larger part
// (the island's ground) covers more pixels and keeps its detail, so no part is drawn coarser than
// it would be alone. Costs about as much again as the full-detail merge, once per level.
void StaticBatch::BuildLods(Renderer& r, MeshId mesh, size_t first, size_t end) {
  MeshData built;
  std::vector<float> radii(end - first, 0.0f);
  std::vector<float> sizes;
  for (size_t i = first; i < end; ++i) {
    if (!CoarserAt(*members_[i].renderer, 1)) continue;
    radii[i - first] = members_[i].radius;
    sizes.push_back(radii[i - first]);
  }
  if (sizes.empty()) return;
  std::nth_element(sizes.begin(), sizes.begin() + sizes.size() / 2, sizes.end());
  const float detail = sizes[sizes.size() / 2];
  MeshId coarser[kLodLevels - 1];
  for (int level = 1; level < kLodLevels; ++level) {
    scratch_.Clear();
    for (size_t i = first; i < end; ++i) {
      const Member& member = members_[i];
      const bool small = radii[i - first] > 0.0f && radii[i - first] <= detail;
      AppendMoved(scratch_, *MemberGeometry(*member.renderer, built, small ? level : 0),
                  member.relative, member.tint);
    }
    coarser[level - 1] = r.CreateMesh(scratch_);
  }
  r.SetLods(mesh, coarser, detail);
}

void StaticBatch::Submit(Renderer& r) {
  if (!collected_) {
    collected_ = true;
    Collect(r);
    Rebuild(r);
  } else {
    const glm::mat4 inverseRoot = glm::inverse(transform().localToWorldMatrix());
    const size_t removed = std::erase_if(members_, [&](const Member& member) {
      if (StillMatches(member, inverseRoot)) return false;
      if (MeshRenderer* m = member.renderer.get()) m->batched_ = false;
      return true;
    });
    if (removed > 0) Rebuild(r);
  }
  const glm::mat4& root = transform().localToWorldMatrix();
  for (const Group& group : groups_) r.Draw(group.mesh, group.material, root);
}

void StaticBatch::ReleaseAll() {
  for (const Member& member : members_)
    if (MeshRenderer* m = member.renderer.get()) m->batched_ = false;
  members_.clear();
  DestroyGroups();
  collected_ = false;
}

void StaticBatch::DestroyGroups() {
  RenderSystem* system = System();
  for (const Group& group : groups_)
    if (system) system->renderer().DestroyMesh(group.mesh);
  groups_.clear();
}

}  // namespace sky
