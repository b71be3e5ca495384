#pragma once
// The aquarium's component names for templates: the tank scene (GameController with its
// scene references, the backdrop, the blur) and the fish models (body, playback, clips).
void RegisterAquariumTypes();
