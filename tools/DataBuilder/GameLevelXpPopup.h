#pragma once
// The XP popup both enemy kinds show where they die: a pooled prefab with
// two text meshes in the built-in font (middle centre, about 12 screen
// pixels tall at the pixel camera's scale) drawn above the sprites, handed
// back to the effects pool after a fixed time.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"

struct ScriptedLevel;
struct ScriptedLevelContents;

extern const char kGameXpPopupName[];
extern const char kGameXpPopupTextName[];
extern const char kGameXpPopupAlternateTextName[];
// The popup's text colour, which a frame shows where an enemy died.
extern const ColorRGBA32 kGameXpPopupColor;
constexpr float kGameXpPopupLifetime = 1.0f;

// The prefab's objects, text meshes, renderers on the font material and
// behaviours.
void AddGameXpPopup(ScriptedLevel& level, int32_t fontMaterial);
// The popup's text meshes and lifetime; false when an object is missing.
bool FillGameXpPopup(const ScriptedLevelContents& contents);
