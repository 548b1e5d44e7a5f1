#pragma once
// GLSL ES 3.00 sources of the forward renderer. Internal to engine/render.

namespace sky::gl_shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kSpriteVertex;
extern const char* const kSpriteFragment;

}  // namespace sky::gl_shaders
