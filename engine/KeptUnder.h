#pragma once
// Drawn in software, everything that goes into the screen up to and including one graphic
// (the game window's felt over a still tank) is kept as one picture while it stays the same
// from frame to frame: the second frame alike draws it into an opaque render target, later
// ones copy it and draw only what lies over it. The batches over it that stay as they were
// (a still table) join a second picture the same way, from the bottom up.
namespace engine {

class Graphic;

// The graphic that keeps what is under it (null: none); one at a time, forgotten when it goes.
void SetKeepsUnder(Graphic* graphic);

}  // namespace engine
