#pragma once
// Sky, fog and light of the world. The renderer reads a copy every frame, so any change shows
// on the next frame; environments swap whole presets.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace sky {

struct RenderSettings {
  // Vertical sky gradient: `skyTop` straight up, `skyHorizon` at eye level and below.
  glm::vec3 skyTop{0.16f, 0.42f, 0.86f};
  glm::vec3 skyHorizon{0.70f, 0.92f, 0.98f};
  float skyCurve = 0.6f;  // below 1 the top colour reaches further down

  // Linear distance fog towards `fogColor` between `fogStart` and `fogEnd` (metres from the eye).
  bool fog = true;
  glm::vec3 fogColor{0.70f, 0.92f, 0.98f};
  float fogStart = 30.0f;
  float fogEnd = 120.0f;

  // One directional light; `lightDirection` is the way the light travels.
  glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.35f, -1.0f, 0.45f));
  glm::vec3 lightColor{1.0f, 0.97f, 0.90f};
  float lightIntensity = 0.55f;
  // Hemispheric ambient: surfaces facing up take `ambientSky`, facing down `ambientGround`.
  glm::vec3 ambientSky{0.58f, 0.62f, 0.70f};
  glm::vec3 ambientGround{0.42f, 0.38f, 0.34f};
  // How far round the unlit side the light wraps (0 hard, 1 very soft): the soft low-poly look.
  float lightWrap = 0.35f;

  // Darkness of blob shadows right under their object.
  float shadowStrength = 0.38f;

  // Presets in the style of the game's environments.
  static RenderSettings Day() { return {}; }
  static RenderSettings Sunset() {
    RenderSettings s;
    s.skyTop = {0.45f, 0.30f, 0.62f};
    s.skyHorizon = {1.0f, 0.74f, 0.58f};
    s.fogColor = s.skyHorizon;
    s.lightColor = {1.0f, 0.80f, 0.62f};
    s.lightDirection = glm::normalize(glm::vec3(0.6f, -0.5f, 0.6f));
    s.ambientSky = {0.62f, 0.52f, 0.66f};
    s.ambientGround = {0.45f, 0.34f, 0.32f};
    return s;
  }
  static RenderSettings Night() {
    RenderSettings s;
    s.skyTop = {0.02f, 0.03f, 0.10f};
    s.skyHorizon = {0.10f, 0.14f, 0.30f};
    s.fogColor = s.skyHorizon;
    s.lightColor = {0.62f, 0.70f, 1.0f};
    s.lightIntensity = 0.6f;
    s.ambientSky = {0.30f, 0.34f, 0.50f};
    s.ambientGround = {0.16f, 0.16f, 0.22f};
    return s;
  }
};

}  // namespace sky
