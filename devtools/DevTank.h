#pragma once
// The developer tank: a tank on its own in a window (--dev --tank ID [--fish N]), to watch and
// tap the fish before the home screen exists; tank 0 shows every tank in turn.
#include <optional>
#include <string>

namespace devtools {

// What --tank ID --fish N may ask, by the tank table: a tank it lists (0: every tank) and at
// most the fish that tank holds (with 0, the fewest any tank holds); fishCount -1 asks for the
// player's own fish. The error text when the table cannot hold it.
std::optional<std::string> CheckDevTank(int tank, int fishCount);
// Builds the developer tank's scene; false in a build without the developer tools.
bool OpenDevTank(int tank, int fishCount);

}  // namespace devtools
