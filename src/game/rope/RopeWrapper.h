#pragma once
// The sticky band that winds around a touched thing frame by frame; only a fully wrapped thing
// may be dragged. Its first child is the band, whose length is the wrapper's local Z scale.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace sky {
class MeshRenderer;
}

namespace game {

class Player;

class RopeWrapper : public sky::Component {
 public:
  std::string mesh;                  // band mesh name, shared by all wrappers of a kind
  std::vector<std::string> ropeMat;  // band material names (0 wrapping, 1 wrapped) with no player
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
  // The band's material names: the level player's wrapperMat once known, else ropeMat.
  const std::vector<std::string>& materials() const;

  // Player, shared materials, band mesh and rest position.
  void Awake() override;
  // One growing or shrinking step per frame.
  void Update() override;

 private:
  // One frame of growth: a light buzz per step, the click into `wrapped` at full length.
  void Grow();
  // The tick (pitched up by `fill`, 0..1) and the rate-limited light tap of one winding step.
  void WindingTick(float fill);
  // The wrapped band's girth swells and settles back over a short moment.
  sky::Sequence PopSequence();
  // Cuts a running pop short and puts the band's girth back.
  void EndPop();
  // The band's X and Y scale as `factor` times their rest values; the length is left alone.
  void SetGirth(float factor);
  // One frame of unwinding, ending the animation at length 0.
  void Shrink();
  // The band's length (local Z scale); the band is hidden at length 0 or less.
  void SetLength(float length);
  // The band's renderer on the first child; null when the wrapper has no band.
  sky::MeshRenderer* Band() const;
  // The level's player, and its shared wrapper materials once it is known.
  Player* ResolvePlayer();
  // Names a wrapper that cannot work as set up; a band that cannot grow gets the usual speed.
  void CheckSettings();

  glm::vec2 restGirth_{1.0f};        // the wrapper's X and Y scale as built
  sky::SequenceHandle popSequence_;  // the running pop, if any
  int shownColour_ = -1;             // index of the band colour on show; -1 before the first change
};

}  // namespace game
