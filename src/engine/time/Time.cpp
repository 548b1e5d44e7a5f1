/*
 * Forwards each time query to the clock of the current scene, looked up again on each call, so the
 * answers follow a scene change. With no current scene the getters return fixed fallbacks: zero, a
 * 0.02 step and a scale of 1, and SetTimeScale drops its value.
 */
#include "engine/time/Time.h"

#include "engine/scene/Scene.h"

namespace sky::Time {
namespace {
const Clock* CurrentClock() {
  Scene* scene = Scene::Current();
  return scene ? &scene->clock() : nullptr;
}
}  // namespace

float deltaTime() {
  return CurrentClock() ? float(CurrentClock()->deltaTime()) : 0.0f;
}
float time() {
  return CurrentClock() ? float(CurrentClock()->time()) : 0.0f;
}
float unscaledDeltaTime() {
  return CurrentClock() ? float(CurrentClock()->unscaledDeltaTime()) : 0.0f;
}
float unscaledTime() {
  return CurrentClock() ? float(CurrentClock()->unscaledTime()) : 0.0f;
}
float fixedDeltaTime() {
  return CurrentClock() ? float(CurrentClock()->fixedDeltaTime()) : 0.02f;
}
float timeScale() {
  return CurrentClock() ? float(CurrentClock()->timeScale()) : 1.0f;
}
void SetTimeScale(float scale) {
  if (Scene* scene = Scene::Current()) scene->clock().SetTimeScale(scale);
}
uint64_t frameCount() {
  return CurrentClock() ? CurrentClock()->frameCount() : 0;
}

}  // namespace sky::Time
