#include "engine/render/GlShaders.h"

namespace sky::gl_shaders {

namespace {

// Instance attributes: model matrix in 4..7, colour in 8, emission in 9.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmissive;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
out vec3 vFromEye;
out vec4 vColor;
out vec3 vEmissive;
#ifdef LIT
out vec3 vNormal;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vFromEye = world.xyz - uCameraPosition;
  gl_Position = uViewProjection * world;
  vColor = aColor * iColor;
  vEmissive = iEmissive.rgb;
#ifdef LIT
  // The cofactor matrix is the inverse transpose times the determinant: the same direction
  // once normalised (the sign kept for mirrored objects), without a 3x3 inverse per vertex.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
#endif
#ifdef TEXTURED
  vUv = aUv;
#endif
}
)";

// Light: diffuse = clamp(dot(n, uToLight) + uWrap), the wrap folded in (the light's reverse
// direction and the wrap both divided by 1 + wrap); ambient = uAmbient + uAmbientSlope * n.y,
// the ground-to-sky blend folded likewise. Fog: f = clamp(distance * uFog.x - uFog.y), that is
// 1 / (end - start) and start / (end - start), both 0 with fog off.
const char* const kMeshFragmentBody = R"(
precision highp float;
uniform vec3 uFogColor;
uniform vec2 uFog;
in vec3 vFromEye;
in vec4 vColor;
in vec3 vEmissive;
#ifdef LIT
uniform vec3 uToLight;
uniform float uWrap;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientSlope;
in vec3 vNormal;
#endif
#ifdef TEXTURED
uniform sampler2D uTexture;
in vec2 vUv;
#endif
out vec4 oColor;
void main() {
  vec4 base = vColor;
#ifdef TEXTURED
  base *= texture(uTexture, vUv);
#ifdef ALPHA_CLIP
  if (base.a < 0.5) discard;
#endif
#endif
  vec3 color = base.rgb;
#ifdef LIT
  vec3 n = normalize(vNormal);
#ifdef TWO_SIDED
  if (!gl_FrontFacing) n = -n;
#endif
  float diffuse = clamp(dot(n, uToLight) + uWrap, 0.0, 1.0);
  color *= uAmbient + uAmbientSlope * n.y + uLightColor * diffuse;
#endif
  color += vEmissive;
  float f = clamp(length(vFromEye) * uFog.x - uFog.y, 0.0, 1.0);
  oColor = vec4(mix(color, uFogColor, f), base.a);
}
)";

std::string Defines(int variant) {
  std::string out = "#version 300 es\n";
  if (variant & kMeshLit) out += "#define LIT\n";
  if (variant & kMeshTextured) out += "#define TEXTURED\n";
  if (variant & kMeshAlphaClip) out += "#define ALPHA_CLIP\n";
  if (variant & kMeshTwoSided) out += "#define TWO_SIDED\n";
  return out;
}

}  // namespace

std::string MeshVertex(int variant) {
  return Defines(variant) + kMeshVertexBody;
}

std::string MeshFragment(int variant) {
  return Defines(variant) + kMeshFragmentBody;
}

// One triangle covering the screen, no vertex buffer.
// The far-plane point is found per corner: the triangle's w is 1, so the homogeneous point
// interpolates linearly and each pixel only divides.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn last, only where nothing is
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uCurve;
in vec4 vFar;
out vec4 oColor;
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPosition);
  float t = pow(clamp(dir.y, 0.0, 1.0), uCurve);
  oColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

// There is no model matrix: aPosition must already be in world space, and it goes on unchanged as
// vWorld for the fog distance.
const char* const kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
  vWorld = aPosition;
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// uFogMode 1 blends towards the fog colour (effects); 2 fades out (shadows vanish in the fog).
const char* const kSpriteFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform int uFogMode;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
  vec4 color = vColor * texture(uTexture, vUv);
  if (uFog.z > 0.5) {
    float f = clamp((length(vWorld - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    if (uFogMode == 1) color.rgb = mix(color.rgb, uFogColor, f);
    if (uFogMode == 2) color.a *= 1.0 - f;
  }
  oColor = color;
}
)";

}  // namespace sky::gl_shaders
