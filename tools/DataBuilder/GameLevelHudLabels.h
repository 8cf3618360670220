#pragma once
// The HUD's labels, in the built-in font: the kill and prisoner counters in
// a row laid out by a horizontal group at the screen's upper left, the
// playing character's name and the difficulty on the back panel, and the
// level flow's message line on a sliced panel at the top centre that a
// padded group and a content fitter widen with its text. The health meter's
// labels are these texts (its mirrored text an inactive one), and the level
// manager shows its start text on the message line. Added by the HUD's
// images, after the back panel. Tools and tests only.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Core/Math/Color.h"
#include "tools/DataBuilder/ScriptedData.h"

class Sprite;

namespace TarvoEngine
{
    class Font;
}

extern const char kGameHudCountersName[];
extern const char kGameHudKillsName[];
extern const char kGameHudPrisonersName[];
extern const char kGameHudCharacterNameName[];
extern const char kGameHudDifficultyName[];
extern const char kGameHudMessagePanelName[];
extern const char kGameHudMessageName[];
// Below the minimap: how many of the level's enemies are left to kill.
extern const char kGameHudKillsLeftName[];
constexpr int32_t kGameLevelKillTarget = 3;
// Every label's colour.
extern const ColorRGBA32 kGameHudTextColour;
// What the message line shows from half a second into the level, for three
// seconds.
extern const char kGameLevelStartText[];

// The script object of the built-in font's stand-in (none for 0).
Ref<TarvoEngine::Font> GameHudFont(int32_t builtinFont);

// builtinFont: the instance id of the built-in font's stand-in; 0 leaves the
// labels without a font.
void AddGameLevelHudLabels(ScriptedLevel& level, int32_t builtinFont, Sprite* panelSprite);
