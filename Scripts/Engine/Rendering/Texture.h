#pragma once
// "TarvoEngine.Texture" and "Texture2D", "TarvoEngine.Sprite" and
// "SpriteRenderer", and "TarvoEngine.Graphics": a texture's size, a sprite
// made from a texture region, a sprite's textures, rectangles, bounds,
// pixels per unit, packing and border, the sprite and tint a sprite
// renderer draws with, and drawing a mesh at once with the active material
// pass. A member whose native side is not registered raises
// MissingMethodException.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector4.h"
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

    enum class SpriteMeshType : int32_t
    {
        FullRect = 0,
        Tight = 1
    };

    class Sprite : public Object
    {
        TARVO_CLASS_NAMED(Sprite, Object, "Sprite", "TarvoEngine", kEngineImage)
    public:
        // A sprite over a region of the texture (texels), the pivot a
        // fraction of the region; 100 pixels per unit, no extrusion, the
        // tight mesh and no border unless given. Null for a null texture; a
        // region outside the texture or pixels per unit not above 0 raise
        // ArgumentException.
        static Ref<Sprite> Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot);
        static Ref<Sprite> Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, float pixelsPerUnit);
        static Ref<Sprite> Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude);
        static Ref<Sprite> Create(const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude, SpriteMeshType meshType);
        static Ref<Sprite> Create(
            const Ref<Texture2D>& texture, Rect rect, Vector2 pivot, float pixelsPerUnit, uint32_t extrude, SpriteMeshType meshType, Vector4 border);

        Ref<Texture2D> get_texture();
        Ref<Texture2D> get_associatedAlphaSplitTexture();
        // The sprite's rectangle inside its texture, in texels; a sprite
        // packed tightly raises TarvoException.
        Rect get_textureRect();
        // Its box in its own space, the pivot at the origin.
        Bounds get_bounds();
        // Its region of the source texture, in pixels.
        Rect get_rect();
        float get_pixelsPerUnit();
        bool get_packed();
        // Left, bottom, right, top, in pixels.
        Vector4 get_border();
    };

    class SpriteRenderer : public Renderer
    {
        TARVO_CLASS_NAMED(SpriteRenderer, Renderer, "SpriteRenderer", "TarvoEngine", kEngineImage)
    public:
        Ref<Sprite> get_sprite() { return GetSprite_INTERNAL(); }
        void set_sprite(const Ref<Sprite>& sprite) { SetSprite_INTERNAL(sprite); }
        Color get_color();
        // Only the tint changes.
        void set_color(Color color);
        Ref<Sprite> GetSprite_INTERNAL();
        void SetSprite_INTERNAL(const Ref<Sprite>& sprite);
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
