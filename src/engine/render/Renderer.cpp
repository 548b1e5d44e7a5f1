/*
 * Turns the draw requests of a frame into sorted, instanced batches and passes them to the backend
 * as one packet. Meshes and textures live in slot tables addressed by generation-checked ids, and
 * name maps and a shape cache refer to them by id. BeginFrame opens a frame and empties the lists;
 * Draw culls, picks a detail level and queues an item, while shadows and lines become vertices at
 * once; EndFrame sorts, batches, adds the particles, renders and counts. Draw requests outside
 * that pair are ignored. ClearFrame stands apart and needs no open frame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace sky {

namespace {

// Keeps the disc from lying in the same plane as the ground, where the two would flicker through
// each other in the depth test.
constexpr float kShadowLift = 0.02f;  // metres above the ground point

// Flags take the top 8 bits, the texture 24 and the mesh the low 32, so sorting by key groups by
// flags, then texture, then mesh. Flags 9, texture 3 and mesh 5 give 0x0900000300000005. A texture
// handle must stay below 2^24 to come back unchanged from KeyTexture.
uint64_t BatchKey(uint8_t flags, uint32_t texture, uint32_t mesh) {
  return (uint64_t(flags) << 56) | (uint64_t(texture & 0xFFFFFF) << 32) | mesh;
}
uint8_t KeyFlags(uint64_t key) {
  return uint8_t(key >> 56);
}
uint32_t KeyTexture(uint64_t key) {
  return uint32_t(key >> 32) & 0xFFFFFF;
}
uint32_t KeyMesh(uint64_t key) {
  return uint32_t(key);
}

// Bounding sphere of the vertices (centre of the box around them).
void Bounds(const MeshData& data, glm::vec3* centre, float* radius) {
  if (data.vertices.empty()) {
    *centre = glm::vec3(0.0f);
    *radius = 0.0f;
    return;
  }
  glm::vec3 lo = data.vertices[0].position, hi = lo;
  for (const Vertex& v : data.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  *centre = (lo + hi) * 0.5f;
  // The radius reaches to the farthest vertex, not to the corner of the box, so it is often
  // tighter than half the diagonal. Squared lengths are compared and one root is taken at the end.
  float r2 = 0.0f;
  for (const Vertex& v : data.vertices) {
    const glm::vec3 d = v.position - *centre;
    r2 = std::max(r2, glm::dot(d, d));
  }
  *radius = std::sqrt(r2);
}

// Coarser levels go no nearer than this (pixels of detail radius on screen).
constexpr float kLodPixels[kLodLevels - 1] = {48.0f, 20.0f, 8.0f};

}  // namespace

// Relies on the thresholds falling from entry to entry. 30 pixels is below 48 but not below 20, so
// it gives level 1; exactly 48 stays at level 0, the full mesh.
int PickLod(float pixelRadius) {
  int level = 0;
  while (level < kLodLevels - 1 && pixelRadius < kLodPixels[level]) ++level;
  return level;
}

std::unique_ptr<Renderer> Renderer::Create(const RendererSetup& setup) {
  std::unique_ptr<RenderBackend> backend;
  if (setup.device == RenderDevice::Gles) {
    std::string error;
    backend = CreateGlBackend(&error);
    if (!backend) Log::Error(Str("renderer: GLES device failed (", error, "); drawing nothing"));
  }
  // Also reached when the GLES device failed, so the caller gets a working renderer that draws
  // nothing, not a null pointer.
  if (!backend) backend = CreateNullBackend();
  return std::unique_ptr<Renderer>(new Renderer(std::move(backend), setup));
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, const RendererSetup& setup)
    : backend_(std::move(backend)),
      particles_(setup.particleCapacity),
      levelOfDetail_(setup.levelOfDetail) {
  // The lookup captures `this`, so the renderer must keep its address; Create hands it out behind
  // a pointer.
  materials_.SetTextureLookup([this](std::string_view name) { return FindTexture(name); });
  CreateBuiltins(setup);
}

Renderer::~Renderer() {
  // Release device objects while the backend (and its context) is still alive.
  meshes_.ForEach([&](MeshId, MeshRecord& m) { backend_->DestroyMesh(m.backend); });
  textures_.ForEach([&](TextureId, TextureRecord& t) { backend_->DestroyTexture(t.backend); });
}

void Renderer::CreateBuiltins(const RendererSetup& setup) {
  CreateTexture(Image(4, 4, glm::vec4(1.0f)), "White");
  softDisc_ = CreateTexture(DrawSoftDisc(64), "SoftDisc");
  // faces_ is filled in the order of kAllFaces but FaceTexture indexes it by the enum's value, so
  // kAllFaces must list the kinds in enum order.
  for (size_t i = 0; i < kAllFaces.size(); ++i) {
    const FaceKind kind = kAllFaces[i];
    const std::string name = Str("Face/", FaceKindName(kind));
    faces_[i] = CreateTexture(CachedFace(kind, setup.faceTextureSize), name);
    Material face;
    face.name = name;
    face.texture = faces_[i];
    face.textureName = name;
    materials_.Define(face);
  }
  Material unlit;
  unlit.name = "Unlit";
  unlit.lit = false;
  materials_.Define(unlit);
  // Copied from `unlit`, so lines are unlit as well as transparent.
  Material line = unlit;
  line.name = "Line";
  line.transparent = true;
  materials_.Define(line);
}

// --- Meshes ---

MeshId Renderer::CreateMesh(const MeshData& data, std::string_view name, bool dynamic) {
  // Checked before anything is allocated: bad data leaves no backend mesh and no table entry
  // behind, and the caller gets an invalid id.
  if (std::string problem = ValidateMesh(data); !problem.empty()) {
    Log::Error(Str("mesh \"", name, "\": ", problem, "; not created"));
    return {};
  }
  MeshRecord record;
  record.backend = backend_->CreateMesh(data, dynamic);
  record.indexCount = uint32_t(data.indices.size());
  record.dynamic = dynamic;
  record.name = std::string(name);
  Bounds(data, &record.centre, &record.radius);
  const MeshId id = meshes_.Add(std::move(record));
  // A second mesh of the same name takes the name over; the first stays alive and can be reached
  // only by its id.
  if (!name.empty()) meshNames_[std::string(name)] = id;
  return id;
}

bool Renderer::UpdateMesh(MeshId id, const MeshData& data) {
  MeshRecord* record = meshes_.Get(id);
  if (!record) return false;
  if (std::string problem = ValidateMesh(data); !problem.empty()) {
    Log::Error(Str("mesh \"", record->name, "\" update: ", problem, "; kept the old contents"));
    return false;
  }
  backend_->UpdateMesh(record->backend, data);
  // Count and bounds must follow the new contents, since Draw, culling and the figures read them
  // from the record. Name and coarser levels stay as they were.
  record->indexCount = uint32_t(data.indices.size());
  Bounds(data, &record->centre, &record->radius);
  return true;
}

void Renderer::DestroyMesh(MeshId id) {
  MeshRecord* record = meshes_.Get(id);
  if (!record) return;
  // A mesh owns its coarser levels and takes them with it, so one coarser mesh must not be shared
  // between two base meshes.
  for (MeshId lod : record->lods) {
    if (MeshRecord* coarser = meshes_.Get(lod)) backend_->DestroyMesh(coarser->backend);
    meshes_.Remove(lod);
  }
  backend_->DestroyMesh(record->backend);
  // The name may have passed to a newer mesh since; it is erased only while it still leads to this
  // one. This has to come before the record is removed, because the name is read from it.
  if (auto it = meshNames_.find(record->name); it != meshNames_.end() && it->second == id)
    meshNames_.erase(it);
  // Forgets the cached shape, so the next GetShape for it builds a new mesh.
  std::erase_if(shapes_, [&](const auto& entry) { return entry.second == id; });
  meshes_.Remove(id);
}

MeshId Renderer::FindMesh(std::string_view name) const {
  auto it = meshNames_.find(std::string(name));
  return it == meshNames_.end() ? MeshId{} : it->second;
}

MeshId Renderer::GetShape(const ShapeDesc& desc) {
  const std::string key = ShapeKey(desc);
  if (auto it = shapes_.find(key); it != shapes_.end() && meshes_.Get(it->second))
    return it->second;
  const MeshId id = CreateMesh(BuildShape(desc), Str("shape:", key));
  shapes_[key] = id;
  MeshId coarser[kLodLevels - 1];
  std::string previous = key;
  for (int level = 1; level < kLodLevels; ++level) {
    const ShapeDesc lod = CoarserShape(desc, level);
    // A shape that cannot get any simpler yields the same key again. Its slot stays invalid and
    // lookups fall back to the next finer level: if level 2 equals level 1, a request for level 2
    // gets level 1.
    if (ShapeKey(lod) == previous) continue;
    previous = ShapeKey(lod);
    coarser[level - 1] = CreateMesh(BuildShape(lod));
  }
  SetLods(id, coarser);
  return id;
}

// Slots beyond the end of `coarser` are cleared, so an empty span turns the levels off. A
// `detailRadius` of 0 or less makes DetailFor use the bounding radius instead.
void Renderer::SetLods(MeshId id, std::span<const MeshId> coarser, float detailRadius) {
  MeshRecord* record = meshes_.Get(id);
  if (!record) return;
  for (size_t i = 0; i < std::size(record->lods); ++i)
    record->lods[i] = i < coarser.size() ? coarser[i] : MeshId{};
  record->detailRadius = detailRadius;
}

MeshId Renderer::LodMesh(MeshId id, int level) const {
  const MeshRecord* record = meshes_.Get(id);
  if (!record) return id;
  // Walks from the wanted level towards finer ones and takes the first that is still alive; the
  // base mesh is the last resort.
  for (int l = std::min(level, kLodLevels - 1); l >= 1; --l)
    if (meshes_.Get(record->lods[l - 1])) return record->lods[l - 1];
  return id;
}

MeshId Renderer::LoadMesh(const std::string& path, std::string_view name) {
  std::optional<MeshData> data = LoadMeshJson(path);
  if (!data) return {};
  return CreateMesh(*data, name);
}

size_t Renderer::MeshTriangles(MeshId id) const {
  const MeshRecord* record = meshes_.Get(id);
  return record ? record->indexCount / 3 : 0;
}

// --- Textures ---

TextureId Renderer::CreateTexture(const Image& image, std::string_view name,
                                  const TextureSetup& setup) {
  if (image.Empty()) {
    Log::Error(Str("texture \"", name, "\": image is empty; not created"));
    return {};
  }
  TextureRecord record{backend_->CreateTexture(image, setup), std::string(name)};
  const TextureId id = textures_.Add(std::move(record));
  if (!name.empty()) textureNames_[std::string(name)] = id;
  return id;
}

void Renderer::UpdateTexture(TextureId id, const Image& image) {
  if (TextureRecord* record = textures_.Get(id)) backend_->UpdateTexture(record->backend, image);
}

void Renderer::DestroyTexture(TextureId id) {
  TextureRecord* record = textures_.Get(id);
  if (!record) return;
  backend_->DestroyTexture(record->backend);
  // As with meshes, the name is released only if no newer texture has taken it.
  if (auto it = textureNames_.find(record->name); it != textureNames_.end() && it->second == id)
    textureNames_.erase(it);
  textures_.Remove(id);
}

TextureId Renderer::FindTexture(std::string_view name) const {
  auto it = textureNames_.find(std::string(name));
  return it == textureNames_.end() ? TextureId{} : it->second;
}

TextureId Renderer::FaceTexture(FaceKind kind) const {
  return faces_[size_t(kind)];
}

int Renderer::LoadMaterials(const std::string& path) {
  return materials_.LoadJson(path);
}

// --- Frame ---

void Renderer::BeginFrame(const CameraView& camera) {
  // From here until EndFrame draw requests are accepted. Clearing the lists keeps their memory, so
  // later frames of similar size need not allocate.
  inFrame_ = true;
  camera_ = camera;
  opaqueItems_.clear();
  transparentItems_.clear();
  shadows_.clear();
  effects_.clear();
  lineCount_ = shadowCount_ = culled_ = 0;
  // Frustum planes straight from the combined matrix; normals point inwards.
  const glm::mat4& m = camera.viewProjection;
  // glm stores columns first, so a row is gathered across the four columns. A point is inside when
  // -w <= x, y, z <= w in clip space; row3 + row0 is the left side of that test for x, row3 - row0
  // the right.
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  const glm::vec4 planes[6] = {row3 + row0, row3 - row0, row3 + row1,
                               row3 - row1, row3 + row2, row3 - row2};
  // With normals of unit length, a plane's dot product is a distance in metres, which Visible can
  // compare with a radius.
  for (int i = 0; i < 6; ++i) planes_[i] = planes[i] / glm::length(glm::vec3(planes[i]));
}

// `scale` is the length of the longest model axis, so the sphere still encloses a mesh stretched
// unevenly: axes of 1, 2 and 1 turn a radius of 0.5 into 1. Both outputs are filled even when the
// result is false.
bool Renderer::Visible(const MeshRecord& mesh, const glm::mat4& model, glm::vec3* centre,
                       float* scale) const {
  *centre = glm::vec3(model * glm::vec4(mesh.centre, 1.0f));
  *scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                               glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                               glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
  const float radius = mesh.radius * *scale;
  // Rejects a sphere only when it lies wholly behind one plane. With radius 1, a centre 0.8 behind
  // is kept and one 1.2 behind is culled. Some spheres near a frustum corner pass although they
  // are out of view, which costs a draw but never loses an object.
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), *centre) + p.w < -radius) return false;
  return true;
}

// The variant of `mesh` whose detail, seen from its nearest point, covers enough pixels.
const Renderer::MeshRecord& Renderer::DetailFor(const MeshRecord& mesh, glm::vec3 centre,
                                                float scale) const {
  if (!levelOfDetail_) return mesh;
  if (std::none_of(std::begin(mesh.lods), std::end(mesh.lods), [](MeshId l) { return bool(l); }))
    return mesh;
  const float nearest = glm::dot(centre - camera_.position, camera_.forward) - mesh.radius * scale;
  // The eye is level with the sphere or past its front, so the division below would make no sense;
  // such a close object gets full detail.
  if (nearest <= 0.0f) return mesh;
  // Projected size is radius times the projection's vertical scale times half the viewport height,
  // over distance. A detail radius of 0.5, a scale of 2 and 1000 pixels of height give 500 /
  // distance: 20 pixels at 25 m (level 1), 10 at 50 m (level 2).
  const float detail = (mesh.detailRadius > 0.0f ? mesh.detailRadius : mesh.radius) * scale;
  const float pixels =
      detail * camera_.projection[1][1] * float(camera_.viewport.y) * 0.5f / nearest;
  for (int level = PickLod(pixels); level >= 1; --level)
    if (const MeshRecord* lod = meshes_.Get(mesh.lods[level - 1])) return *lod;
  return mesh;
}

void Renderer::Draw(MeshId meshId, MaterialId materialId, const glm::mat4& model, glm::vec4 tint) {
  if (!inFrame_) return;
  const MeshRecord* mesh = meshes_.Get(meshId);
  if (!mesh || mesh->indexCount == 0) return;
  glm::vec3 centre;
  float scale;
  if (!Visible(*mesh, model, &centre, &scale)) {
    ++culled_;
    return;
  }
  // Culling used the full mesh's bounds; from here on the chosen level supplies the handle and
  // index count. Different levels therefore land in different batches.
  mesh = &DetailFor(*mesh, centre, scale);
  const Material& mat = materials_.Resolve(materialId);
  // A material whose texture is gone or was never set is drawn untextured, with handle 0.
  const TextureRecord* tex = textures_.Get(mat.texture);
  uint8_t flags = 0;
  if (mat.lit) flags |= kBatchLit;
  if (mat.transparent) flags |= kBatchTransparent;
  if (mat.doubleSided) flags |= kBatchDoubleSided;
  if (tex) flags |= kBatchTextured;
  DrawItem item;
  item.key = BatchKey(flags, tex ? tex->backend : 0, mesh->backend);
  item.depth = glm::dot(centre - camera_.position, camera_.forward);
  item.indexCount = mesh->indexCount;
  item.instance = {model, mat.color * tint, glm::vec4(mat.emissive, 0.0f)};
  (mat.transparent ? transparentItems_ : opaqueItems_).push_back(item);
}

// `a` and `b` are half extents, so the quad spans 2a by 2b around `c`. Its two triangles share the
// diagonal from v00 to v11.
void Renderer::AppendQuad(std::vector<SpriteVertex>& out, glm::vec3 c, glm::vec3 a, glm::vec3 b,
                          glm::vec4 color) {
  const SpriteVertex v00{c - a - b, {0, 0}, color}, v10{c + a - b, {1, 0}, color};
  const SpriteVertex v11{c + a + b, {1, 1}, color}, v01{c - a + b, {0, 1}, color};
  out.insert(out.end(), {v00, v10, v11, v00, v11, v01});
}

void Renderer::DrawBlobShadow(glm::vec3 ground, float radius, float strength) {
  if (!inFrame_ || radius <= 0.0f) return;
  const float alpha = std::clamp(strength, 0.0f, 1.0f) * settings_.shadowStrength;
  if (alpha <= 0.0f) return;
  AppendQuad(shadows_, ground + glm::vec3(0, kShadowLift, 0), {radius, 0, 0}, {0, 0, radius},
             glm::vec4(0.0f, 0.0f, 0.0f, alpha));
  ++shadowCount_;
}

void Renderer::DrawLine(std::span<const glm::vec3> points, glm::vec4 startColor, glm::vec4 endColor,
                        float width) {
  if (!inFrame_ || points.size() < 2 || width <= 0.0f) return;
  // The whole length is needed before the first vertex, because colours blend by distance along
  // the line and not by point number. With points at 0, 1 and 4 m the middle one is a quarter of
  // the way to `endColor`.
  float total = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) total += glm::length(points[i] - points[i - 1]);
  if (total <= 1e-6f) return;
  // Ribbon edges at each point, facing the camera. The middle of the soft-disc texture is
  // fully opaque, so lines share the particles' texture and draw call.
  const glm::vec2 solid(0.5f, 0.5f);
  float run = 0.0f;
  glm::vec3 prevL{0.0f}, prevR{0.0f};
  glm::vec4 prevC{0.0f};
  for (size_t i = 0; i < points.size(); ++i) {
    if (i > 0) run += glm::length(points[i] - points[i - 1]);
    const glm::vec3 ahead = points[std::min(i + 1, points.size() - 1)];
    const glm::vec3 behind = points[i > 0 ? i - 1 : 0];
    glm::vec3 tangent = ahead - behind;
    const glm::vec3 toEye = camera_.position - points[i];
    // Perpendicular to both the line and the view ray, which turns the ribbon's flat side to the
    // camera. It vanishes where the line points straight at the eye or the neighbouring points
    // coincide; a fixed sideways offset then stands in.
    glm::vec3 side = glm::cross(tangent, toEye);
    const float len = glm::length(side);
    side = len > 1e-8f ? side / len * (width * 0.5f) : glm::vec3(width * 0.5f, 0, 0);
    const glm::vec4 color = startColor + (endColor - startColor) * (run / total);
    const glm::vec3 l = points[i] - side, r = points[i] + side;
    // Each segment starts from the edge the previous one ended on, so bends show no gaps.
    if (i > 0) {
      effects_.insert(effects_.end(), {{prevL, solid, prevC},
                                       {prevR, solid, prevC},
                                       {r, solid, color},
                                       {prevL, solid, prevC},
                                       {r, solid, color},
                                       {l, solid, color}});
    }
    prevL = l;
    prevR = r;
    prevC = color;
  }
  ++lineCount_;
}

void Renderer::BuildParticles() {
  const glm::mat4& v = camera_.view;
  // The rows of the view matrix's rotation are the camera's right and up axes in world space.
  const glm::vec3 right(v[0][0], v[1][0], v[2][0]);
  const glm::vec3 up(v[0][1], v[1][1], v[2][1]);
  for (const Particle& p : particles_.Alive()) {
    const float half = p.Size() * 0.5f;
    if (half <= 0.0f) continue;
    AppendQuad(effects_, p.position, right * half, up * half, p.Color());
  }
}

// Joins only neighbouring items with equal keys, so the order of `items` decides the result: keys
// A, A, B, A make three batches. Both lists append to the shared instances_, which EndFrame clears
// once beforehand, and `first` counts from its start.
void Renderer::BuildBatches(std::vector<DrawItem>& items, std::vector<DrawBatch>& out) {
  out.clear();
  for (const DrawItem& item : items) {
    if (out.empty() ||
        BatchKey(out.back().flags, out.back().texture, out.back().mesh) != item.key) {
      DrawBatch batch;
      batch.mesh = KeyMesh(item.key);
      batch.texture = KeyTexture(item.key);
      batch.flags = KeyFlags(item.key);
      batch.first = uint32_t(instances_.size());
      batch.indexCount = item.indexCount;
      // The first item's depth; in the opaque list, sorted nearest first within a key, that is the
      // nearest instance.
      batch.depth = item.depth;
      out.push_back(batch);
    }
    ++out.back().count;
    instances_.push_back(item.instance);
  }
}

void Renderer::EndFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  // Opaque: grouped by draw state and mesh, nearest first within each batch.
  std::sort(opaqueItems_.begin(), opaqueItems_.end(), [](const DrawItem& a, const DrawItem& b) {
    return a.key != b.key ? a.key < b.key : a.depth < b.depth;
  });
  // Blending needs far to near across all states, even at the price of more batches. The stable
  // sort keeps equal depths in the order they were drawn, so they do not swap from frame to frame.
  std::stable_sort(transparentItems_.begin(), transparentItems_.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
  instances_.clear();
  BuildBatches(opaqueItems_, opaqueBatches_);
  // Then the batches of one state front to back, so the depth test spares hidden pixels'
  // shading; the state changes stay one per distinct state.
  std::sort(
      opaqueBatches_.begin(), opaqueBatches_.end(), [](const DrawBatch& a, const DrawBatch& b) {
        // Mesh 0 leaves the mesh out of the comparison, so different meshes of one state are
        // ordered by depth alone. Moving batches is harmless, as each carries its own range of
        // instances.
        const uint64_t sa = BatchKey(a.flags, a.texture, 0), sb = BatchKey(b.flags, b.texture, 0);
        return sa != sb ? sa < sb : a.depth < b.depth;
      });
  BuildBatches(transparentItems_, transparentBatches_);
  // Comes after DrawLine has filled effects_, so particles follow the lines in the same vertex
  // list.
  BuildParticles();

  FramePacket frame;
  frame.camera = camera_;
  frame.settings = settings_;
  // The packet only views these vectors; they must not change until Render returns.
  frame.instances = instances_;
  frame.opaque = opaqueBatches_;
  frame.transparent = transparentBatches_;
  frame.shadows = shadows_;
  frame.effects = effects_;
  if (const TextureRecord* disc = textures_.Get(softDisc_)) frame.spriteTexture = disc->backend;
  backend_->Render(frame);
  CountFrame();
}

void Renderer::ClearFrame(glm::ivec2 viewport) {
  backend_->Clear(viewport, settings_.skyHorizon);
  // Zeroes the figures, so those of the last drawn world do not linger.
  stats_ = {};
}

void Renderer::CountFrame() {
  FrameStats s;
  s.drawCalls = 1;  // the sky
  s.triangles = 1;
  for (const auto* batches : {&opaqueBatches_, &transparentBatches_}) {
    for (const DrawBatch& b : *batches) {
      ++s.drawCalls;
      // Triangles of one instance times instances: 36 indices drawn 10 times count as 120.
      s.triangles += int64_t(b.indexCount / 3) * b.count;
      s.objects += int(b.count);
    }
  }
  // All shadows together count as one draw call, and so do all lines and particles; an empty list
  // costs none.
  s.drawCalls += (shadows_.empty() ? 0 : 1) + (effects_.empty() ? 0 : 1);
  s.triangles += int64_t((shadows_.size() + effects_.size()) / 3);
  s.culled = culled_;
  s.opaqueBatches = int(opaqueBatches_.size());
  s.transparentBatches = int(transparentBatches_.size());
  s.lines = lineCount_;
  // Counts living particles, including those BuildParticles skipped for having no size.
  s.particles = int(particles_.Alive().size());
  s.shadows = shadowCount_;
  stats_ = s;
}

}  // namespace sky
