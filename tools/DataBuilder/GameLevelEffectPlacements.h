#pragma once
// The motion and effect components the level places on its objects:
// - in the enemy death explosion, a scorch mark: a quad showing one random
//   tile of a 4 × 2 sheet of scorches of the builder's drawing, turned at
//   random and fading out over the explosion's life (SpriteSheetDecal),
//   and its flash: a warm point light in front of the blast fading from its
//   intensity to nothing over the blast's duration (LightFade), in place of
//   the composer's own light;
// - the goal pulsing in scale (ScalePulse), the item pickup's body turning
//   steadily about the view axis (ConstantRotation) and the weapon power-up
//   spinning at a random speed and direction (RandomSpinZ);
// - a strip of the floor, bands of two colours scrolling along it
//   (UVScroller).
// The scorch and the strip draw with the level's own tinted-texture shader,
// which applies the material's texture offset and colour. Tools and tests
// only.
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "tools/DataBuilder/ScorchDecalAssets.h"
#include "tools/DataBuilder/ScriptedData.h"

extern const char kGameScorchName[];
extern const char kGameBlastFlashName[];
extern const char kGameFloorStripName[];

// The scorch draws the sheet of ScorchDecalAssets.h; the decal lives as
// long as its explosion and fades over the last share of its life.
constexpr float kGameScorchSide = 3.0f;
constexpr float kGameScorchFadePercent = 60.0f;
// The flash's light.
constexpr float kGameBlastFlashIntensity = 2.0f;
constexpr float kGameBlastFlashRange = 4.0f;
// The goal's pulse, the pickup's turn and the power-up's spin speeds
// (degrees a second).
constexpr float kGameGoalPulseAmplitude = 0.004f;
constexpr float kGameGoalPulsePeriod = 0.25f;
constexpr float kGamePickupTurnSpeed = 45.0f;
constexpr float kGamePowerUpSpinMin = 60.0f;
constexpr float kGamePowerUpSpinMax = 120.0f;
// The strip: its lower-left corner, length and width (world units), how
// often its texture repeats along it, and its scroll in texture widths a
// second. The texture is one row of kGameStripTexels texels, the first
// half one colour, the second the other.
extern const Vector3f kGameFloorStripCorner;
constexpr float kGameFloorStripLength = 12.0f;
constexpr float kGameFloorStripWidth = 0.5f;
constexpr float kGameFloorStripRepeats = 6.0f;
constexpr float kGameFloorStripScrollSpeed = 0.25f;
enum : int32_t
{
    kGameStripTexels = 4
};
extern const ColorRGBA32 kGameFloorStripColors[2];
// The strip draws over the floor's atlas, the scorch over both, both below
// the sprites and the explosions' particles.
constexpr int32_t kGameFloorStripRenderQueue = 2910;
constexpr int32_t kGameScorchRenderQueue = 2940;

// Adds the objects, components, behaviours, assets and the shader, and the
// fill that sets their settings (false when one is missing). Called once
// the level's other objects and assets are in.
void AddGameEffectPlacements(ScriptedLevel& level);
