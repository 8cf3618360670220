/*
 * Carries script-side texture calls over to the engine's native functions. The forwarding methods
 * each hold a function-local static ICall, built the first time the method runs and reused
 * afterwards, whose string names the native function by its full script signature. Enums cross as
 * int32_t, while vectors, colours and rectangles go through native structures on the stack and
 * cross by pointer. The size setters differ by class: the base versions raise and RenderTexture
 * overrides them, which its Ctor relies on once it has created the native object.
 */
#include "Scripts/Engine/Rendering/Texture.h"

#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Scripts/Engine/Application/SystemInfo.h"

namespace TarvoEngine
{
    namespace
    {
        constexpr int32_t kLinearColorSpace = 1;

        // Shared by both base setters; noreturn holds because Raise leaves by exception, so no
        // caller continues past it.
        [[noreturn]] void RaiseFixedSize()
        {
            Raise(New<::Exception>(String::NewFromUTF8("The size of this texture cannot be changed: only a render texture's width and height can be set.")));
        }
    }

    // The value is ignored: even setting the current size raises. The setters are virtual, so a
    // call through a Texture reference raises for a Texture2D but reaches the override for a
    // RenderTexture.
    void Texture::set_width(int32_t) { RaiseFixedSize(); }
    void Texture::set_height(int32_t) { RaiseFixedSize(); }

    void Texture::set_filterMode(FilterMode mode)
    {
        static ICall<void(Ref<Texture>, int32_t)> s_Call{ "TarvoEngine.Texture::set_filterMode(TarvoEngine.FilterMode)" };
        // FilterMode is declared over int32_t, so the cast keeps the number: Trilinear crosses as
        // 2. No range check is made here.
        s_Call(this, static_cast<int32_t>(mode));
    }

    TextureWrapMode Texture::get_wrapMode()
    {
        static ICall<int32_t(Ref<Texture>)> s_Call{ "TarvoEngine.Texture::get_wrapMode()" };
        // The cast is unchecked: 1 becomes Clamp, and a number with no enumerator would be
        // returned as it is.
        return static_cast<TextureWrapMode>(s_Call(this));
    }

    void Texture::set_wrapMode(TextureWrapMode mode)
    {
        static ICall<void(Ref<Texture>, int32_t)> s_Call{ "TarvoEngine.Texture::set_wrapMode(TarvoEngine.TextureWrapMode)" };
        s_Call(this, static_cast<int32_t>(mode));
    }

    Vector2 Texture::get_texelSize()
    {
        static ICall<void(Ref<Texture>, Vector2f*)> s_Call{ "TarvoEngine.Texture::INTERNAL_get_texelSize(TarvoEngine.Vector2&)" };
        // The native side writes its result through this pointer. A texture of 64 by 32 gives
        // (0.015625, 0.03125).
        Vector2f size(0.0f, 0.0f);
        s_Call(this, &size);
        return Vector2(size.x, size.y);
    }

    void Texture2D::SetPixel(int32_t x, int32_t y, Color color)
    {
        // The INTERNAL_CALL_ signatures list the texture as their first parameter, whereas
        // instance signatures such as set_filterMode leave it out. The C++ template arguments
        // start with the object in both cases, so string and template must be edited with that
        // difference in mind.
        static ICall<void(Ref<Texture2D>, int32_t, int32_t, ColorRGBAf*)> s_Call{
            "TarvoEngine.Texture2D::INTERNAL_CALL_SetPixel(TarvoEngine.Texture2D,System.Int32,System.Int32,TarvoEngine.Color&)" };
        // The native copy lives on this stack frame, so its address is good only for the duration
        // of the call. Nothing here calls Apply.
        ColorRGBAf native = ToNative(color);
        s_Call(this, x, y, &native);
    }

    Color Texture2D::GetPixelBilinear(float u, float v)
    {
        static ICall<void(Ref<Texture2D>, float, float, ColorRGBAf*)> s_Call{
            "TarvoEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear(TarvoEngine.Texture2D,System.Single,System.Single,TarvoEngine.Color&)" };
        // Filled in by the native call; u and v are passed on without clamping or wrapping.
        ColorRGBAf native(0.0f, 0.0f, 0.0f, 0.0f);
        s_Call(this, u, v, &native);
        return Color(native.r, native.g, native.b, native.a);
    }

    // All three Ctor forms end here: Ctor(64, 32) becomes format 4 with mipmap true, then linear
    // false, then a default ScriptIntPtr. The two neighbouring bools would still compile if
    // swapped, so keep their order in step with the signature.
    void Texture2D::Internal_Create(const Ref<Texture2D>& self, int32_t width, int32_t height, int32_t format, bool mipmap, bool linear, ScriptIntPtr nativeTexture)
    {
        static ICall<void(Ref<Texture2D>, int32_t, int32_t, int32_t, bool, bool, ScriptIntPtr)> s_Call{
            "TarvoEngine.Texture2D::Internal_Create(TarvoEngine.Texture2D,System.Int32,System.Int32,TarvoEngine.TextureFormat,System.Boolean,System.Boolean,"
            "System.IntPtr)" };
        s_Call(self, width, height, format, mipmap, linear, nativeTexture);
    }

    Ref<Texture2D> Texture2D::get_whiteTexture()
    {
        static ICall<Ref<Texture2D>()> s_Call{ "TarvoEngine.Texture2D::get_whiteTexture()" };
        return s_Call();
    }

