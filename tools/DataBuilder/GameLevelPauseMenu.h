#pragma once
// The level's pause menu on the HUD canvas, of the UI toolkit's controls:
// at the upper left, below the counters, a pause button (a sliced panel
// tinted by its state) that pauses and shows the hidden pause panel with
// Resume selected; on the panel a column of Resume, Exit and Options
// buttons with vertical navigation; Options shows the panel's second page
// through a stored call (its object's SetActive with true), whose Back
// button hides it again (SetActive with false). The page holds the music
// and effects sliders (-80 to 0 dB) that set and store the volumes in the
// level's mixer, showing the stored ones when it first opens, and the
// level's results as a scrolling list (GameLevelPauseList.h). Each label is
// a text in the built-in font.
// Tools and tests only.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "tools/DataBuilder/ScriptedData.h"

namespace TarvoEngine
{
    class Font;
}

class Sprite;

extern const char kGamePauseButtonName[];
extern const char kGamePausePanelName[];
extern const char kGamePauseResumeName[];
extern const char kGamePauseExitName[];
extern const char kGamePauseOptionsName[];
extern const char kGamePauseOptionsPageName[];
extern const char kGamePauseBackName[];
extern const char kGamePauseMusicSliderName[];
extern const char kGamePauseEffectsSliderName[];

// The tint of a highlighted (selected) pause-menu button.
constexpr float kGamePauseHighlight[4] = { 1.0f, 0.8f, 0.3f, 1.0f };

// The menu's text on the object: its content, font, size and alignment (a
// TextAnchor), no raycast target; false without a text there.
bool FillGamePauseText(const ScriptedLevelContents& contents, const char* name, const char* content, const Ref<TarvoEngine::Font>& font, int32_t size,
    int32_t alignment);

// builtinFont: the instance id of the built-in font's stand-in;
// panelSprite: the UI sheet's sliced panel.
void AddGameLevelPauseMenu(ScriptedLevel& level, int32_t builtinFont, Sprite* panelSprite);
