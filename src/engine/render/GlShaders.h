#pragma once
// GLSL ES 3.00 sources of the forward renderer. Internal to engine/render.

#include <string>

namespace sky::gl_shaders {

// The mesh program comes in variants, one per combination of these, each compiled on first use:
// a pixel runs only the work its batch needs.
enum MeshVariant : int {
  kMeshLit = 1,
  kMeshTextured = 2,
  kMeshAlphaClip = 4,  // textured and opaque: cut-out faces
  kMeshTwoSided = 8,   // lit and not culled: back faces are lit as seen from behind
};
constexpr int kMeshVariants = 16;
std::string MeshVertex(int variant);
std::string MeshFragment(int variant);
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace sky::gl_shaders
