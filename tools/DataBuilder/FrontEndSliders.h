#pragma once
// A UI slider as the front end's screens and the level's pause page build
// it: the slider object (a track image and the toolkit's slider) at its
// place, a fill area inset 8 units on each side holding the fill image,
// and a handle area, the handle's width in from each end, holding the
// square handle image. The parts are named name + "FillArea", "Fill",
// "HandleArea" and "Handle". Tools and tests only.
#include <functional>
#include "Platform/ScriptRuntime/Ref.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Scripts/Engine/Rendering/Texture.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/ScriptedData.h"

// keepName: keeps a made name for as long as the level is described.
void AddFrontEndSlider(ScriptedLevel& level, const GameHudRect& place, const std::function<const char*(const core::string&)>& keepName);
// The images' sprites (the track and the fill sliced), the fill and handle
// rects, the handle as the target graphic, the range and the value at the
// minimum; false when a part is missing.
bool FillFrontEndSlider(const ScriptedLevelContents& contents, const char* name, float minimum, float maximum, const Ref<TarvoEngine::Sprite>& track,
    const Ref<TarvoEngine::Sprite>& fill, const Ref<TarvoEngine::Sprite>& handle);
