#include "game/enemies/Armors.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/time/Random.h"
#include "game/enemies/RagdollController.h"

namespace game {

namespace {

constexpr size_t kPiecesPerHit = 7;
constexpr size_t kPiecesPerHeadShot = 14;
constexpr float kLoosePieceLife = 2.0f;  // seconds
// Loose pieces of one kind in the air at once (a piece is worn once per enemy): a few enemies
// stripped within two seconds. More are cloned.
constexpr int kPiecesWaiting = 3;

// A loose piece answers to its template's asset name or the name of the template's root object.
bool NamedAs(const sky::AssetRef<sky::Prefab>& piece, const std::string& name) {
  if (piece.name == name) return true;
  const sky::Prefab* prefab = piece.get();
  return prefab && prefab->root() && prefab->root()->name == name;
}

}  // namespace

void Armors::Describe(sky::FieldSet<Armors>& f) {
  f.Field("armors", &Armors::armors)
      .Field("spawnPieces", &Armors::spawnPieces)
      .Field("armored", &Armors::armored);
}

void Armors::TakeOffArmors(bool headShot) {
  std::vector<sky::GameObject*>& worn = worn_;
  worn.clear();
  for (const sky::Ref<sky::GameObject>& piece : armors) {
    if (piece && piece->activeSelf()) worn.push_back(piece.get());
  }
  const size_t count = std::min(worn.size(), headShot ? kPiecesPerHeadShot : kPiecesPerHit);
  for (size_t i = 0; i < count; ++i) {
    const int pick = sky::Random::Range(0, static_cast<int>(worn.size()));
    sky::GameObject* piece = worn[static_cast<size_t>(pick)];
    piece->SetActive(false);
    SpawnLoosePiece(piece->name);
    worn.erase(worn.begin() + pick);
  }
  if (worn.empty()) armored = false;
}

void Armors::SpawnLoosePiece(const std::string& name) {
  const auto match = std::find_if(spawnPieces.begin(), spawnPieces.end(),
                                  [&](const auto& piece) { return NamedAs(piece, name); });
  const sky::Prefab* prefab = match != spawnPieces.end() ? match->get() : nullptr;
  if (!prefab) {
    sky::Log::Error(sky::Str("Armors on '", gameObject().name, "': no loose piece template named '",
                             name, "' in spawnPieces"));
    return;
  }
  const sky::Transform* at = spine ? spine.get() : &transform();
  sky::Destroy(sky::Instantiate(*prefab, at->position(), at->rotation()), kLoosePieceLife);
}

void Armors::Start() {
  // The loose pieces are read and copied now, with the level, not in the frame of the hit.
  for (const sky::AssetRef<sky::Prefab>& piece : spawnPieces)
    sky::WarmPool(piece.get(), kPiecesWaiting);
  worn_.reserve(armors.size());
  ragdollController = GetComponent<RagdollController>();
  if (ragdollController && ragdollController->spine) spine = &ragdollController->spine->transform();
}

}  // namespace game
