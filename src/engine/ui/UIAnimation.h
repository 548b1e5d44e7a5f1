#pragma once
// Named interface animations from data: each clip is a set of tweens (scale, position, alpha or
// colour of the element, from one value to another over a time with an easing), played once, in
// a loop or back and forth. Play(name) starts a clip and stops the one before; the last frame of
// a finished clip leaves every tween at its end value.
//
//   "clips": [{"name": "FadeOut", "tweens": [{"property": "Alpha", "from": [1], "to": [0],
//              "duration": 0.5}]}]
//
// Values: Scale [s] or [x, y]; Position [x, y] (anchored position); Alpha [a] (the object's
// CanvasGroup, else its graphic's colour alpha); Color [r, g, b] or [r, g, b, a].

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/signals/Signal.h"
#include "engine/ui/FreshOnCopy.h"

namespace sky {

enum class UiTweenProperty : uint8_t { Scale, Position, Alpha, Color };
enum class UiEase : uint8_t { Linear, InQuad, OutQuad, InOutQuad, OutBack };
enum class UiLoop : uint8_t { Once, Loop, PingPong };

template <>
struct EnumNames<UiTweenProperty> {
  static constexpr const char* names[] = {"Scale", "Position", "Alpha", "Color"};
};
template <>
struct EnumNames<UiEase> {
  static constexpr const char* names[] = {"Linear", "InQuad", "OutQuad", "InOutQuad", "OutBack"};
};
template <>
struct EnumNames<UiLoop> {
  static constexpr const char* names[] = {"Once", "Loop", "PingPong"};
};

struct UiTween {
  UiTweenProperty property = UiTweenProperty::Scale;
  std::vector<float> from, to;
  float duration = 0.25f;
  float delay = 0.0f;
  UiEase ease = UiEase::OutQuad;
  static void Describe(FieldSet<UiTween>& f);
};

struct UiClip {
  std::string name;
  std::vector<UiTween> tweens;
  UiLoop loop = UiLoop::Once;
  bool realtime = false;  // runs on while the game is paused (time scale 0)
  static void Describe(FieldSet<UiClip>& f);
  float length() const;  // seconds until the last tween ends
};

// Eased progress for t in 0..1.
float UiEaseValue(UiEase ease, float t);

class UIAnimation : public Component {
 public:
  std::vector<UiClip> clips;
  std::string playOnEnable;  // clip started whenever the object is shown; empty for none

  static void Describe(FieldSet<UIAnimation>& f);

  // Starts the named clip from its beginning; false (warning naming the object) when missing.
  bool Play(std::string_view name);
  void Stop();
  bool IsPlaying() const;
  const std::string& current() const { return current_; }
  // Raised with the clip's name when a clip that plays once has reached its end.
  Signal<const std::string&>& onFinished() { return onFinished_.value; }
  // Puts every tween of `clip` at time `t`. O(tweens).
  void Sample(const UiClip& clip, float t);

  void OnEnable() override;

 private:
  Sequence Run(UiClip clip);

  FreshOnCopy<SequenceHandle> playing_;
  std::string current_;
  FreshOnCopy<Signal<const std::string&>> onFinished_;
};

}  // namespace sky
