#pragma once
// Developer builds: --dev --autoplay SEED plays by itself through the pointer, a random press,
// tap or drag every few frames anywhere on the canvas, the same ones for the same seed, and
// prints each deal it sees start ("autoplay: deal LEVEL") on stdout. tools/reliability.py
// kills such runs at random moments to check what a restart brings back.
#include <cstdint>

namespace devtools {

// Adds the player to the scene; it plays until the run ends.
void StartAutoPlay(uint32_t seed);

}  // namespace devtools
