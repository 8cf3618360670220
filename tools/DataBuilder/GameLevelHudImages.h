#pragma once
// The HUD's images, of the builder's own drawing: the game's UI sprite sheet
// (one readable RGBA texture holding a panel with a 12-pixel border, a round
// knob, a check mark, a round mask and a plain square), and on the HUD
// canvas, at the screen's upper-right corner, a sliced panel behind the
// counters holding the portrait, clipped round by a mask, and the grade
// badge; the health meter's portrait and badge holders are those images.
// The HUD's labels and the pause menu follow them. Added after the level's
// visuals, whose assets it extends. Tools and tests only.
#include <functional>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "tools/DataBuilder/ScriptedData.h"

class Sprite;

enum GameUiSprite : int32_t
{
    kGameUiSpritePanel,
    kGameUiSpriteKnob,
    kGameUiSpriteCheck,
    kGameUiSpriteRoundMask,
    kGameUiSpriteSquare,
    kGameUiSpriteCount
};

// The panel sprite's border on each side, in pixels.
constexpr float kGameUiPanelBorder = 12.0f;

extern const char kGameHudBackPanelName[];
extern const char kGameHudPortraitMaskName[];
extern const char kGameHudPortraitName[];
extern const char kGameHudBadgeName[];

// The panel's opaque rim, four pixels wide, its see-through inside, and
// the square's colour.
extern const ColorRGBA32 kGameUiPanelEdge;
extern const ColorRGBA32 kGameUiPanelFill;
extern const ColorRGBA32 kGameUiSquareColour;

// A HUD rect, in canvas units, anchored and pivoted at one point of its
// parent.
struct GameHudRect
{
    const char* name;
    const char* parent;
    Vector2f anchor;
    Vector2f position;
    Vector2f size;
};
// Places the rect transform of the configured component's object.
std::function<bool(Object&)> PlaceGameHudRect(const GameHudRect& placed);

// builtinFont: the instance id of the built-in font's stand-in, for the
// labels.
void AddGameLevelHudImages(ScriptedLevel& level, int32_t builtinFont);
