#pragma once
// "TarvoEngine.Texture" and "Texture2D", "TarvoEngine.Sprite" and
// "SpriteRenderer", and "TarvoEngine.Graphics": a texture's size, a
// sprite's texture, rectangle and bounds, the sprite a sprite renderer
// draws, and drawing a mesh at once with the active material pass. A
// member whose native side is not registered raises MissingMethodException.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Rendering/Renderer.h"

namespace TarvoEngine
{
    class Texture : public Object
    {
        TARVO_CLASS_NAMED(Texture, Object, "Texture", "TarvoEngine", kEngineImage)
    public:
        // In texels.
        int32_t get_width() { return Internal_GetWidth(RefTo(this)); }
        int32_t get_height() { return Internal_GetHeight(RefTo(this)); }

        static int32_t Internal_GetWidth(const Ref<Texture>& texture);
        static int32_t Internal_GetHeight(const Ref<Texture>& texture);
    };

    class Texture2D : public Texture
    {
        TARVO_CLASS_NAMED(Texture2D, Texture, "Texture2D", "TarvoEngine", kEngineImage)
    };

    class Sprite : public Object
    {
        TARVO_CLASS_NAMED(Sprite, Object, "Sprite", "TarvoEngine", kEngineImage)
    public:
        Ref<Texture2D> get_texture();
        // The sprite's rectangle inside its texture, in texels.
        Rect get_textureRect();
        // Its box in its own space, the pivot at the origin.
        Bounds get_bounds();
    };

    class SpriteRenderer : public Renderer
    {
        TARVO_CLASS_NAMED(SpriteRenderer, Renderer, "SpriteRenderer", "TarvoEngine", kEngineImage)
    public:
        Ref<Sprite> get_sprite() { return GetSprite_INTERNAL(); }
        Ref<Sprite> GetSprite_INTERNAL();
    };

    class Graphics : public ScriptObject
    {
        TARVO_CLASS_NAMED(Graphics, ScriptObject, "Graphics", "TarvoEngine", kEngineImage)
    public:
        // The whole mesh, or one submesh, with the pass SetPass activated.
        static void DrawMeshNow(const Ref<Mesh>& mesh, Matrix4x4 matrix) { DrawMeshNow(mesh, matrix, -1); }
        static void DrawMeshNow(const Ref<Mesh>& mesh, Matrix4x4 matrix, int32_t materialIndex);
    };
}
