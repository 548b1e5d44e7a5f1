#pragma once
// The HUD's one line of advice: what the player can do on the platform it stands on (a standing
// hint, set on arrival and dropped once done), and short messages about what just happened (a
// wrong key, a rescue gone wrong) shown over it for a few seconds. Texts come from the
// localisation table; the label is the HUD's "Tip".

#include <cstddef>
#include <string_view>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "game/platforms/PlatformType.h"

namespace game {

class Platform;

enum class Hint {
  None = 0,
  TouchEnemy,    // an enemy platform (the first-touch hint)
  RopeCat,       // the cat: carry it to the girl
  SwingHook,     // a touchable hook
  SlideHostage,  // the hanging hostage: over the stand, then let go
  HoldPole,      // the tied hostage's pole: hold its lever down
  RopeTower,     // the leaning tower
  RopeGifts,     // the bonus prizes
  RopeKey,       // the door's row of keys
  BossHurt,      // what hurts the boss, until its first hit
  RopeChest,     // a level-end chest with nobody left to fight
  // Messages: shown for a while over the standing hint.
  WrongKey,
  CatFell,
  HostageFell,
};

// What a platform asks of the player when it gets there.
struct ArrivalSituation {
  PlatformType type = PlatformType::Normal;
  bool enemiesLeft = false;
  bool levelEndChest = false;
  bool enemyHintSpent = false;  // the first-touch hint was shown and touched away already
};

// The standing hint for `s` (None when nothing needs saying). Hook platforms get theirs when a
// hook becomes touchable, not on arrival.
Hint ArrivalHint(const ArrivalSituation& s);
// The localisation key of `hint`'s text ("" for None).
std::string_view HintKey(Hint hint);

class HintBoard : public sky::Component {
 public:
  sky::Ref<sky::GameObject> label;  // a UIText object; shown only while there is something to say
  static constexpr size_t kLongestText = 96;  // bytes: every hint's text in every language fits

  static void Describe(sky::FieldSet<HintBoard>& f);
  // The board on the current game's HUD; null without one.
  static HintBoard* Of();

  // The player stands on `platform` (its controls come on right after): its standing hint; a
  // second arrival on the same platform (a hook landing) changes nothing.
  void Arrive(Platform& platform);
  // `platform` is cleared or left: its standing hint goes (messages run out on their own).
  void Leave(Platform& platform);
  // Makes `hint` the standing hint (replacing any).
  void Show(Hint hint);
  // The player has done what `hint` asked: it goes if it is the standing one.
  void Done(Hint hint);
  // Shows `message` for `seconds` over the standing hint, which comes back after it; nothing
  // while the HUD is hidden.
  void Flash(Hint message, float seconds);
  // No standing hint and no message (the level is over).
  void Clear();
  // A rescue went wrong (`message` says how): shown now for a while, and kept for the
  // level-complete screen, so that a level won without it is not called complete without a word.
  void RescueFailed(Hint message);
  Hint FailedRescue() const { return failedRescue_; }

  Hint Standing() const { return standing_; }
  // What the label says now: the running message, else the standing hint.
  Hint Shown() const { return message_ != Hint::None ? message_ : standing_; }

  // Room in the label for the longest hint in any language, so that changing the line never
  // allocates; the level load calls it while the HUD is still hidden. False with no label text.
  bool ReserveText();

  // Walking in: nothing is shown until the player arrives somewhere.
  void OnEnable() override;

 private:
  // What is on `platform` now, as its hint sees it.
  ArrivalSituation SituationOf(const Platform& platform) const;
  sky::Sequence FlashSequence(Hint message, float seconds);
  // Writes the shown hint's text into the label and shows or hides it.
  void Refresh();

  Hint standing_ = Hint::None;
  Hint message_ = Hint::None;
  Hint failedRescue_ = Hint::None;
  sky::Ref<Platform> arrivedAt_;  // the platform whose arrival set the standing hint
  sky::SequenceHandle flash_;
};

// On the level-complete screen: a line naming the rescue that went wrong in the level, if any.
class RescueNote : public sky::Component {
 public:
  sky::Ref<sky::GameObject> label;  // a UIText object, hidden when every rescue went well

  static void Describe(sky::FieldSet<RescueNote>& f);
  void OnEnable() override;
};

}  // namespace game

namespace sky {
template <>
struct EnumNames<game::Hint> {
  static constexpr const char* names[] = {"None",         "TouchEnemy", "RopeCat",   "SwingHook",
                                          "SlideHostage", "HoldPole",   "RopeTower", "RopeGifts",
                                          "RopeKey",      "BossHurt",   "RopeChest", "WrongKey",
                                          "CatFell",      "HostageFell"};
};
}  // namespace sky
