/*
 * Plays clips on real scene objects by stepping the harness clock, then checks the values the
 * tweens wrote to the transform and the image, and how often the finish signal fired. The last
 * test moves one trigger over another and checks the enter and exit signals. Positions are set in
 * canvas units, two to a pixel.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/UIAnimation.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITrigger2D.h"

namespace sky::test {
namespace {

using UiAnimationTest = UiFixture;

// The lists carry one number per channel of the property: one for scale or alpha, two for
// position, three for colour. Easing is InOutQuad unless the test changes it afterwards.
UiTween Tween(UiTweenProperty p, std::vector<float> from, std::vector<float> to, float duration) {
  UiTween t;
  t.property = p;
  t.from = std::move(from);
  t.to = std::move(to);
  t.duration = duration;
  t.ease = UiEase::InOutQuad;
  return t;
}

TEST_F(UiAnimationTest, ClipReachesEveryEndValueAndReportsOnce) {
  RectTransform* rt = Element("Badge", {0, 0, 100, 100});
  auto* image = rt->gameObject().AddComponent<UIImage>();
  auto* anim = rt->gameObject().AddComponent<UIAnimation>();
  UiClip clip;
  clip.name = "Pop";
  clip.tweens = {Tween(UiTweenProperty::Scale, {0}, {1.5f}, 0.3f),
                 Tween(UiTweenProperty::Position, {0, 0}, {40, -20}, 0.2f),
                 Tween(UiTweenProperty::Color, {1, 1, 1}, {1, 0, 0}, 0.1f),
                 Tween(UiTweenProperty::Alpha, {1}, {0.25f}, 0.5f)};
  // With the delay, alpha ends at 0.1 + 0.5 = 0.6 s, later than the other tweens, so it sets the
  // length of the clip.
  clip.tweens[3].delay = 0.1f;
  anim->clips = {clip};
  std::vector<std::string> finished;
  anim->onFinished().Connect([&](const std::string& n) { finished.push_back(n); });

  ASSERT_TRUE(anim->Play("Pop"));
  // Play applies the start values at once, before any step.
  EXPECT_FLOAT_EQ(rt->transform().localScale().x, 0.0f);
  h.StepSeconds(0.3);
  // At 0.3 s alpha is still running, so the clip must not count as finished although the shorter
  // tweens are done.
  EXPECT_TRUE(anim->IsPlaying());
  // Runs on to 0.8 s, past the end at 0.6 s, so a finish reported again on later frames would show
  // up in the list.
  h.StepSeconds(0.5);
  EXPECT_FALSE(anim->IsPlaying());
  EXPECT_FLOAT_EQ(rt->transform().localScale().x, 1.5f);
  EXPECT_FLOAT_EQ(rt->transform().localScale().y, 1.5f);
  EXPECT_EQ(rt->anchoredPosition, glm::vec2(40, -20));
  // The colour tween writes red, green and blue and the alpha tween the fourth channel; neither
  // may overwrite the other's part.
  EXPECT_EQ(image->color, glm::vec4(1, 0, 0, 0.25f));
  EXPECT_EQ(finished, std::vector<std::string>{"Pop"});
}

TEST_F(UiAnimationTest, UnknownClipIsReportedAndNothingPlays) {
  auto* anim = Element("Badge", {0, 0, 10, 10})->gameObject().AddComponent<UIAnimation>();
  LogCapture log;
  EXPECT_FALSE(anim->Play("Missing"));
  EXPECT_EQ(log.Count(LogLevel::Warning, "no clip named 'Missing'"), 1);
  EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(UiAnimationTest, PingPongStaysInsideItsRange) {
  RectTransform* rt = Element("Needle", {0, 0, 10, 10});
  auto* anim = rt->gameObject().AddComponent<UIAnimation>();
  UiClip swing;
  swing.name = "Swing";
  swing.loop = UiLoop::PingPong;
  swing.tweens = {Tween(UiTweenProperty::Position, {0, 0}, {100, 0}, 0.5f)};
  // At constant speed the needle covers 200 units per second, so the tolerance of 4 units equals
  // 0.02 s of travel. InOutQuad would pass the middle twice as fast.
  swing.tweens[0].ease = UiEase::Linear;
  anim->clips = {swing};
  anim->Play("Swing");
  h.StepSeconds(0.75);  // half way back
  EXPECT_NEAR(rt->anchoredPosition.x, 50.0f, 4.0f);
  EXPECT_TRUE(anim->IsPlaying());
}

TEST_F(UiAnimationTest, TriggersReportEnterAndExitOnce) {
  RectTransform* needle = Element("Needle", {0, 0, 10, 100});
  auto* needleTrigger = needle->gameObject().AddComponent<UITrigger2D>();
  RectTransform* zone = Element("Zone3", {50, 0, 100, 100});
  zone->gameObject().tag = "UITrigger";
  auto* zoneTrigger = zone->gameObject().AddComponent<UITrigger2D>();
  std::vector<std::string> events;
  needleTrigger->onEnter().Connect(
      [&](UITrigger2D& o) { events.push_back("enter " + o.gameObject().name); });
  needleTrigger->onExit().Connect(
      [&](UITrigger2D& o) { events.push_back("exit " + o.gameObject().name); });
  int zoneEnters = 0;
  zoneTrigger->onEnter().Connect([&](UITrigger2D&) { ++zoneEnters; });

  // The needle spans pixels 0 to 10 and the zone 50 to 150, so nothing overlaps yet.
  h.Step(3);
  EXPECT_TRUE(events.empty());
  needle->anchoredPosition.x = 2 * 60;  // inside the zone
  h.Step(3);
  needle->anchoredPosition.x = 2 * 70;  // still inside
  h.Step(3);
  EXPECT_EQ(events, std::vector<std::string>{"enter Zone3"});
  EXPECT_EQ(zoneEnters, 1);
  ASSERT_EQ(needleTrigger->overlapping().size(), 1u);
  // Pixel 200 lies beyond the zone's right edge at 150.
  needle->anchoredPosition.x = 2 * 200;
  h.Step(2);
  EXPECT_EQ(events, (std::vector<std::string>{"enter Zone3", "exit Zone3"}));

  // Hiding a zone the needle is over counts as leaving it.
  needle->anchoredPosition.x = 2 * 60;
  h.Step();
  zone->gameObject().SetActive(false);
  h.Step();
  // Coming back in adds the third event and hiding the zone the fourth.
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(events.back(), "exit Zone3");
  EXPECT_TRUE(needleTrigger->overlapping().empty());
}

}  // namespace
}  // namespace sky::test
