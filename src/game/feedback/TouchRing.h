#pragma once
// A ring at the finger on every touch: it opens out and fades over a moment. Drawn as a world
// line a little in front of the main camera, so it goes into the batched effects draw with the
// particles and the aim lines (no draw of its own). Sits on the game manager object; builds its
// line object on creation. One ring at a time: a new touch restarts it where that touch went down.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class LineRenderer;
}

namespace game {

class TouchRing : public sky::Component {
 public:
  // Sizes are pixels of the 1920-tall reference screen; the ring scales with the screen.
  float startRadius = 28.0f;
  float endRadius = 80.0f;
  float width = 9.0f;
  float seconds = 0.3f;  // real time, so a ring finishes while the game is frozen too
  glm::vec4 color{1.0f, 1.0f, 1.0f, 0.85f};

  static void Describe(sky::FieldSet<TouchRing>& f);

  // The ring's line (hidden between rings); null before creation.
  sky::LineRenderer* Line() const;

  // Builds the hidden ring line with all its points.
  void Awake() override;
  // A touch that went down this frame starts a ring there.
  void Update() override;
  // Opens and fades one ring at `screenPoint`, then hides it.
  sky::Sequence RingSequence(glm::vec2 screenPoint);

 private:
  // Places the ring's points around `screenPoint` at `radius` reference pixels, with `alpha`.
  // False when there is no camera to draw through.
  bool Place(glm::vec2 screenPoint, float radius, float alpha);

  sky::Ref<sky::LineRenderer> line_;
  sky::SequenceHandle ring_;
};

}  // namespace game
