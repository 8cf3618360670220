#pragma once
// The front end's image holders: components whose object carries the UI
// image that shows a portrait, a badge or a grade.
#include "Platform/ScriptRuntime/Ref.h"

namespace TarvoEngine
{
    class Component;
    class Sprite;
}

namespace TarvoGame::ImageHolders
{
    // The sprite of the image on the holder's object; a missing holder or
    // image raises the null-reference error.
    void ShowSprite(const Ref<TarvoEngine::Component>& holder, const Ref<TarvoEngine::Sprite>& sprite);
}
