// The internal calls of the script Sprite, SpriteRenderer and
// Sprites.DataUtility: a sprite made from a texture region, its geometry
// and textures, a sprite renderer's sprite and colour, and the UV boxes,
// padding and minimum size the UI reads.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Runtime/Rendering/Sprites/SpriteRenderData.h"
#include "Runtime/Rendering/Sprites/SpriteRenderer.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrNull;
using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    // The packing mode (bits 0 and 1 of the settings) of a sprite packed
    // tightly rather than as a rectangle.
    constexpr uint32_t kSpritePackingModeMask = 3u;
    // Bit 0 set with bit 1 clear. Under the mask an unpacked sprite reads 0 and a rectangle-packed
    // one reads 3, so the test has to be equality with 1; looking at bit 0 alone would also catch
    // rectangle-packed sprites.
    constexpr uint32_t kSpritePackedTightly = 1u;

    // The dereference relies on NativeOrRaise not returning when there is no native sprite: a null
    // self raises NullReferenceException there, so callers can use the reference without a check
    // of their own.
    Sprite& ScriptedSprite(ScriptObject* self) { return *NativeOrRaise<Sprite>(self); }
    SpriteRenderer& ScriptedSpriteRenderer(ScriptObject* self) { return *NativeOrRaise<SpriteRenderer>(self); }

    // The region must lie inside the texture and pixels per unit be
    // positive; a missing texture makes no sprite and raises nothing.
    ScriptObject* CreateSprite(ScriptObject* texture, Rectf* rect, Vector2f* pivot, float pixelsPerUnit, uint32_t extrude, int32_t meshType, Vector4f* border)
    {
        // NativeOrNull instead of the raising form, and ahead of the other checks: with a null
        // texture, even a region that is too wide or a zero pixelsPerUnit gives back null quietly.
        Texture2D* source = NativeOrNull<Texture2D>(texture);
        if (source == nullptr)
            return nullptr;
        const int32_t width = source->GetDataWidth();
        const int32_t height = source->GetDataHeight();
        // Only the far edges are compared, and touching the border is allowed. On a 64 x 64
        // texture, x 16 with width 48 ends at 64 and passes, while y 1 with height 64 ends at 65
        // and raises.
        if (rect->x + rect->width > static_cast<float>(width) || rect->y + rect->height > static_cast<float>(height))
            Scripting::RaiseArgumentException(
                "Could not create sprite (%f, %f, %f, %f) from a %dx%d texture.", rect->x, rect->y, rect->width, rect->height, width, height);
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values; a plain test for less than or equal to zero would let NaN through.
        if (!(pixelsPerUnit > 0.0f))
            Scripting::RaiseArgumentException("PixelToUnits must be set to a positive non-zero value.");
        // Reached only when the checks above have passed, because a raise leaves the function. The
        // structs arrive by pointer from the script and are handed on by dereferencing.
        return WrapperOf(Sprite::CreateFromTexture(source, *rect, *pivot, pixelsPerUnit, extrude, meshType, *border));
    }

    // The struct getters write through out instead of returning. The right-hand side is evaluated
    // before the store, so when the sprite is missing the exception leaves the script's variable
    // as it was.
    void GetBounds(ScriptObject* self, AABB* out) { *out = ScriptedSprite(self).GetBounds(Vector2f(0.0f, 0.0f), false, false); }
    void GetSpriteRect(ScriptObject* self, Rectf* out) { *out = ScriptedSprite(self).GetRect(); }
    float GetPixelsPerUnit(ScriptObject* self) { return ScriptedSprite(self).GetPixelsToUnits(); }
    ScriptObject* GetSpriteTexture(ScriptObject* self) { return WrapperOf(ScriptedSprite(self).GetRenderData().GetTexture()); }
    ScriptObject* GetAlphaSplitTexture(ScriptObject* self) { return WrapperOf(ScriptedSprite(self).GetRenderData().GetAlphaTexture()); }

    void GetTextureRect(ScriptObject* self, Rectf* out)
    {
        // Taken by reference, so the packing test and the rectangle read below look at the same
        // render data without copying it.
        const SpriteRenderData& data = ScriptedSprite(self).GetRenderData();
        if ((data.settingsRaw & kSpritePackingModeMask) == kSpritePackedTightly)
            Scripting::RaiseTarvoException("Sprite is not rectangle-packed. TextureRect is invalid.");
        *out = data.textureRect;
    }

    bool GetPacked(ScriptObject* self) { return ScriptedSprite(self).GetRenderData().IsPacked(); }
    void GetBorder(ScriptObject* self, Vector4f* out) { *out = ScriptedSprite(self).GetBorder(); }

    ScriptObject* GetRendererSprite(ScriptObject* self)
    {
        // Naming the pointer type turns the stored reference into a Sprite pointer before
        // WrapperOf sees it. A renderer whose sprite was cleared gives null to the script and does
        // not raise.
        Sprite* sprite = ScriptedSpriteRenderer(self).GetSpriteReference();
        return WrapperOf(sprite);
    }

    void SetRendererSprite(ScriptObject* self, ScriptObject* sprite)
    {
        // The sprite travels as an instance ID, not through NativeOrRaise, so only a missing
        // renderer raises. A null sprite becomes instance ID 0, which is how a script clears the
        // renderer.
        ScriptedSpriteRenderer(self).SetSprite(PPtr<Sprite>(Scripting::GetInstanceIDFromObject(ToScriptingObject(sprite))));
    }

    void GetRendererColor(ScriptObject* self, ColorRGBAf* out) { *out = ScriptedSpriteRenderer(self).GetColor(); }
    // The colour alone; nothing else hears of the change.
    void SetRendererColor(ScriptObject* self, ColorRGBAf* color) { ScriptedSpriteRenderer(self).SetColor(*color); }

    void GetInnerUV(ScriptObject* sprite, Vector4f* out) { *out = ScriptedSprite(sprite).GetInnerUV(); }
    void GetOuterUV(ScriptObject* sprite, Vector4f* out) { *out = ScriptedSprite(sprite).GetOuterUV(); }
    void GetPadding(ScriptObject* sprite, Vector4f* out) { *out = ScriptedSprite(sprite).GetPadding(); }

    // Border left + right, bottom + top.
    void GetMinSize(ScriptObject* sprite, Vector2f* out)
    {
        // For a border of (4, 2, 6, 8) the sums are 4 + 6 = 10 across and 2 + 8 = 10 up.
        const Vector4f& border = ScriptedSprite(sprite).GetBorder();
        *out = Vector2f(border.x + border.z, border.y + border.w);
    }
}

