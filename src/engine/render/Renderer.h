#pragma once
// The forward renderer. Everything drawn in a frame is submitted between BeginFrame and
// EndFrame; EndFrame sorts the submissions, merges objects that share a mesh and pipeline state
// into one instanced draw, and hands the frame to the device (GLES 3.0, or none for headless
// runs and tests, which still batch and count identically). Resources are owned here and named
// by generation-checked handles.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/FaceTextures.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderIds.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shapes.h"
#include "engine/render/SlotPool.h"

namespace sky {

enum class RenderDevice { Gles, None };

// Level of detail: a mesh may carry coarser variants, drawn in place of it when its detail
// covers few pixels. Level 0 is the mesh itself.
constexpr int kLodLevels = 4;
// The level for detail of `pixelRadius` pixels (radius on screen of the detail's bounding
// sphere, at its nearest point): full detail from 48 px, level 1 from 20 px, level 2 from 8 px,
// level 3 below (a far fighter's limbs and head).
int PickLod(float pixelRadius);

struct RendererSetup {
  RenderDevice device = RenderDevice::Gles;  // Gles needs a current context (see Window)
  size_t particleCapacity = 4096;
  int faceTextureSize = 128;
  // False: every mesh always draws in full detail (comparing pictures or counts exactly).
  bool levelOfDetail = true;
};

// Figures of the last finished frame.
struct FrameStats {
  int drawCalls = 0;
  int64_t triangles = 0;
  int objects = 0;  // meshes submitted and not culled
  int culled = 0;   // meshes outside the view
  int opaqueBatches = 0;
  int transparentBatches = 0;
  int lines = 0;
  int particles = 0;
  int shadows = 0;
};

class Renderer {
 public:
  // Makes a renderer on the requested device. When the GLES device cannot start, logs why and
  // continues with no device, so the game still runs (without a picture).
  static std::unique_ptr<Renderer> Create(const RendererSetup& setup = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  bool HasDevice() const { return backend_->HasDevice(); }

  // --- Meshes ---
  // Uploads a mesh; a non-empty name makes it findable. Dynamic meshes are meant to be rewritten
  // often (the rope) and keep their buffers when the size does not grow. O(size).
  MeshId CreateMesh(const MeshData& data, std::string_view name = {}, bool dynamic = false);
  // Replaces the mesh's contents; false (and nothing changes) for a stale handle or bad data.
  bool UpdateMesh(MeshId id, const MeshData& data);
  void DestroyMesh(MeshId id);
  MeshId FindMesh(std::string_view name) const;
  // The shared mesh of a procedural shape, built on first use with its coarser variants
  // (CoarserShape) as its levels of detail. O(1) after that.
  MeshId GetShape(const ShapeDesc& desc);
  // Gives `mesh` coarser variants for levels 1.. (null entries: the level before it is kept).
  // `detailRadius` is the size the level is picked by (0: the mesh's bounding radius); a merged
  // mesh gives that of the parts its variants make coarser. The mesh owns the variants from
  // then on: destroying it destroys them.
  void SetLods(MeshId mesh, std::span<const MeshId> coarser, float detailRadius = 0.0f);
  // The mesh drawn for `mesh` at `level` (the nearest coarser variant it has). O(1).
  MeshId LodMesh(MeshId mesh, int level) const;
  // Loads a mesh file (see LoadMeshJson) under `name`; a null handle after logging on failure.
  MeshId LoadMesh(const std::string& path, std::string_view name);
  size_t MeshTriangles(MeshId id) const;

  // --- Textures ---
  TextureId CreateTexture(const Image& image, std::string_view name = {},
                          const TextureSetup& setup = {});
  void UpdateTexture(TextureId id, const Image& image);
  void DestroyTexture(TextureId id);
  TextureId FindTexture(std::string_view name) const;
  // Generated at start-up: "White", "SoftDisc" and one face per kind ("Face/Angry", ...).
  TextureId FaceTexture(FaceKind kind) const;

  // --- Materials, effects, settings ---
  // Built in: "Default", "Unlit", "Line" and one per face ("Face/Angry", ...: lit, cut out).
  MaterialLibrary& Materials() { return materials_; }
  // Loads a material file (see MaterialLibrary::LoadJson) with textures resolved by name.
  int LoadMaterials(const std::string& path);
  ParticleSystem& Particles() { return particles_; }
  // Read at EndFrame: changes show on the next frame drawn.
  RenderSettings& Settings() { return settings_; }

  // --- Frame ---
  void BeginFrame(const CameraView& camera);
  // One mesh instance; `tint` multiplies the material colour. Culled against the view. O(1).
  void Draw(MeshId mesh, MaterialId material, const glm::mat4& model,
            glm::vec4 tint = glm::vec4(1.0f));
  // A soft dark disc lying on the ground (horizontal) at `groundPoint`; `strength` 0..1 scales
  // the settings' shadow darkness (objects high above the ground cast fainter shadows).
  void DrawBlobShadow(glm::vec3 groundPoint, float radius, float strength = 1.0f);
  // A camera-facing ribbon through two or more points, its colour running from start to end.
  void DrawLine(std::span<const glm::vec3> points, glm::vec4 startColor, glm::vec4 endColor,
                float width);
  // Sorts, batches and draws everything submitted since BeginFrame, and the live particles.
  void EndFrame();
  // In place of a frame when no camera looks at the world: the screen in the horizon colour,
  // no sky and nothing else (no shader runs, so a loading screen's first frame costs no compile).
  void ClearFrame(glm::ivec2 viewport);
  const FrameStats& Stats() const { return stats_; }
  const CameraView& Camera() const { return camera_; }

 private:
  struct MeshRecord {
    uint32_t backend = 0;
    uint32_t indexCount = 0;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    float detailRadius = 0.0f;    // picks the level; 0: `radius`
    MeshId lods[kLodLevels - 1];  // coarser variants, owned
    bool dynamic = false;
    std::string name;
  };
  struct TextureRecord {
    uint32_t backend = 0;
    std::string name;
  };
  struct DrawItem {
    uint64_t key;
    float depth;
    uint32_t indexCount;
    InstanceData instance;
  };

  explicit Renderer(std::unique_ptr<RenderBackend> backend, const RendererSetup& setup);
  void CreateBuiltins(const RendererSetup& setup);
  bool Visible(const MeshRecord& mesh, const glm::mat4& model, glm::vec3* centre,
               float* scale) const;
  const MeshRecord& DetailFor(const MeshRecord& mesh, glm::vec3 centre, float scale) const;
  void AppendQuad(std::vector<SpriteVertex>& out, glm::vec3 centre, glm::vec3 axisA,
                  glm::vec3 axisB, glm::vec4 color);
  void BuildParticles();
  void BuildBatches(std::vector<DrawItem>& items, std::vector<DrawBatch>& out);
  void CountFrame();

  std::unique_ptr<RenderBackend> backend_;
  SlotPool<MeshRecord, MeshTag> meshes_;
  SlotPool<TextureRecord, TextureTag> textures_;
  std::unordered_map<std::string, MeshId> meshNames_;
  std::unordered_map<std::string, TextureId> textureNames_;
  std::unordered_map<std::string, MeshId> shapes_;
  MaterialLibrary materials_;
  ParticleSystem particles_;
  RenderSettings settings_;
  TextureId softDisc_;
  TextureId faces_[kAllFaces.size()];
  bool levelOfDetail_ = true;

  // Frame state, reused from frame to frame so a steady scene allocates nothing.
  bool inFrame_ = false;
  CameraView camera_;
  glm::vec4 planes_[6];
  std::vector<DrawItem> opaqueItems_, transparentItems_;
  std::vector<InstanceData> instances_;
  std::vector<DrawBatch> opaqueBatches_, transparentBatches_;
  std::vector<SpriteVertex> shadows_, effects_;
  int lineCount_ = 0, shadowCount_ = 0, culled_ = 0;
  FrameStats stats_;
};

}  // namespace sky
