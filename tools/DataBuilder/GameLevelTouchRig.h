#pragma once
// The level's touch controls: an orthographic touch camera on the UI layer,
// drawn after the main camera over a depth-only clear, carrying the touch
// hub, with a left stick for moving, a right stick for aiming, a fire
// button and, along the top edge, a swipe area whose swipe down presses the
// command button; their looks are the visuals' ring, knob and button sprites (each
// its own pressed look), shaded while released and full when pressed.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace TarvoEngine
{
    class Sprite;
}

// The UI layer: the touch camera draws it, and only it.
constexpr uint32_t kGameTouchLayer = 5;
// The touch camera's orthographic size: half its view's height in world
// units.
constexpr float kGameTouchCameraSize = 5.0f;
// Where the controls rest, in percent of the view height from their anchor
// (the left stick's bottom-left, the right stick's bottom-right, the fire
// button's middle-right).
constexpr Vector2f kGameMoveStickOffset(20.0f, 20.0f);
constexpr Vector2f kGameAimStickOffset(-20.0f, 20.0f);
constexpr Vector2f kGameFireButtonOffset(-10.0f, 0.0f);
// How far the sticks' knobs travel, in percent of the view height.
constexpr float kGameStickKnobTravel = 7.5f;
// The swipe area: x, y, width and height in percent of the view, from the
// bottom left.
constexpr Vector4f kGamePauseSwipeArea(25.0f, 80.0f, 50.0f, 20.0f);
constexpr int32_t kGameCommandControl = 106;
// The released tint's red, green and blue; pressed is white. Both opaque.
constexpr float kGameTouchReleasedShade = 0.75f;

// An orthographic camera on the UI layer, drawn after the main camera over a
// depth-only clear: where a touch hub and its controls live.
void AddGameTouchCamera(ScriptedLevel& level, const char* object);
void AddGameTouchRig(ScriptedLevel& level);
bool FillGameTouchRig(const ScriptedLevelContents& contents);
// Gives the sticks their ring and knob and the fire button its look.
bool FillGameTouchRigLooks(const ScriptedLevelContents& contents, const Ref<TarvoEngine::Sprite>& ring, const Ref<TarvoEngine::Sprite>& knob,
    const Ref<TarvoEngine::Sprite>& button);
