#include "engine/render/GlShaders.h"

namespace sky::gl_shaders {

// Instance attributes: model matrix in 4..7, colour in 8, emission in 9.
const char* const kMeshVertex = R"(#version 300 es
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vEmissive;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  // The cofactor matrix is the inverse transpose times the determinant: the same direction
  // once normalised (the sign kept for mirrored objects), without a 3x3 inverse per vertex.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactor * aNormal * sign(dot(m[0], cofactor[0]));
  vColor = aColor * iColor;
  vUv = aUv;
  vEmissive = iEmissive.rgb;
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform bool uTextured;
uniform bool uLit;
uniform bool uAlphaClip;
uniform vec3 uCameraPosition;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform float uLightWrap;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, enabled
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vEmissive;
out vec4 oColor;
void main() {
  vec4 base = vColor;
  if (uTextured) base *= texture(uTexture, vUv);
  if (uAlphaClip && base.a < 0.5) discard;
  vec3 color = base.rgb;
  if (uLit) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = clamp((dot(n, -uLightDirection) + uLightWrap) / (1.0 + uLightWrap), 0.0, 1.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    color *= ambient + uLightColor * diffuse;
  }
  color += vEmissive;
  if (uFog.z > 0.5) {
    float f = clamp((length(vWorld - uCameraPosition) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  oColor = vec4(color, base.a);
}
)";

// One triangle covering the screen, no vertex buffer.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn last, only where nothing is
}
)";

const char* const kSkyFragment = R"(#version 300 es
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uCurve;
in vec2 vNdc;
out vec4 oColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  float t = pow(clamp(dir.y, 0.0, 1.0), uCurve);
  oColor = vec4(mix(uHorizon, uTop, t), 1.0);
}
)";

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
