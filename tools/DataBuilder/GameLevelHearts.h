#pragma once
// The HUD's hearts, of the builder's own drawing: a row of kGameHeartCount
// sprite renderers under the HUD's "Hearts", on the touch camera's layer
// at the bottom middle of its view, and the health meter's full and
// empty heart (a lost point shows the empty one: the same heart, dimmed).
// The health meter draws them through its heart renderers. Tools and
// tests only.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/GameLevelScene.h"

// Where the HUD (and with it the hearts' row, at its origin) sits in the
// touch camera's view, and the hearts' spacing along the row, in world
// units: the middle heart at the view's middle, half a unit above its
// bottom edge.
extern const Vector3f kGameHeartsRowPosition;
constexpr float kGameHeartSpacing = 0.75f;
// A heart's texture side in texels and its texels per world unit.
constexpr int32_t kGameHeartTexels = 20;
constexpr float kGameHeartPixelsPerUnit = 32.0f;
// The full heart's colour and the lost one's.
extern const ColorRGBA32 kGameHeartFullColour;
extern const ColorRGBA32 kGameHeartEmptyColour;

// Heart i's place along the row, relative to the row's origin.
inline Vector3f GameHeartOffset(int32_t i)
{
    return Vector3f((float(i) - float(kGameHeartCount - 1) * 0.5f) * kGameHeartSpacing, 0.0f, 0.0f);
}

// The hearts' objects and renderers (on the built-in sprite material, the
// full heart shown until the meter's first update), their textures and
// sprites as the level's assets, and in the fill the meter's heart
// renderers and sprites. spriteMaterial: the instance id of the built-in
// sprite material's stand-in.
void AddGameLevelHearts(ScriptedLevel& level, int32_t spriteMaterial);
