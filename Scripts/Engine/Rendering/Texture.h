#pragma once
// "TarvoEngine.Texture", "Texture2D" and "RenderTexture",
// "TarvoEngine.Sprite" and "SpriteRenderer", and "TarvoEngine.Graphics": a
// texture's size; creating 2D textures, their pixels, reading the render
// target back and PNG encoding; creating render textures; a sprite made from a texture region, a sprite's textures, rectangles, bounds,
// pixels per unit, packing and border, the sprite and tint a sprite
// renderer draws with, and drawing a mesh at once with the active material
// pass. A member whose native side is not registered raises
// MissingMethodException.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Bounds.h"
#include "Scripts/Engine/Math/Color.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector4.h"
#include "Scripts/Engine/Rendering/Renderer.h"

namespace TarvoEngine
{
    enum class FilterMode : int32_t
    {
        Point = 0,
        Bilinear = 1,
        Trilinear = 2,
    };

    enum class TextureWrapMode : int32_t
    {
        Repeat = 0,
        Clamp = 1,
    };

    class Texture : public Object
    {
        TARVO_CLASS_NAMED(Texture, Object, "Texture", "TarvoEngine", kEngineImage)
    public:
        // In texels.
        virtual int32_t get_width() { return Internal_GetWidth(RefTo(this)); }
        virtual int32_t get_height() { return Internal_GetHeight(RefTo(this)); }
        // Only a render texture's size can be set; any other raises.
        virtual void set_width(int32_t value);
        virtual void set_height(int32_t value);
        // Sampler settings; a change reaches the device at once.
        void set_filterMode(FilterMode mode);
        TextureWrapMode get_wrapMode();
        void set_wrapMode(TextureWrapMode mode);
        // 1 / width and 1 / height of the data.
        Vector2 get_texelSize();

        static int32_t Internal_GetWidth(const Ref<Texture>& texture);
        static int32_t Internal_GetHeight(const Ref<Texture>& texture);
    };

    class Texture2D : public Texture
    {
        TARVO_CLASS_NAMED(Texture2D, Texture, "Texture2D", "TarvoEngine", kEngineImage)
    public:
        // RGBA32 with mip maps unless given; sRGB unless linear. Invalid
        // parameters raise TarvoException and leave no texture.
        void Ctor(int32_t width, int32_t height) { Ctor(width, height, kDefaultFormat, true); }
        void Ctor(int32_t width, int32_t height, int32_t format, bool mipmap) { Ctor(width, height, format, mipmap, false); }
        void Ctor(int32_t width, int32_t height, int32_t format, bool mipmap, bool linear)
        {
            Internal_Create(RefTo(this), width, height, format, mipmap, linear, ScriptIntPtr{});
        }
        static void Internal_Create(const Ref<Texture2D>& self, int32_t width, int32_t height, int32_t format, bool mipmap, bool linear, ScriptIntPtr nativeTexture);
        static Ref<Texture2D> get_whiteTexture();

        void SetPixel(int32_t x, int32_t y, Color color);
        Color GetPixelBilinear(float u, float v);

        // The pixel members raise TarvoException on a texture that is not
        // readable; a bad mip level is logged (GetPixels32 gives null).
        void SetPixels32(const Ref<Array<Color32>>& colors) { SetAllPixels32(colors, 0); }
        void SetPixels32(const Ref<Array<Color32>>& colors, int32_t miplevel) { SetAllPixels32(colors, miplevel); }
        void SetAllPixels32(const Ref<Array<Color32>>& colors, int32_t miplevel);
        Ref<Array<Color32>> GetPixels32() { return GetPixels32(0); }
        Ref<Array<Color32>> GetPixels32(int32_t miplevel);
        void Apply() { Apply(true, false); }
        void Apply(bool updateMipmaps, bool makeNoLongerReadable);
        // The rectangle of the current render target, truncated to whole
        // pixels, written at (destX, destY).
        void ReadPixels(Rect source, int32_t destX, int32_t destY) { ReadPixels(source, destX, destY, true); }
        void ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps);
        // Null when the encoding fails.
        Ref<Array<uint8_t>> EncodeToPNG();

    private:
        static constexpr int32_t kDefaultFormat = 4;
    };

    class RenderTexture : public Texture
    {
        TARVO_CLASS_NAMED(RenderTexture, Texture, "RenderTexture", "TarvoEngine", kEngineImage)
    public:
        // Size, then depth bits, format, and sRGB reads and writes in the
        // linear colour space; nothing reaches the device until first use.
        void Ctor(int32_t width, int32_t height, int32_t depth, int32_t format);
        int32_t get_width() override { return Internal_GetWidth(RefTo(this)); }
        int32_t get_height() override { return Internal_GetHeight(RefTo(this)); }
        void set_width(int32_t value) override { Internal_SetWidth(RefTo(this), value); }
        void set_height(int32_t value) override { Internal_SetHeight(RefTo(this), value); }
        // 0 bits or less: no depth buffer; up to 16 and more take the two
        // depth-buffer formats.
        void set_depth(int32_t bits);
        void set_format(int32_t format);

        static void Internal_CreateRenderTexture(const Ref<RenderTexture>& self);
        static int32_t Internal_GetWidth(const Ref<RenderTexture>& self);
        static int32_t Internal_GetHeight(const Ref<RenderTexture>& self);
        static void Internal_SetWidth(const Ref<RenderTexture>& self, int32_t width);
        static void Internal_SetHeight(const Ref<RenderTexture>& self, int32_t height);
        static void Internal_SetSRGBReadWrite(const Ref<RenderTexture>& self, bool sRGB);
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

        // Reads the engine's instance limit into the static below.
        static void StaticCtor();
        static int32_t Internal_GetMaxDrawMeshInstanceCount();
        // Runs the class initialiser first.
        static void Internal_DrawMeshNow2(const Ref<Mesh>& mesh, int32_t materialIndex, Matrix4x4 matrix);

        // The most instances one instanced mesh draw takes.
        static inline int32_t kMaxDrawMeshInstanceCount = 0;
    };
}
