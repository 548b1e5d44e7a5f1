#pragma once
// Makes the interface components nameable in prefabs and bakes the interface font, once at
// start-up (idempotent).

namespace sky {

void RegisterUiComponents();

}  // namespace sky
