/*
 * Runs a state machine over animation clips and writes the resulting pose to an object tree. Ready
 * adopts the controller lazily and resets the parameters and the starting state; Evaluate then
 * advances time, tries transitions, samples one or two poses, writes them and finally sends the
 * clip events it passed. Game calls such as SetTrigger, Play and CrossFade only change the runtime
 * state, and the next Evaluate makes it visible. Binding to the tree is also delayed until an
 * Evaluate or Rebind needs it.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/AnimatorBindings.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/assets/Fields.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace sky {

namespace {

// One state being played: its time runs unwrapped (3.5 passes of a loop is 3.5 * length).
struct Playing {
  int state = -1;
  double time = 0.0;
  double previous = 0.0;    // before this frame's advance
  bool fresh = true;        // not advanced yet: events at its start time are still due
  bool startedNow = false;  // this frame's advance was its first
};

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Int:
      return "an integer";
    case AnimatorParameterType::Bool:
      return "a flag";
    case AnimatorParameterType::Trigger:
      return "a trigger";
  }
  return "?";
}

}  // namespace

// The state that is not saved with the component. The methods here use `controller` unchecked, so
// Ready must have succeeded before they are called.
struct Animator::Runtime {
  const AnimatorController* controller = nullptr;
  // One slot per controller parameter, in the same order; flags and triggers are stored as 0 or 1.
  std::vector<int> values;
  // `next` has meaning only while `blending` is true.
  Playing current, next;
  bool blending = false;
  float blendElapsed = 0.0f;
  float blendDuration = 0.0f;
  bool enabledBefore = false;
  AnimatorBindings bindings;
  AnimatorPose poseA, poseB;
  // The pointers refer to events inside the clips, so nothing is copied when they are collected.
  std::vector<const AnimationEvent*> events, firing;
  std::vector<std::string> warned;

  const AnimationClip* Clip(const Playing& p) const {
    return p.state < 0 ? nullptr : controller->states[p.state].clip.get();
  }
  double Length(const Playing& p) const {
    const AnimationClip* clip = Clip(p);
    return clip ? clip->length : 0.0;
  }
  bool Looping(const Playing& p) const {
    const AnimationClip* clip = Clip(p);
    return clip && controller->states[p.state].loop && clip->length >= AnimationClip::kMinLength;
  }
  // A missing or too short clip cannot be divided by, so it counts as 0 before its first advance
  // and as finished (1) after it. Otherwise 3 s into a 2 s clip gives 1.5.
  double Normalized(const Playing& p) const {
    const double len = Length(p);
    if (len < AnimationClip::kMinLength) return p.fresh ? 0.0 : 1.0;
    return p.time / len;
  }

  // The state is set before Length is asked, because Length looks up that state's clip. A
  // normalized time of 0.5 in a 4 s clip starts at 2 s; negative values start at 0.
  void Enter(Playing& p, int state, float normalizedTime) {
    p = Playing{};
    p.state = state;
    p.time = std::max(0.0f, normalizedTime) * Length(p);
    p.previous = p.time;
  }
  void Reset() {
    values.clear();
    for (const AnimatorParameter& param : controller->parameters) {
      values.push_back(param.defaultValue);
    }
    Enter(current, controller->defaultState, 0.0f);
    blending = false;
  }

  // Moves time on and gathers the events between the old and new time. Passing `fresh` includes
  // those lying exactly at the start, which a later frame must not repeat.
  void Advance(Playing& p, float dt) {
    const float stateSpeed = controller->states[p.state].speed;
    p.previous = p.time;
    p.time += static_cast<double>(dt) * stateSpeed;
    if (const AnimationClip* clip = Clip(p)) {
      clip->CollectEvents(p.previous, p.time, Looping(p), p.fresh, events);
    }
    // Copied before `fresh` is cleared, since ExitTimeReached runs later in the frame and still
    // needs to know.
    p.startedNow = p.fresh;
    p.fresh = false;
  }
  // Events at the start of a state entered part-way through a frame fire on that frame.
  void CollectStart(Playing& p) {
    // An empty time span with the start flag set picks up only the events at the entry time.
    // Clearing `fresh` afterwards keeps the next Advance from firing them again.
    if (const AnimationClip* clip = Clip(p)) {
      clip->CollectEvents(p.time, p.time, Looping(p), true, events);
    }
    p.fresh = false;
  }

  bool ExitTimeReached(const Playing& p, float exitTime) const {
    const double len = Length(p);
    // With no usable length, any exit time counts as reached once the state has been advanced or
    // its start collected.
    if (len < AnimationClip::kMinLength) return !p.fresh;
    const double now = p.time / len;
    if (!Looping(p)) return now >= exitTime;
    // A loop reaches its exit time once per pass: fire when this frame crossed it.
    const double before = p.previous / len - (p.startedNow ? 1e-9 : 0.0);
    // With length 2 and exit time 0.75, going from 1.4 s to 1.6 s gives floor(0.05) = 0 against
    // floor(-0.05) = -1, so it fires; the next chance is at 3.5 s. The tiny step back on a first
    // advance lets an exit time equal to the starting point count as crossed.
    return std::floor(now - exitTime) > std::floor(before - exitTime);
  }
  // All conditions must hold, and a transition with neither conditions nor an exit time passes at
  // once. Exit time is measured on `current`, also for any-state transitions.
  bool Passes(const AnimatorTransition& t) const {
    if (t.hasExitTime && !ExitTimeReached(current, t.exitTime)) return false;
    for (const AnimatorCondition& c : t.conditions) {
      if (!c.Holds(values[c.parameter])) return false;
    }
    return true;
  }
  // Takes the transition: consumes the triggers it tested, then jumps or begins a blend. Triggers
  // it did not test stay set for others.
  void Start(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
      if (c.mode == ConditionMode::Trigger) values[c.parameter] = 0;
    }
    if (t.duration <= 0.0f) {
      Enter(current, t.to, t.offset);
      CollectStart(current);
      return;
    }
    Enter(next, t.to, t.offset);
    CollectStart(next);
    blending = true;
    blendElapsed = 0.0f;
    blendDuration = t.duration;
  }
  // Any-state transitions go before the current state's own, and the first that passes wins, so at
  // most one starts per call.
  void TryTransitions() {
    for (int i : controller->AnyStateTransitions()) {
      const AnimatorTransition& t = controller->transitions[i];
      if (t.to == current.state && !t.canTransitionToSelf) continue;
      if (Passes(t)) return Start(t);
    }
    for (int i : controller->TransitionsFrom(current.state)) {
      const AnimatorTransition& t = controller->transitions[i];
      if (Passes(t)) return Start(t);
    }
  }
};

void Animator::Describe(FieldSet<Animator>& f) {
  f.Field("controller", &Animator::controller)
      .Field("speed", &Animator::speed)
      .Field("unscaledTime", &Animator::unscaledTime)
      .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
}

Animator::Animator() : rt_(std::make_unique<Runtime>()) {}
Animator::~Animator() = default;

// Adopts the controller once and then keeps it: assigning the `controller` field later has no
// effect until Rebind or SetController clears the runtime pointer. Without a controller, or with
// one that has no states, it returns false and the next call tries again.
bool Animator::Ready() {
  Runtime& r = *rt_;
  if (r.controller) return true;
  const AnimatorController* c = controller.get();
  if (!c || c->states.empty()) return false;
  r.controller = c;
  r.Reset();
  return true;
}

// Logs once per key for the life of the animator. Parameter and state names share the key list,
// and the empty key stands for a missing controller.
void Animator::Warn(std::string_view key, const std::string& message) const {
  std::vector<std::string>& warned = rt_->warned;
  if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
  warned.emplace_back(key);
  Log::Warning(message);
}

// Gives the index into `values`, or -1 after a warning, which setters ignore and getters turn into
// 0 or false. The cast is needed because even a read may be the call that adopts the controller.
int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
  if (!const_cast<Animator*>(this)->Ready()) {
    Warn("", Str("animator on '", gameObject().name, "' has no controller; parameter '", name,
                 "' ignored"));
    return -1;
  }
  const AnimatorController& c = *rt_->controller;
  const int index = c.FindParameter(name);
  if (index < 0) {
    Warn(name, Str("animator on '", gameObject().name, "': controller '", c.name,
                   "' has no parameter '", name, "'"));
    return -1;
  }
  if (c.parameters[index].type != type) {
    Warn(name, Str("animator on '", gameObject().name, "': parameter '", name, "' is ",
                   TypeName(c.parameters[index].type), ", not ", TypeName(type)));
    return -1;
  }
  return index;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int i = Parameter(name, AnimatorParameterType::Int);
  if (i >= 0) rt_->values[i] = value;
}

int Animator::GetInteger(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Int);
  return i >= 0 ? rt_->values[i] : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  if (i >= 0) rt_->values[i] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
  const int i = Parameter(name, AnimatorParameterType::Bool);
  return i >= 0 && rt_->values[i] != 0;
}

void Animator::SetTrigger(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) rt_->values[i] = 1;
}

void Animator::ResetTrigger(std::string_view name) {
  const int i = Parameter(name, AnimatorParameterType::Trigger);
  if (i >= 0) rt_->values[i] = 0;
}

// Accepts a parameter of any type and does not warn, so it suits optional parameters.
bool Animator::HasParameter(std::string_view name) const {
  const AnimatorController* c = runtimeController();
  return c && c->FindParameter(name) >= 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (!Ready()) return Warn("", Str("animator on '", gameObject().name, "' has no controller"));
  Runtime& r = *rt_;
  const int index = r.controller->FindState(state);
  if (index < 0) {
    return Warn(state, Str("animator on '", gameObject().name, "': controller '",
                           r.controller->name, "' has no state '", state, "'"));
  }
  // The state is entered fresh, so events at its start fire in the next Evaluate rather than
  // inside this call.
  r.Enter(r.current, index, normalizedTime);
  r.blending = false;
}

void Animator::CrossFade(std::string_view state, float duration) {
  // A zero duration is a plain jump, and a missing controller is left to Play to report.
  if (duration <= 0.0f || !Ready()) return Play(state);
  Runtime& r = *rt_;
  const int index = r.controller->FindState(state);
  if (index < 0) return Play(state);  // warns
  // Only `next` is replaced. Calling this during a blend drops the old destination and fades again
  // from `current`, not from the mixed pose on screen.
  r.Enter(r.next, index, 0.0f);
  r.blending = true;
  r.blendElapsed = 0.0f;
  r.blendDuration = duration;
}

void Animator::BindAndFit(Runtime& r) {
  r.bindings.Bind(gameObject(), *r.controller);
  // Both poses sized with the binding (a null clip only resets): the first crossfade in play
  // then samples into lists that already fit.
  r.bindings.Sample(nullptr, 0.0f, r.poseA);
  r.bindings.Sample(nullptr, 0.0f, r.poseB);
  // A frame collects from the state it leaves, the one it blends to and a start it enters: room
  // for three clips' events, so the first event in play finds the lists already grown.
  size_t most = 0;
  for (const AnimatorState& state : r.controller->states) {
    if (const AnimationClip* clip = state.clip.get()) most = std::max(most, clip->events.size());
  }
  // If the largest clip has 5 events, both lists get room for 15; both need it because Evaluate
  // swaps them.
  r.events.reserve(3 * most);
  r.firing.reserve(3 * most);
}

void Animator::Rebind() {
  Runtime& r = *rt_;
  // Restoring comes before Clear, which forgets the targets, and before binding again, which would
  // otherwise record the animated pose as the new defaults.
  if (r.bindings.bound()) r.bindings.RestoreDefaults();
  r.bindings.Clear();
  r.controller = nullptr;
  if (Ready()) BindAndFit(r);
}

void Animator::SetController(AssetRef<AnimatorController> newController) {
  Runtime& r = *rt_;
  if (r.bindings.bound()) r.bindings.RestoreDefaults();
  r.bindings.Clear();
  r.controller = nullptr;
  controller = std::move(newController);
  // Resets parameters and state now if the new controller is usable; binding waits for the next
  // Evaluate.
  Ready();
}

void Animator::Evaluate(float dt) {
  if (!Ready()) return;
  Runtime& r = *rt_;
  if (!r.bindings.bound()) BindAndFit(r);
  // A negative speed is held at zero, so it pauses the animator instead of playing backwards.
  const float step = std::max(0.0f, dt * speed);
  r.events.clear();
  r.Advance(r.current, step);
  if (r.blending) {
    r.Advance(r.next, step);
    // Blend time follows the animator's speed but not the states' speeds: at speed 2, a 0.4 s
    // blend lasts 0.2 s of `dt`.
    r.blendElapsed += step;
    if (r.blendElapsed >= r.blendDuration) {
      // The destination keeps the time it has already played, and its own transitions may be tried
      // in this same frame.
      r.current = r.next;
      r.blending = false;
    }
  }
  // Transitions wait while a blend runs; a trigger set meanwhile stays set and is tested when the
  // blend ends.
  if (!r.blending) r.TryTransitions();

  const AnimationClip* clip = r.Clip(r.current);
  r.bindings.Sample(clip, clip ? clip->LocalTime(r.current.time, r.Looping(r.current)) : 0.0f,
                    r.poseA);
  if (r.blending) {
    clip = r.Clip(r.next);
    r.bindings.Sample(clip, clip ? clip->LocalTime(r.next.time, r.Looping(r.next)) : 0.0f, r.poseB);
    // The duration is above zero whenever `blending` is set, so the division is valid. A
    // transition begun this frame has weight 0 and still shows the source pose.
    r.bindings.Write(r.poseA, &r.poseB, r.blendElapsed / r.blendDuration);
  } else {
    r.bindings.Write(r.poseA, nullptr, 0.0f);
  }

  // Events go out after the pose is written, so handlers see this frame's pose.
  if (r.events.empty()) return;
  // Handlers may set parameters, play states or disable this animator: fire from a copy.
  r.firing.swap(r.events);
  const Ref<Animator> self(this);
  for (const AnimationEvent* e : r.firing) {
    if (!self || !isActiveAndEnabled()) break;
    if (!gameObject().SendMessage(e->name)) {
      // The prefix keeps event keys apart from parameter and state names in the shared list.
      Warn(Str("event:", e->name),
           Str("animation event '", e->name, "' on '", gameObject().name, "' has no receiver"));
    }
  }
  r.firing.clear();
}

std::string_view Animator::currentStateName() const {
  const AnimatorController* c = runtimeController();
  return c ? std::string_view(c->states[rt_->current.state].name) : std::string_view();
}

std::string_view Animator::nextStateName() const {
  const AnimatorController* c = runtimeController();
  return c && rt_->blending ? std::string_view(c->states[rt_->next.state].name)
                            : std::string_view();
}

bool Animator::isInTransition() const {
  return runtimeController() && rt_->blending;
}

float Animator::normalizedTime() const {
  return runtimeController() ? static_cast<float>(rt_->Normalized(rt_->current)) : 0.0f;
}

// Calls Ready first, so the queries built on it work before the first Evaluate.
const AnimatorController* Animator::runtimeController() const {
  const_cast<Animator*>(this)->Ready();
  return rt_->controller;
}

void Animator::OnEnable() {
  if (Scene* scene = gameObject().scene()) AnimatorSystem::Of(*scene).Add(*this);
  Runtime& r = *rt_;
  // The first enable is skipped so that a state chosen beforehand with Play survives it.
  if (r.enabledBefore && !keepStateOnDisable && r.controller) {
    r.Enter(r.current, r.controller->defaultState, 0.0f);
    r.blending = false;
  }
  r.enabledBefore = true;
}

void Animator::OnDisable() {
  if (Scene* scene = gameObject().scene()) {
    if (AnimatorSystem* system = scene->GetSystem<AnimatorSystem>()) system->Remove(*this);
  }
}

}  // namespace sky
