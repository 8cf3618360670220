#pragma once
// "TarvoEngine.Sprite" and "TarvoEngine.SpriteRenderer": the members the
// pixel snappers read. Their native side comes with the sprite modules;
// until those register them they raise MissingMethodException.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Rendering/Renderer.h"

namespace TarvoEngine
{
    class Sprite : public Object
    {
        TARVO_CLASS_NAMED(Sprite, Object, "Sprite", "TarvoEngine", kEngineImage)
    public:
        // The sprite's bounding box in its own space, pivot at the origin.
        Bounds get_bounds();
    };

    class SpriteRenderer : public Renderer
    {
        TARVO_CLASS_NAMED(SpriteRenderer, Renderer, "SpriteRenderer", "TarvoEngine", kEngineImage)
    public:
        // The sprite drawn, or null.
        Ref<Sprite> get_sprite();
    };
}
