#pragma once
// The level's minimap in the HUD: a round frame below the counters' panel
// at the screen's upper right (a translucent disc of the builder's own
// drawing that also masks the map round), the view inside it scrolling the
// picture that the tile system's minimap source draws at level start, and
// markers of the builder's own dot on the player (green, also the view's
// target), the enemies (red) and the goal (yellow). Between the picture and
// the markers the fog covers the map black except where the player has
// been, which shows through a green tint. The builder's images take no
// touches. Tools and tests only.
#include "Runtime/Core/Math/Vector2.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kGameMinimapFrameName[];
extern const char kGameMinimapViewName[];
extern const char kGameMinimapFogName[];
// The frame's side in canvas units and its place from the canvas's upper
// right corner.
constexpr float kGameMinimapSide = 160.0f;
extern const Vector2f kGameMinimapPosition;
// The picture's scale: with unit tiles, 5 canvas units a world unit.
constexpr float kGameMinimapPixelsPerUnit = 20.0f;

// After the HUD's images and the level's actors are added.
void AddGameLevelMinimap(ScriptedLevel& level);
