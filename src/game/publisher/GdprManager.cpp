/*
 * Holds the callers waiting for a consent answer and releases them together. Show queues a
 * continuation and opens the dialog. Either button ends in Answer, which stores the choice, hides
 * the dialog and runs the queue in the order it was filled.
 */
#include "game/publisher/GdprManager.h"

#include "engine/scene/GameObject.h"
#include "game/publisher/BVDataManager.h"

namespace game {

void GdprManager::Describe(sky::FieldSet<GdprManager>& f) {
  f.Field("dialog", &GdprManager::dialog)
      .Message("AcceptConsent", &GdprManager::AcceptConsent)
      .Message("DeclineConsent", &GdprManager::DeclineConsent);
}

void GdprManager::Awake() {
  if (!RegisterWithCore()) return;
  if (sky::GameObject* d = dialog.get()) d->SetActive(false);
}

void GdprManager::Show(std::function<void()> onClose) {
  if (onClose) onClose_.push_back(std::move(onClose));
  if (sky::GameObject* d = dialog.get()) {
    d->SetActive(true);
    return;
  }
  // No dialog to answer: the caller must not wait for ever.
  Answer(BVDataManager::GetGdprAds());
}

bool GdprManager::IsShown() const {
  const sky::GameObject* d = dialog.get();
  return d && d->activeSelf();
}

void GdprManager::AcceptConsent() {
  Answer(true);
}

void GdprManager::DeclineConsent() {
  Answer(false);
}

void GdprManager::Answer(bool consent) {
  BVDataManager::SetGdprAds(consent);
  if (sky::GameObject* d = dialog.get()) d->SetActive(false);
  // Moved out before running, so a continuation that calls Show again fills a new queue and not
  // the vector being walked.
  std::vector<std::function<void()>> waiting = std::move(onClose_);
  onClose_.clear();
  for (auto& done : waiting) done();
}

}  // namespace game
