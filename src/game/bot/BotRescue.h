#pragma once
// The bot's hands for hooks and hostages, from what a player sees: it ropes the hook whose hint
// is up and lets go once the band is green, holds a pole's handle until the hostage stands free,
// and slides a hanging hostage over the stand that is shown until its landing line turns to the
// safe colour, then lets it drop. Acts only through the touches the AutoPlayer hands it.

#include <functional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Hook;
class HostageController;
class PoleController;
class RopeGrab;
class RopeWrapper;

class BotRescue {
 public:
  // The AutoPlayer's finger and eyes.
  struct Hands {
    std::function<void(glm::vec2)> down;
    std::function<void(glm::vec2)> move;
    std::function<void()> up;
    // What a touch at the screen point of `world` would land on; `point` gets that point.
    std::function<sky::GameObject*(const glm::vec3& world, glm::vec2* point)> touchPoint;
    std::function<void(std::string_view)> trace;
    bool tracing = false;  // whether `trace` keeps lines: a line is built only then
  };

  explicit BotRescue(Hands hands);

  // A swing, a lowering or a slide is under way: the finger is this helper's.
  bool Active() const { return task_ != Task::None; }
  // A hook shows its hint: swinging on is the next move, nothing else is to be touched.
  bool HookWaiting() const;
  // Starts on a hook, a pole handle or a hanging hostage near the player that a touch can reach
  // (once it stands still on screen); true once a task is under way.
  bool Begin();
  // One frame of the task under way.
  void Step();
  // Drops whatever was held (a new scene, the end of play).
  void Reset();

 private:
  enum class Task { None, Hook, Pole, Slide };

  // Each: true when it found a target, started on or still waited for.
  bool BeginHook();
  bool BeginPole();
  bool BeginSlide();
  bool InReach(const glm::vec3& world) const;
  void StepHook();
  void StepPole();
  void StepSlide();
  // The finger goes down on `point` for `task`.
  void StartTask(Task task, glm::vec2 point);
  // The finger comes up; the task is over.
  void Finish();
  // True once `point` (the target on screen) has stood still for a few frames: a touch aimed
  // while the camera still pans would land beside the target.
  bool Steady(glm::vec2 point);
  // The shown stand of the rig the held hostage hangs from, in world space; false if none.
  bool StandPosition(glm::vec3* at) const;

  Hands hands_;
  Task task_ = Task::None;
  int frames_ = 0;
  glm::vec2 finger_{0.0f};
  sky::Ref<Hook> hook_;
  sky::Ref<PoleController> pole_;
  sky::Ref<HostageController> hostage_;
  sky::Ref<RopeWrapper> band_;
  bool wrapped_ = false;  // the held hostage's band is complete: the slide may begin
  int safeFrames_ = 0;
  glm::vec2 lastPoint_{0.0f};
  int steadyFrames_ = 0;
  // Scan lists kept across frames, so that looking for work every frame does not allocate.
  mutable std::vector<RopeGrab*> grabs_;  // what can be roped, sorted into the lists below
  mutable std::vector<Hook*> hooks_;
  std::vector<PoleController*> handles_;
  std::vector<HostageController*> bodies_;
};

}  // namespace game
