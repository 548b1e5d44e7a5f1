/*
 * Plays tween clips as coroutines. Play finds a clip by name, stops the running one and starts
 * Run, which on each frame maps elapsed time to a point in the clip, has Sample write the eased
 * values into the transform, RectTransform, group or graphic, and waits for the next frame.
 * playing_ holds the sequence handle and current_ the clip name, which Run clears when it ends.
 */
#include "engine/ui/UIAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGraphic.h"

namespace sky {

namespace {

// Component i of a tween value; a single number stands for every component.
float At(const std::vector<float>& v, size_t i, float fallback) {
  // Example: [2] gives 2 for x and y alike, [1, 3] gives 1 and 3, and an empty list or an index
  // past the end gives the fallback.
  if (v.empty()) return fallback;
  return v.size() == 1 ? v[0] : i < v.size() ? v[i] : fallback;
}

}  // namespace

void UiTween::Describe(FieldSet<UiTween>& f) {
  f.Field("property", &UiTween::property)
      .Field("from", &UiTween::from)
      .Field("to", &UiTween::to)
      .Field("duration", &UiTween::duration)
      .Field("delay", &UiTween::delay)
      .Field("ease", &UiTween::ease);
}

void UiClip::Describe(FieldSet<UiClip>& f) {
  f.Field("name", &UiClip::name)
      .Field("tweens", &UiClip::tweens)
      .Field("loop", &UiClip::loop)
      .Field("realtime", &UiClip::realtime);
}

// The latest end counts, not the sum: a 0.5 tween delayed by 0.25 beside a 0.6 tween lasts 0.75. A
// negative duration counts as zero.
float UiClip::length() const {
  float end = 0.0f;
  for (const UiTween& t : tweens) end = std::max(end, t.delay + std::max(t.duration, 0.0f));
  return end;
}

float UiEaseValue(UiEase ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case UiEase::Linear:
      return t;
    case UiEase::InQuad:
      return t * t;
    case UiEase::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case UiEase::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1.0f - 2 * (1.0f - t) * (1.0f - t);
    case UiEase::OutBack: {
      // Overshoots before settling: at t = 0.5, u is -0.5 and the result is 1 - 0.338 + 0.425,
      // about 1.09.
      const float c = 1.70158f, u = t - 1.0f;
      return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
    }
  }
  return t;
}

void UIAnimation::Describe(FieldSet<UIAnimation>& f) {
  f.Field("clips", &UIAnimation::clips).Field("playOnEnable", &UIAnimation::playOnEnable);
}

void UIAnimation::OnEnable() {
  if (!playOnEnable.empty()) Play(playOnEnable);
}

bool UIAnimation::Play(std::string_view name) {
  const auto it =
      std::find_if(clips.begin(), clips.end(), [&](const UiClip& c) { return c.name == name; });
  if (it == clips.end()) {
    Log::Warning(Str("UI animation on '", gameObject().name, "': no clip named '", name, "'"));
    return false;
  }
  // Stopping only after the lookup leaves the running clip alone when the name is unknown. Stop
  // also clears current_, so the new name must be set after it.
  Stop();
  current_ = it->name;
  playing_.value = StartSequence(Run(*it));
  return true;
}

void UIAnimation::Stop() {
  StopSequence(playing_.value);
  current_.clear();
}

bool UIAnimation::IsPlaying() const {
  const Scene* scene = gameObject().scene();
  return playing_.value && scene &&
         const_cast<Scene*>(scene)->sequencer().IsRunning(playing_.value);
}

void UIAnimation::Sample(const UiClip& clip, float t) {
  RectTransform* rt = GetComponent<RectTransform>();
  UIGraphic* graphic = GetComponent<UIGraphic>();
  CanvasGroup* group = GetComponent<CanvasGroup>();
  for (const UiTween& tw : clip.tweens) {
    // Before the delay this is negative and UiEaseValue clamps it to 0, so a waiting tween already
    // shows its from value. A duration of zero or less jumps from 0 to 1 at the delay, which
    // avoids the division.
    const float local = tw.duration > 0 ? (t - tw.delay) / tw.duration : (t >= tw.delay ? 1 : 0);
    const float e = UiEaseValue(tw.ease, local);
    const auto value = [&](size_t i, float fallback) {
      const float a = At(tw.from, i, fallback), b = At(tw.to, i, fallback);
      return a + (b - a) * e;
    };
    switch (tw.property) {
      case UiTweenProperty::Scale: {
        const glm::vec3 s = transform().localScale();
        transform().SetLocalScale({value(0, s.x), value(1, s.y), s.z});
        break;
      }
      case UiTweenProperty::Position:
        if (rt)
          rt->anchoredPosition = {value(0, rt->anchoredPosition.x),
                                  value(1, rt->anchoredPosition.y)};
        break;
      case UiTweenProperty::Alpha:
        if (group) {
          group->alpha = value(0, group->alpha);
        } else if (graphic) {
          graphic->color.a = value(0, graphic->color.a);
        }
        break;
      case UiTweenProperty::Color:
        if (!graphic) break;
        for (int i = 0; i < 4; ++i) {
          // A three-number colour leaves alpha alone.
          if (i == 3 && tw.to.size() == 3) break;
          graphic->color[i] = value(size_t(i), graphic->color[i]);
        }
        break;
    }
  }
}

// The clip is taken by value so that the coroutine keeps its own copy across frames, whatever
// happens to the clips list meanwhile.
Sequence UIAnimation::Run(UiClip clip) {
  const float length = clip.length();
  float t = 0.0f;
  for (;;) {
    float at = t;
    if (clip.loop == UiLoop::Loop && length > 0) at = std::fmod(t, length);
    if (clip.loop == UiLoop::PingPong && length > 0) {
      // Example with length 2: t = 3 lies past the turn, so it is mirrored to 4 - 3 = 1; t = 5
      // wraps to 1 on the way forward.
      at = std::fmod(t, 2 * length);
      if (at > length) at = 2 * length - at;
    }
    Sample(clip, at);
    // Tested after sampling, so the frame that reaches or oversteps the end still writes the end
    // values.
    if (clip.loop == UiLoop::Once && t >= length) break;
    // A repeating clip without length has nothing to advance through, so it ends after one sample.
    if (clip.loop != UiLoop::Once && length <= 0) break;
    co_await NextFrame();
    t += clip.realtime ? Time::unscaledDeltaTime() : Time::deltaTime();
  }
  // Copied and cleared before raising, so a name that a listener sets through Play is not wiped
  // afterwards.
  const std::string name = current_;
  current_.clear();
  onFinished_.value.Raise(name);
}

}  // namespace sky
