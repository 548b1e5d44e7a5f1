#pragma once
// The advertising consent dialog on the publisher canvas: accept or decline is stored as the
// player's consent, the dialog closes and the caller goes on.

#include <functional>

#include "engine/assets/Fields.h"
#include "engine/scene/Ref.h"
#include "game/publisher/BaseManager.h"

namespace game {

class GdprManager : public BaseManager {
 public:
  sky::Ref<sky::GameObject> dialog;

  static void Describe(sky::FieldSet<GdprManager>& f);

  // Shows the dialog; `onClose` runs once when the player has answered. A second Show while it
  // is up keeps the first caller's continuation and adds the new one after it.
  void Show(std::function<void()> onClose);
  bool IsShown() const;
  // Button messages.
  void AcceptConsent();
  void DeclineConsent();

  void Awake() override;

 private:
  void Answer(bool consent);
  std::vector<std::function<void()>> onClose_;
};

}  // namespace game
