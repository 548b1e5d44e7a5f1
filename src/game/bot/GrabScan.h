#pragma once
// What the bot can rope, found through the one kind of thing every touchable carries: its
// RopeGrab. The lists come out in the scene's order, as a scan of the touchables' own type would
// give them (each grab sits on its touchable's object), so the bot's choices do not move.

#include <algorithm>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/enemies/Muscle.h"
#include "game/enemies/RagdollController.h"
#include "game/puzzles/CatController.h"
#include "game/puzzles/CatMuscle.h"
#include "game/rope/RopeGrab.h"

namespace game::bot {

// Room for a crowded level's grabs (every ragdoll part carries one), so that a scan in play fits.
inline constexpr size_t kGrabRoom = 512;

// The touchables of type T beside the scene's live grabs. `grabs` is the scan's own list, kept by
// the caller for its capacity; `out` is cleared first.
template <class T>
void ScanGrabs(const sky::Scene& scene, std::vector<RopeGrab*>& grabs, std::vector<T*>& out) {
  scene.FindObjectsOfType(grabs);
  out.clear();
  for (RopeGrab* grab : grabs) {
    if (T* owner = grab->gameObject().GetComponent<T>()) out.push_back(owner);
  }
}

// `bodies` in the scene's order of their own objects, as a scan of their type lists them: a
// body's parts sit elsewhere in that order, and mirrored enemies at the same reach are told apart
// by it.
template <class Body>
void InSceneOrder(std::vector<Body*>& bodies) {
  std::sort(bodies.begin(), bodies.end(), [](const Body* a, const Body* b) {
    return a->gameObject().sceneSlot() < b->gameObject().sceneSlot();
  });
}

// The ragdolls: one per body, found by the grab on its spine's part.
inline void ScanRagdolls(const sky::Scene& scene, std::vector<RopeGrab*>& grabs,
                         std::vector<RagdollController*>& out) {
  scene.FindObjectsOfType(grabs);
  out.clear();
  for (RopeGrab* grab : grabs) {
    const Muscle* part = grab->gameObject().GetComponent<Muscle>();
    RagdollController* body = part ? part->ragdollController.get() : nullptr;
    if (!body || body->spine.get() != &part->gameObject()) continue;
    if (!body->gameObject().activeInHierarchy()) continue;
    if (std::find(out.begin(), out.end(), body) == out.end()) out.push_back(body);
  }
  InSceneOrder(out);
}

// The cats: one per cat, found by the grabs on its parts.
inline void ScanCats(const sky::Scene& scene, std::vector<RopeGrab*>& grabs,
                     std::vector<CatController*>& out) {
  scene.FindObjectsOfType(grabs);
  out.clear();
  for (RopeGrab* grab : grabs) {
    const CatMuscle* part = grab->gameObject().GetComponent<CatMuscle>();
    CatController* cat = part ? part->catController.get() : nullptr;
    if (!cat || !cat->gameObject().activeInHierarchy()) continue;
    if (std::find(out.begin(), out.end(), cat) == out.end()) out.push_back(cat);
  }
  InSceneOrder(out);
}

}  // namespace game::bot
