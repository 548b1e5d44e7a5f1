#include "game/feedback/ThrowTrails.h"

#include <algorithm>

#include "engine/render/LineRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "game/core/GameContext.h"
#include "game/core/GameManager.h"

namespace game {

void ThrowTrails::Describe(sky::FieldSet<ThrowTrails>& f) {
  f.Field("capacity", &ThrowTrails::capacity)
      .Field("points", &ThrowTrails::points)
      .Field("followSeconds", &ThrowTrails::followSeconds)
      .Field("fadeSeconds", &ThrowTrails::fadeSeconds)
      .Field("width", &ThrowTrails::width)
      .Field("headColor", &ThrowTrails::headColor)
      .Field("tailColor", &ThrowTrails::tailColor);
}

ThrowTrails* ThrowTrails::Of() {
  GameManager& gm = GameContext::Of(*sky::Scene::Current()).game();
  return gm.GetComponent<ThrowTrails>();
}

void ThrowTrails::Awake() {
  sky::Scene* scene = gameObject().scene();
  if (!scene) return;
  capacity = std::max(capacity, 1);
  points = std::max(points, 2);
  lines_.reserve(size_t(capacity));
  slots_.assign(size_t(capacity), Slot{});
  for (int i = 0; i < capacity; ++i) {
    sky::LineRenderer* line =
        scene->CreateGameObject("ThrowTrail", &transform())->AddComponent<sky::LineRenderer>();
    // Room for the whole ribbon up front: following a body then never reaches the heap.
    line->positions.reserve(size_t(points));
    // An idle trail stays switched on with no points (it draws nothing): taking it up in play
    // then never grows the renderer's lists.
    line->SetPositionCount(0);
    lines_.emplace_back(line);
  }
}

void ThrowTrails::Follow(sky::Transform* body) {
  if (!body || slots_.empty()) return;
  const int slot = PickSlot();
  StopSequence(slots_[size_t(slot)].run);
  slots_[size_t(slot)].startedFrame = sky::Time::frameCount();
  slots_[size_t(slot)].busy = true;
  slots_[size_t(slot)].run = StartSequence(TrailSequence(slot, body));
}

int ThrowTrails::Active() const {
  return static_cast<int>(
      std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.busy; }));
}

int ThrowTrails::PickSlot() const {
  int oldest = 0;
  for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
    if (lines_[size_t(i)] && !slots_[size_t(i)].busy) return i;
    if (slots_[size_t(i)].startedFrame < slots_[size_t(oldest)].startedFrame) oldest = i;
  }
  return oldest;
}

void ThrowTrails::Push(sky::LineRenderer& line, glm::vec3 at) const {
  std::vector<glm::vec3>& p = line.positions;
  if (static_cast<int>(p.size()) >= points) p.erase(p.begin());  // within the reserved room
  p.push_back(at);
}

sky::Sequence ThrowTrails::TrailSequence(int slot, sky::Ref<sky::Transform> body) {
  // Checked after every wait: the line lives on a child object that could go first.
  const sky::Ref<sky::LineRenderer> line = lines_[size_t(slot)];
  if (!line) co_return;
  line->SetPositionCount(0);
  line->width = width;
  line->startColor = tailColor;
  line->endColor = headColor;
  for (float t = 0.0f; t < followSeconds && body; t += sky::Time::deltaTime()) {
    Push(*line, body->position());
    co_await sky::Wait(0.0f);
    if (!line) co_return;
  }
  // The ribbon stays where the body left it and thins out: colour and points go together.
  const float fade = std::max(fadeSeconds, 1e-3f);
  for (float t = 0.0f; t < fade; t += sky::Time::deltaTime()) {
    const float k = 1.0f - t / fade;
    line->endColor = {headColor.r, headColor.g, headColor.b, headColor.a * k};
    line->width = width * k;
    if (line->positionCount() > 2) line->positions.erase(line->positions.begin());
    co_await sky::Wait(0.0f);
    if (!line) co_return;
  }
  line->SetPositionCount(0);
  slots_[size_t(slot)].busy = false;
}

}  // namespace game
