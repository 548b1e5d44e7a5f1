#pragma once
// Per-subtree say over nav-mesh builds: leave the object and its children out (props, the player's
// own body), or make their geometry block without being walkable (a crate top the agents must
// not end up on). The nearest modifier up the chain wins.

#include "engine/scene/Component.h"

namespace sky {

template <class T>
class FieldSet;

class NavMeshModifier : public Component {
 public:
  bool ignoreFromBuild = false;
  bool notWalkable = false;

  static void Describe(FieldSet<NavMeshModifier>& f);
};

}  // namespace sky
