// Test support inside the engine, not exported: the persons' shared
// animation counter and its clock start again.
#pragma once

namespace engine {
void ResetPersonAnimation();
}  // namespace engine
