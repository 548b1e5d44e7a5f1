#pragma once
// The scenery levels are played in: a sky gradient, a fog, a landscape around the islands and a
// tint of the platforms' frame material. Normal environments unlock one per bonus level; after
// ten levels per environment every scene load picks one at random. Boss, bonus, leaning-tower
// and cat levels swap the landscape for their own. Sits on the game manager object; the choice
// is made once per scene load, when the manager is enabled.

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UISprite.h"
#include "game/core/LevelType.h"

namespace game {

class EnvironmentManager : public sky::Component {
 public:
  // One scenery, all set with the scene. The engine's sky is a gradient, so the sky is the
  // pair of gradient colours (and the light's colour) rather than a sky material.
  struct Environment {
    sky::Ref<sky::GameObject> mesh;  // the landscape; shown while this environment is in use
    glm::vec4 skyTop{0.16f, 0.42f, 0.86f, 1.0f};
    glm::vec4 skyHorizon{0.70f, 0.92f, 0.98f, 1.0f};
    glm::vec4 lightColor{1.0f, 0.97f, 0.90f, 1.0f};
    std::string frame;  // the platform frame material (shared: every island takes the tint)
    glm::vec4 fog{0.70f, 0.92f, 0.98f, 1.0f};
    glm::vec4 frameColor{1.0f};
    float fogStartDistance = 30.0f;
    float fogEndDistance = 120.0f;
    sky::AssetRef<sky::UISprite> image;  // the environment's picture on the home level bar

    static void Describe(sky::FieldSet<Environment>& f);
  };

  sky::Ref<sky::GameObject> bossEnvironment;
  sky::Ref<sky::GameObject> bonusEnvironment;
  Environment catEnvironment;
  Environment pisaEnvironment;
  std::vector<Environment> environments;    // normal environments in unlock order
  int environmentIndex = 0;                 // position of the environment in use
  LevelType levelType = LevelType::Normal;  // the special level type last applied

  static void Describe(sky::FieldSet<EnvironmentManager>& f);

  // Chooses the environment ("Environment", or a random one past ten levels per environment)
  // and, with `apply`, puts its sky, fog, frame tint and landscape on screen.
  void SetEnvironment(bool apply);
  // A Boss, Bonus, Pisa or Cat level starts: its landscape replaces the normal one (the sky and
  // the frame tint stay).
  void EnableSpecialEnvironment(LevelType type);
  // Fog of the special environment in use (Pisa and Cat only).
  void UpdateSettings();
  // The environment `offset` places after the one in use, or the one in use when that passes
  // the last; null when there are no environments.
  const Environment* GetEnvironment(int offset) const;
  // Stores 1 under "EnvironmentUnlocked" once the stored position is the last one; true then.
  bool CheckEnvironmentsUnlocked();
  // Moves the stored position on by one (seen from the next scene load); nothing once the last
  // environment is reached.
  void ChangeEnvironment();

  void OnEnable() override;

 private:
  // Sky, light, fog and frame tint of `environment`, and its landscape shown.
  void Apply(const Environment& environment);
  // The stored position, brought into the list with an error line when a damaged or older
  // file holds one the list does not have.
  int StoredPosition() const;
};

}  // namespace game
