#pragma once
// The sticky band that winds around a touched thing frame by frame; only a fully wrapped thing
// may be dragged. Its first child is the band, whose length is the wrapper's local Z scale.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace game {

class Player;

class RopeWrapper : public sky::Component {
 public:
  std::string mesh;                  // band mesh name, shared by all wrappers of a kind
  std::vector<std::string> ropeMat;  // band material names: 0 wrapping, 1 wrapped
  float limit = 0.0f;
  float speed = 40.0f;
  bool wrap = false;
  bool isWrapping = false;
  bool wrapped = false;
  sky::Ref<Player> player;
  glm::vec3 defaultPosition{0.0f};
  sky::Ref<sky::Transform> child;

  static void Describe(sky::FieldSet<RopeWrapper>& f);

  // Starts (or resumes) growing from the band's current length.
  void StartWrap();
  // Shrinks the band away at three times the growth speed.
  void StartUnwrap();
  // Hides the band at once.
  void DisableWrap();
  // True once the band has reached its full length.
  bool GetWrapped() const;
  // Sets the band material and tells the player's rope, only when it changes.
  void ChangeRopeMat(int matIndex);

  // Player, shared materials, band mesh and rest position.
  void Awake() override;
  // One growing or shrinking step per frame.
  void Update() override;
};

}  // namespace game
