#pragma once
// Short fading ribbons behind thrown bodies. A trail follows one body part for `followSeconds`,
// keeping the last `points` places it passed (the tail fading along the ribbon), then fades out
// over `fadeSeconds` and goes back to the pool. The pool is built on creation and never grows;
// all trails draw as world lines, batched into the one effects draw with the particles. Sits on
// the game manager object; throwers reach it through `Of`.

#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class LineRenderer;
}

namespace game {

class ThrowTrails : public sky::Component {
 public:
  int capacity = 4;  // trails at once; a throw beyond that takes over the oldest
  int points = 24;   // places kept along the ribbon (one per frame: the whole follow at 60 fps)
  float followSeconds = 0.4f;
  float fadeSeconds = 0.15f;
  float width = 0.4f;  // metres at the head
  // Warm against the pale sky and the green islands alike.
  glm::vec4 headColor{1.0f, 0.93f, 0.55f, 0.95f};
  glm::vec4 tailColor{1.0f, 0.75f, 0.3f, 0.0f};

  static void Describe(sky::FieldSet<ThrowTrails>& f);

  // The trails of the current game (on the game manager object); null when there are none.
  static ThrowTrails* Of();

  // Starts a trail behind `body`. Nothing happens for a null body.
  void Follow(sky::Transform* body);
  // Trails drawn now.
  int Active() const;
  // The pool's lines, in slot order (hidden ones included).
  const std::vector<sky::Ref<sky::LineRenderer>>& Lines() const { return lines_; }

  // Builds the pool of hidden trail lines.
  void Awake() override;

  sky::Sequence TrailSequence(int slot, sky::Ref<sky::Transform> body);

 private:
  // The slot a new trail takes: a free one, else the one started longest ago.
  int PickSlot() const;
  // Appends `at` as the newest place of the slot's ribbon, dropping the oldest beyond `points`.
  void Push(sky::LineRenderer& line, glm::vec3 at) const;

  struct Slot {
    sky::SequenceHandle run;
    uint64_t startedFrame = 0;
    bool busy = false;
  };
  std::vector<sky::Ref<sky::LineRenderer>> lines_;
  std::vector<Slot> slots_;
};

}  // namespace game