// Ties script method names to the functions above. The names are plain strings, so the compiler
// can't notice a mismatch: renaming a script method or changing its parameters means changing the
// string or the function's signature here too.
void RegisterSpriteBindings()
{
    RegisterInternalCall("TarvoEngine.Sprite::INTERNAL_CALL_Create", &CreateSprite);
    // The INTERNAL_get_ names belong to getters that fill an out pointer, while the get_ names
    // return a number, a bool or an object directly.
    RegisterInternalCall("TarvoEngine.Sprite::INTERNAL_get_bounds", &GetBounds);
    RegisterInternalCall("TarvoEngine.Sprite::INTERNAL_get_rect", &GetSpriteRect);
    RegisterInternalCall("TarvoEngine.Sprite::get_pixelsPerUnit", &GetPixelsPerUnit);
    RegisterInternalCall("TarvoEngine.Sprite::get_texture", &GetSpriteTexture);
    RegisterInternalCall("TarvoEngine.Sprite::get_associatedAlphaSplitTexture", &GetAlphaSplitTexture);
    RegisterInternalCall("TarvoEngine.Sprite::INTERNAL_get_textureRect", &GetTextureRect);
    RegisterInternalCall("TarvoEngine.Sprite::get_packed", &GetPacked);
    RegisterInternalCall("TarvoEngine.Sprite::INTERNAL_get_border", &GetBorder);
    RegisterInternalCall("TarvoEngine.SpriteRenderer::GetSprite_INTERNAL", &GetRendererSprite);
    RegisterInternalCall("TarvoEngine.SpriteRenderer::SetSprite_INTERNAL", &SetRendererSprite);
    RegisterInternalCall("TarvoEngine.SpriteRenderer::INTERNAL_get_color", &GetRendererColor);
    RegisterInternalCall("TarvoEngine.SpriteRenderer::INTERNAL_set_color", &SetRendererColor);
    // The DataUtility calls are static on the script side, so the sprite is an ordinary argument
    // here. It still goes through ScriptedSprite and raises the same NullReferenceException when
    // null.
    RegisterInternalCall("TarvoEngine.Sprites.DataUtility::INTERNAL_CALL_GetInnerUV", &GetInnerUV);
    RegisterInternalCall("TarvoEngine.Sprites.DataUtility::INTERNAL_CALL_GetOuterUV", &GetOuterUV);
    RegisterInternalCall("TarvoEngine.Sprites.DataUtility::INTERNAL_CALL_GetPadding", &GetPadding);
    RegisterInternalCall("TarvoEngine.Sprites.DataUtility::Internal_GetMinSize", &GetMinSize);
}
