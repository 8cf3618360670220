#pragma once
// "TarvoEngine.Sprites.DataUtility": what the UI reads of a sprite to lay out
// its images: the texture-space boxes of the whole sprite and of its inner
// (border-free) part, the margins packing trimmed and the smallest size the
// border allows.
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Scripts/Engine/Rendering/Texture.h"

namespace TarvoEngine::Sprites
{
    class DataUtility : public ScriptObject
    {
        TARVO_CLASS_NAMED(DataUtility, ScriptObject, "DataUtility", "TarvoEngine.Sprites", kEngineImage)
    public:
        // Left, bottom, right, top in texture space.
        static Vector4 GetInnerUV(const Ref<Sprite>& sprite);
        static Vector4 GetOuterUV(const Ref<Sprite>& sprite);
        // Left, bottom, right, top in pixels.
        static Vector4 GetPadding(const Ref<Sprite>& sprite);
        // Border left + right, bottom + top.
        static Vector2 GetMinSize(const Ref<Sprite>& sprite);
    };
}

class ScriptRegistration;

// SpriteMeshType and Sprites.DataUtility.
void RegisterSpriteScriptClasses(ScriptRegistration& r);
