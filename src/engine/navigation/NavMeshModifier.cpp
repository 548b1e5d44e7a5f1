/*
 * Binds two field names to the modifier's flags, which both stay false unless set.
 */
#include "engine/navigation/NavMeshModifier.h"

#include "engine/assets/Fields.h"

namespace sky {

void NavMeshModifier::Describe(FieldSet<NavMeshModifier>& f) {
  f.Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild)
      .Field("notWalkable", &NavMeshModifier::notWalkable);
}

}  // namespace sky
