// GLES 3.0 device: one instanced draw per batch, one streamed instance buffer and one streamed
// sprite buffer per frame, a mesh program per variant (see GlShaders.h), a sky and a sprite
// program. The batches come sorted by draw state, so each variant is switched to once a frame.

#include <GLES3/gl3.h>

#include <cstddef>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlShaders.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/RenderBackend.h"

namespace sky {

namespace {

// Draws frame packets with GLES and owns the meshes, textures, programs and streamed buffers this
// takes. Callers hold plain ids that are looked up in two maps; an unknown id is ignored, or drawn
// without its texture. Render uploads the instances, then draws opaque batches, sky, ground
// shadows, transparent batches and effects, an order that blending and the depth buffer rely on.
// The steps share GL state, and current_ and frame_ record what is already set so that it is not
// sent again. Init must succeed first, and the GL context must be current for all of it,
// destruction included.
struct GlMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  size_t vertexCapacity = 0, indexCapacity = 0;
  bool dynamic = false;
};

// The setup is kept because UpdateTexture applies wrapping and filtering anew with each upload.
struct GlTexture {
  GLuint id = 0;
  TextureSetup setup;
  int width = 0, height = 0;
};

// One variant of the mesh program and its uniform locations, looked up once (-1: not in it).
struct MeshProgram {
  GLuint id = 0;
  bool failed = false;  // did not build; its batches are skipped (the error was logged)
  uint32_t frame = 0;   // the frame its per-frame uniforms were last set for
  GLint viewProjection, texture, cameraPosition, toLight, wrap, lightColor, ambient, ambientSlope,
      fogColor, fog;
};

// Init fills this by position, so the order of the fields must match the list of names there; the
// same goes for SpriteUniforms.
struct SkyUniforms {
  GLint inverseViewProjection, cameraPosition, top, horizon, curve;
};

struct SpriteUniforms {
  GLint viewProjection, texture, cameraPosition, fogColor, fog, fogMode;
};

class GlBackend final : public RenderBackend {
 public:
  // Each program is built only if the one before it succeeded, so testing the last one covers all
  // three and `error` comes from the step that failed. The buffers are made afterwards, and
  // CreateMesh relies on the instance buffer existing.
  bool Init(std::string* error) {
    // The plain lit variant proves the device takes the mesh shaders; the rest build on first use.
    const bool meshes = BuildMeshProgram(gl_shaders::kMeshLit, error);
    skyProgram_ =
        meshes ? BuildGlProgram(gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, error) : 0;
    spriteProgram_ =
        skyProgram_ ? BuildGlProgram(gl_shaders::kSpriteVertex, gl_shaders::kSpriteFragment, error)
                    : 0;
    if (!spriteProgram_) return false;
    auto k = [&](const char* name) { return glGetUniformLocation(skyProgram_, name); };
    sky_ = {k("uInverseViewProjection"), k("uCameraPosition"), k("uTop"), k("uHorizon"),
            k("uCurve")};
    auto s = [&](const char* name) { return glGetUniformLocation(spriteProgram_, name); };
    su_ = {s("uViewProjection"), s("uTexture"), s("uCameraPosition"),
           s("uFogColor"),       s("uFog"),     s("uFogMode")};
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &spriteBuffer_);
    glGenVertexArrays(1, &skyVao_);
    glGenVertexArrays(1, &spriteVao_);
    // The vertex array records the sprite buffer along with the layout, so drawing sprites later
    // only needs this one bind. Growing the buffer keeps its name, and with it this record.
    glBindVertexArray(spriteVao_);
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    const GLsizei stride = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)offsetof(SpriteVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(SpriteVertex, color));
    glBindVertexArray(0);
    return true;
  }

  // Also runs after a failed Init. Handles still at 0 are ignored by the GL delete calls, which
  // covers variants that were never built.
  ~GlBackend() override {
    for (auto& [id, mesh] : meshes_) FreeMesh(mesh);
    for (auto& [id, tex] : textures_) glDeleteTextures(1, &tex.id);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &spriteBuffer_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteVertexArrays(1, &spriteVao_);
    for (const MeshProgram& p : meshPrograms_) glDeleteProgram(p.id);
    glDeleteProgram(skyProgram_);
    glDeleteProgram(spriteProgram_);
  }

  bool HasDevice() const override { return true; }

  uint32_t CreateMesh(const MeshData& data, bool dynamic) override {
    GlMesh mesh;
    mesh.dynamic = dynamic;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    // The index buffer binding is stored in the vertex array itself, so it has to be made while
    // that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, color));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, uv));
    // Attributes 4 to 9 come from the shared instance buffer: four matrix columns, the colour and
    // the emissive colour. A divisor of 1 advances them once per instance instead of once per
    // vertex.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint loc = 4; loc <= 9; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
    PointInstances(0);
    glBindVertexArray(0);
    Upload(mesh, data);
    // Meshes and textures draw their ids from one counter that is raised before use, so the first
    // id is 1 and 0 is not given to the first object. The mesh is stored after Upload because the
    // map keeps a copy, which must include the capacities set there.
    const uint32_t id = ++lastId_;
    meshes_.emplace(id, mesh);
    return id;
  }

  void UpdateMesh(uint32_t id, const MeshData& data) override {
    auto it = meshes_.find(id);
    if (it != meshes_.end()) Upload(it->second, data);
  }

  void DestroyMesh(uint32_t id) override {
    auto it = meshes_.find(id);
    if (it == meshes_.end()) return;
    FreeMesh(it->second);
    meshes_.erase(it);
  }

  uint32_t CreateTexture(const Image& image, const TextureSetup& setup) override {
    GlTexture tex;
    tex.setup = setup;
    glGenTextures(1, &tex.id);
    const uint32_t id = ++lastId_;
    // Stored before the upload, because UpdateTexture finds the texture by its id. An empty image
    // leaves it without pixels, but the id stays valid for a later update.
    textures_.emplace(id, tex);
    UpdateTexture(id, image);
    return id;
  }

  void UpdateTexture(uint32_t id, const Image& image) override {
    auto it = textures_.find(id);
    if (it == textures_.end() || image.Empty()) return;
    GlTexture& tex = it->second;
    glBindTexture(GL_TEXTURE_2D, tex.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    const GLint wrap = tex.setup.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint mag = tex.setup.smooth ? GL_LINEAR : GL_NEAREST;
    // Without mipmaps the minifying filter has to be a plain one: GL's default expects mip levels,
    // and a texture lacking them counts as incomplete and does not sample its pixels.
    GLint min = mag;
    if (tex.setup.mipmaps) {
      UploadMipChain(image);
      min = tex.setup.smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    tex.width = image.width;
    tex.height = image.height;
  }

  // Levels 1.. of the bound texture, averaged on the CPU (see Mipmaps.h).
  static void UploadMipChain(const Image& base) {
    // Each level is made from the one before it, not from the base, so the work shrinks with every
    // step.
    Image level = HalveImage(base);
    for (int i = 1; i <= MipLevelsBelow(base.width, base.height); ++i) {
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, level.pixels.data());
      level = HalveImage(level);
    }
  }

  void DestroyTexture(uint32_t id) override {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    glDeleteTextures(1, &it->second.id);
    textures_.erase(it);
  }

  void Clear(glm::ivec2 viewport, glm::vec3 color) override {
    glViewport(0, 0, viewport.x, viewport.y);
    // Clearing depth obeys the depth mask, so with writes left off the old depth would stay.
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void Render(const FramePacket& f) override {
    glViewport(0, 0, f.camera.viewport.x, f.camera.viewport.y);
    glDepthMask(GL_TRUE);
    glClearColor(f.settings.skyHorizon.r, f.settings.skyHorizon.g, f.settings.skyHorizon.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    UploadInstances(f.instances);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal rather than less: the sky lies on the far plane, at the same depth as the
    // cleared buffer, and would fail a strict test everywhere.
    glDepthFunc(GL_LEQUAL);
    // The view is left-handed, so outward counter-clockwise triangles reach the screen clockwise.
    glFrontFace(GL_CW);
    glActiveTexture(GL_TEXTURE0);
    // Raised before any drawing, so it differs from the 0 in a fresh MeshProgram and from the
    // number stored last frame; each variant then sends its uniforms again at first use.
    ++frame_;
    frameSettings_ = &f;
    // Another program may be active since the last frame, so the first batch must bind its own.
    current_ = -1;
    glDisable(GL_BLEND);
    for (const DrawBatch& b : f.opaque) DrawMeshBatch(b);
    // After the opaque meshes, so the sky shades only the pixels they left uncovered.
    DrawSky(f);
    // Shadows blend over the ground's colour, so they follow the opaque meshes. The call leaves
    // blending off and depth writes on, which is why both are set again for the transparent
    // batches.
    DrawSprites(f, f.shadows, 0, 2);
    // The sky and the sprites switched programs behind the record's back; without this reset a
    // batch with the last opaque variant would draw with the wrong one.
    current_ = -1;
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque pixel stays opaque: a source alpha of 0.25 over
    // 1 gives 0.25 + 0.75 = 1. With the colour factors it would drop to 0.8125.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces still test against depth but do not write it, so one does not cut out
    // another drawn behind it later.
    glDepthMask(GL_FALSE);
    for (const DrawBatch& b : f.transparent) DrawMeshBatch(b);
    DrawSprites(f, f.effects, f.shadows.size(), 1);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }

 private:
  void FreeMesh(GlMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
  }

  // Reuses the buffers when the new data fits, so a per-frame rope rebuild never reallocates.
  void Upload(GlMesh& mesh, const MeshData& data) {
    // Capacities count elements, not bytes, and matter only for dynamic meshes; static ones get
    // new storage on each upload. A dynamic mesh with room for 100 vertices takes 80 in place and
    // reallocates for 120. After a smaller upload the old tail stays in the buffer, so the batch's
    // indexCount must limit what is drawn.
    const GLenum usage = mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    // Unbinding the vertex array first keeps the index buffer bind below from replacing the one
    // stored in whichever array was bound.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    const size_t vbytes = data.vertices.size() * sizeof(Vertex);
    if (data.vertices.size() > mesh.vertexCapacity || !mesh.dynamic) {
      glBufferData(GL_ARRAY_BUFFER, vbytes, data.vertices.data(), usage);
      mesh.vertexCapacity = data.vertices.size();
    } else if (vbytes) {  // see UploadSprites on empty uploads
      glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, data.vertices.data());
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    const size_t ibytes = data.indices.size() * sizeof(uint32_t);
    if (data.indices.size() > mesh.indexCapacity || !mesh.dynamic) {
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, data.indices.data(), usage);
      mesh.indexCapacity = data.indices.size();
    } else if (ibytes) {
      glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, data.indices.data());
    }
  }

  // Points the bound VAO's instance attributes at instance `first` of the instance buffer.
  void PointInstances(uint32_t first) {
    // The caller must have bound the mesh's vertex array and the instance buffer, because each
    // pointer call records the buffer bound at that moment.
    const GLsizei stride = sizeof(InstanceData);
    const size_t base = size_t(first) * stride;
    // A matrix attribute takes four slots, one per column of 16 bytes: column 2 goes to location
    // 6, 32 bytes into the model matrix.
    for (int col = 0; col < 4; ++col)
      glVertexAttribPointer(
          4 + col, 4, GL_FLOAT, GL_FALSE, stride,
          (void*)(base + offsetof(InstanceData, model) + col * sizeof(glm::vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(InstanceData, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(InstanceData, emissive)));
  }

  void UploadInstances(std::span<const InstanceData> instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const size_t bytes = instances.size_bytes();
    if (bytes > instanceCapacity_) {
      // Growing at least doubles the storage, so a slowly rising count seldom reallocates: from
      // 1000 bytes a need of 1100 gives 2000, and a need of 5000 gives 5000. The old contents are
      // dropped, which is fine as the whole frame is written next.
      instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
  }

  void DrawSky(const FramePacket& f) {
    // The meshes leave culling on with clockwise fronts; the sky triangle is neither. It lies on
    // the far plane and passes the depth test only where no mesh was drawn.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glUseProgram(skyProgram_);
    // The inverse leads from clip space back to the world, from which the view direction of a
    // pixel can be had.
    const glm::mat4 inverse = glm::inverse(f.camera.viewProjection);
    glUniformMatrix4fv(sky_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3fv(sky_.cameraPosition, 1, glm::value_ptr(f.camera.position));
    glUniform3fv(sky_.top, 1, glm::value_ptr(f.settings.skyTop));
    glUniform3fv(sky_.horizon, 1, glm::value_ptr(f.settings.skyHorizon));
    glUniform1f(sky_.curve, std::max(f.settings.skyCurve, 0.05f));
    // This vertex array has no attributes enabled; it is bound because the three corners come from
    // the shader alone, and a mesh's array must not be used in its place.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
  }

  // Builds a variant of the mesh program; false (and the variant marked failed) when it does
  // not compile, with the reason in `error`.
  bool BuildMeshProgram(int variant, std::string* error) {
    MeshProgram& p = meshPrograms_[variant];
    p.id = BuildGlProgram(gl_shaders::MeshVertex(variant).c_str(),
                          gl_shaders::MeshFragment(variant).c_str(), error);
    // The failed mark stops UseMeshProgram from compiling, and logging, the same broken variant
    // again for each batch.
    p.failed = p.id == 0;
    if (p.failed) return false;
    auto u = [&](const char* name) { return glGetUniformLocation(p.id, name); };
    p.viewProjection = u("uViewProjection");
    p.texture = u("uTexture");
    p.cameraPosition = u("uCameraPosition");
    p.toLight = u("uToLight");
    p.wrap = u("uWrap");
    p.lightColor = u("uLightColor");
    p.ambient = u("uAmbient");
    p.ambientSlope = u("uAmbientSlope");
    p.fogColor = u("uFogColor");
    p.fog = u("uFog");
    return true;
  }

  // Builds the index into meshPrograms_ from feature bits. `textured` tells whether the texture
  // was found, not whether the batch asked for one. A lit, textured, opaque batch gets lit,
  // textured and alpha clip; a transparent one goes without the clip since it blends instead.
  // Two-sided shading is added only to lit variants, having no use without light.
  static int VariantFor(uint8_t flags, bool textured) {
    int variant = 0;
    const bool lit = flags & kBatchLit;
    if (lit) variant |= gl_shaders::kMeshLit;
    if (lit && (flags & kBatchDoubleSided)) variant |= gl_shaders::kMeshTwoSided;
    if (textured) variant |= gl_shaders::kMeshTextured;
    if (textured && !(flags & kBatchTransparent)) variant |= gl_shaders::kMeshAlphaClip;
    return variant;
  }

  // Switches to the variant, setting its camera, light and fog once a frame. False when the
  // variant cannot be built.
  bool UseMeshProgram(int variant) {
    MeshProgram& p = meshPrograms_[variant];
    if (!p.id && !p.failed) {
      std::string error;
      if (!BuildMeshProgram(variant, &error))
        Log::Error(Str("renderer: mesh shader variant ", variant, " failed (", error, ")"));
    }
    // Leaves the program and current_ as they were, so the next batch can still rely on them.
    if (p.failed) return false;
    if (current_ != variant) glUseProgram(p.id);
    current_ = variant;
    // Uniform values stay with their program, so returning to a variant within the same frame
    // needs only the switch above.
    if (p.frame == frame_) return true;
    p.frame = frame_;
    const FramePacket& f = *frameSettings_;
    const RenderSettings& s = f.settings;
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(f.camera.viewProjection));
    glUniform1i(p.texture, 0);
    glUniform3fv(p.cameraPosition, 1, glm::value_ptr(f.camera.position));
    // A direction of almost no length cannot be normalized without dividing by about zero, so
    // light from straight above stands in.
    const glm::vec3 dir = glm::length(s.lightDirection) > 1e-6f ? glm::normalize(s.lightDirection)
                                                                : glm::vec3(0, -1, 0);
    // Scales direction and offset so that they sum to 1 for a surface facing the light: a
    // lightWrap of 0.5 gives 0.667 and 0.333.
    const float wrap = 1.0f / (1.0f + s.lightWrap);
    glUniform3fv(p.toLight, 1, glm::value_ptr(-dir * wrap));
    glUniform1f(p.wrap, s.lightWrap * wrap);
    const glm::vec3 light = s.lightColor * s.lightIntensity;
    glUniform3fv(p.lightColor, 1, glm::value_ptr(light));
    // Sends the mean and half the difference, so mean plus or minus slope restores both colours:
    // sky 0.8 and ground 0.4 give 0.6 and 0.2.
    const glm::vec3 ambient = (s.ambientSky + s.ambientGround) * 0.5f;
    glUniform3fv(p.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(p.ambientSlope, 1, glm::value_ptr((s.ambientSky - s.ambientGround) * 0.5f));
    glUniform3fv(p.fogColor, 1, glm::value_ptr(s.fogColor));
    // Fog becomes one multiply and one subtract: start 20 and end 120 give a scale of 0.01 and an
    // offset of 0.2, so distance 20 yields 0 and distance 120 yields 1. The lower bound prevents a
    // division by zero when both ends meet, and with fog off both values are 0.
    const float scale = s.fog ? 1.0f / std::max(s.fogEnd - s.fogStart, 1e-3f) : 0.0f;
    glUniform2f(p.fog, scale, s.fogStart * scale);
    return true;
  }

  void DrawMeshBatch(const DrawBatch& b) {
    auto it = meshes_.find(b.mesh);
    if (it == meshes_.end() || b.count == 0) return;
    const GlTexture* tex = nullptr;
    if (b.flags & kBatchTextured) {
      auto t = textures_.find(b.texture);
      if (t != textures_.end()) tex = &t->second;
    }
    if (!UseMeshProgram(VariantFor(b.flags, tex != nullptr))) return;
    if (b.flags & kBatchDoubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    }
    if (tex) glBindTexture(GL_TEXTURE_2D, tex->id);
    glBindVertexArray(it->second.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // GLES 3.0 cannot start an instanced draw at a given instance, so the attributes are moved to
    // the batch's first one before each draw.
    PointInstances(b.first);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_INT, nullptr,
                            GLsizei(b.count));
  }

  // Both sprite lists share one streamed buffer: shadows first, effects after them.
  void DrawSprites(const FramePacket& f, std::span<const SpriteVertex> verts, size_t offset,
                   int fogMode) {
    if (verts.empty()) return;
    // The first non-empty list has offset 0 and uploads both. With shadows present, the effects
    // start behind them and find their data in place; without shadows the effects have offset 0
    // themselves and do the upload.
    if (offset == 0) UploadSprites(f);
    glUseProgram(spriteProgram_);
    glUniformMatrix4fv(su_.viewProjection, 1, GL_FALSE, glm::value_ptr(f.camera.viewProjection));
    glUniform1i(su_.texture, 0);
    glUniform3fv(su_.cameraPosition, 1, glm::value_ptr(f.camera.position));
    glUniform3fv(su_.fogColor, 1, glm::value_ptr(f.settings.fogColor));
    glUniform3f(su_.fog, f.settings.fogStart, f.settings.fogEnd, f.settings.fog ? 1.0f : 0.0f);
    glUniform1i(su_.fogMode, fogMode);
    auto tex = textures_.find(f.spriteTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex == textures_.end() ? 0 : tex->second.id);
    glDisable(GL_CULL_FACE);
    // Sets its own blending and depth state instead of relying on the caller, as it runs after the
    // opaque pass as well as the transparent one.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    const bool ground = fogMode == 2;
    if (ground) {
      // Discs lie on the ground: pull them towards the eye so they never fight with it.
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(-1.0f, -4.0f);
    }
    glBindVertexArray(spriteVao_);
    glDrawArrays(GL_TRIANGLES, GLint(offset), GLsizei(verts.size()));
    if (ground) glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  void UploadSprites(const FramePacket& f) {
    glBindBuffer(GL_ARRAY_BUFFER, spriteBuffer_);
    const size_t total = (f.shadows.size() + f.effects.size()) * sizeof(SpriteVertex);
    if (total > spriteCapacity_) {
      spriteCapacity_ = std::max(total, spriteCapacity_ * 2);
      glBufferData(GL_ARRAY_BUFFER, spriteCapacity_, nullptr, GL_STREAM_DRAW);
    }
    // No empty uploads: WebGL 2 reads a length of 0 as "to the end of the source", which is the
    // whole wasm heap there (a buffer overflow error every frame).
    if (!f.shadows.empty())
      glBufferSubData(GL_ARRAY_BUFFER, 0, f.shadows.size_bytes(), f.shadows.data());
    if (!f.effects.empty())
      glBufferSubData(GL_ARRAY_BUFFER, f.shadows.size_bytes(), f.effects.size_bytes(),
                      f.effects.data());
  }

  MeshProgram meshPrograms_[gl_shaders::kMeshVariants]{};
  int current_ = -1;  // the mesh variant in use, -1 after another program
  uint32_t frame_ = 0;
  const FramePacket* frameSettings_ = nullptr;  // the frame being drawn, inside Render
  GLuint skyProgram_ = 0, spriteProgram_ = 0;
  SkyUniforms sky_{};
  SpriteUniforms su_{};
  GLuint instanceBuffer_ = 0, spriteBuffer_ = 0, skyVao_ = 0, spriteVao_ = 0;
  size_t instanceCapacity_ = 0, spriteCapacity_ = 0;
  std::unordered_map<uint32_t, GlMesh> meshes_;
  std::unordered_map<uint32_t, GlTexture> textures_;
  uint32_t lastId_ = 0;
};

}  // namespace

// On failure the half-built backend is destroyed on return, which frees what Init had made, and
// the caller gets null with the reason in `error`.
std::unique_ptr<RenderBackend> CreateGlBackend(std::string* error) {
  auto backend = std::make_unique<GlBackend>();
  if (!backend->Init(error)) return nullptr;
  return backend;
}

}  // namespace sky