    // Both SetPixels32 forms end here, the shorter one with level 0. The array's length and a null
    // array are not checked on this side.
    void Texture2D::SetAllPixels32(const Ref<Array<Color32>>& colors, int32_t miplevel)
    {
        static ICall<void(Ref<Texture2D>, Ref<Array<Color32>>, int32_t)> s_Call{ "TarvoEngine.Texture2D::SetAllPixels32(TarvoEngine.Color32[],System.Int32)" };
        s_Call(this, colors, miplevel);
    }

    Ref<Array<Color32>> Texture2D::GetPixels32(int32_t miplevel)
    {
        static ICall<Ref<Array<Color32>>(Ref<Texture2D>, int32_t)> s_Call{ "TarvoEngine.Texture2D::GetPixels32(System.Int32)" };
        return s_Call(this, miplevel);
    }

    // The form without arguments passes true, false. Both flags are bool, so the compiler would
    // not notice a swap.
    void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
    {
        static ICall<void(Ref<Texture2D>, bool, bool)> s_Call{ "TarvoEngine.Texture2D::Apply(System.Boolean,System.Boolean)" };
        s_Call(this, updateMipmaps, makeNoLongerReadable);
    }

    void Texture2D::ReadPixels(Rect source, int32_t destX, int32_t destY, bool recalculateMipMaps)
    {
        static ICall<void(Ref<Texture2D>, Rectf*, int32_t, int32_t, bool)> s_Call{
            "TarvoEngine.Texture2D::INTERNAL_CALL_ReadPixels(TarvoEngine.Texture2D,TarvoEngine.Rect&,System.Int32,System.Int32,System.Boolean)" };
        // Built from origin and size, not from two corners: x 10, y 20, width 100, height 50 cross
        // as those four numbers. Fractions are kept here, so the truncation to whole pixels is
        // left to the native side.
        Rectf rect(source.get_x(), source.get_y(), source.get_width(), source.get_height());
        s_Call(this, &rect, destX, destY, recalculateMipMaps);
    }

    Ref<Array<uint8_t>> Texture2D::EncodeToPNG()
    {
        static ICall<Ref<Array<uint8_t>>(Ref<Texture2D>)> s_Call{ "TarvoEngine.Texture2D::EncodeToPNG()" };
        return s_Call(this);
    }

    void RenderTexture::Ctor(int32_t width, int32_t height, int32_t depth, int32_t format)
    {
        // Has to come first: every call below hands this same object to native code, which needs
        // the native texture to exist.
        Internal_CreateRenderTexture(RefTo(this));
        // Ctor is an ordinary method, so this virtual call reaches the RenderTexture override and
        // not the base version that raises.
        set_width(width);
        set_height(height);
        set_depth(depth);
        set_format(format);
        // In any other colour space no call is made, and the setting stays as creation left it.
        if (QualitySettings::get_activeColorSpace() == kLinearColorSpace)
            Internal_SetSRGBReadWrite(RefTo(this), true);
    }

    void RenderTexture::set_depth(int32_t bits)
    {
        static ICall<void(Ref<RenderTexture>, int32_t)> s_Call{ "TarvoEngine.RenderTexture::set_depth(System.Int32)" };
        s_Call(this, bits);
    }

    void RenderTexture::set_format(int32_t format)
    {
        static ICall<void(Ref<RenderTexture>, int32_t)> s_Call{ "TarvoEngine.RenderTexture::set_format(TarvoEngine.RenderTextureFormat)" };
        s_Call(this, format);
    }

    void RenderTexture::Internal_CreateRenderTexture(const Ref<RenderTexture>& self)
    {
        static ICall<void(Ref<RenderTexture>)> s_Call{ "TarvoEngine.RenderTexture::Internal_CreateRenderTexture(TarvoEngine.RenderTexture)" };
        s_Call(self);
    }

    // Hides the base class's function of the same name, so the unqualified call in RenderTexture's
    // get_width resolves to this one. That is why get_width and get_height are overridden even
    // though their bodies read the same as the base ones.
    int32_t RenderTexture::Internal_GetWidth(const Ref<RenderTexture>& self)
    {
        static ICall<int32_t(Ref<RenderTexture>)> s_Call{ "TarvoEngine.RenderTexture::Internal_GetWidth(TarvoEngine.RenderTexture)" };
        return s_Call(self);
    }

    int32_t RenderTexture::Internal_GetHeight(const Ref<RenderTexture>& self)
    {
        static ICall<int32_t(Ref<RenderTexture>)> s_Call{ "TarvoEngine.RenderTexture::Internal_GetHeight(TarvoEngine.RenderTexture)" };
        return s_Call(self);
    }

    // Reached through the virtual set_width; zero and negative sizes are passed on unchecked.
    void RenderTexture::Internal_SetWidth(const Ref<RenderTexture>& self, int32_t width)
    {
        static ICall<void(Ref<RenderTexture>, int32_t)> s_Call{ "TarvoEngine.RenderTexture::Internal_SetWidth(TarvoEngine.RenderTexture,System.Int32)" };
        s_Call(self, width);
    }

    void RenderTexture::Internal_SetHeight(const Ref<RenderTexture>& self, int32_t height)
    {
        static ICall<void(Ref<RenderTexture>, int32_t)> s_Call{ "TarvoEngine.RenderTexture::Internal_SetHeight(TarvoEngine.RenderTexture,System.Int32)" };
        s_Call(self, height);
    }

    void RenderTexture::Internal_SetSRGBReadWrite(const Ref<RenderTexture>& self, bool sRGB)
    {
        static ICall<void(Ref<RenderTexture>, bool)> s_Call{ "TarvoEngine.RenderTexture::Internal_SetSRGBReadWrite(TarvoEngine.RenderTexture,System.Boolean)" };
        s_Call(self, sRGB);
    }
}
