// The internal calls of the script Texture, Texture2D and RenderTexture: a
// texture's size and sampler settings; creating a 2D texture, its pixels
// (only while the texture keeps a readable memory copy), reading the current
// render target back and encoding to PNG; creating a render texture and
// setting its size, depth buffer, format and sRGB mode before it exists on
// the device.
#include "Runtime/Scripting/Bindings/Rendering/RenderingBindings.h"

#include <algorithm>
#include <cstring>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/BuiltinTextures/BuiltinTextures.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

using Bindings::NativeOrRaise;
using Bindings::WrapperOf;

namespace
{
    constexpr int32_t kPNGEncoding = 0;

    // Asks for the base type, as the size and sampler calls are registered on the script's Texture
    // rather than on one kind of texture.
    Texture& TextureOf(ScriptObject* self) { return *NativeOrRaise<Texture>(self); }
    RenderTexture& RenderTextureOf(ScriptObject* self) { return *NativeOrRaise<RenderTexture>(self); }

    // The 2D texture of a pixel member; raises before any pixel is touched
    // when the texture keeps no memory copy scripts may use.
    Texture2D& ReadableTexture2D(ScriptObject* self)
    {
        // Two failures in a fixed order: a missing native texture raises NullReferenceException
        // here, and only then can the readable flag and the name for the message be read.
        Texture2D& texture = *NativeOrRaise<Texture2D>(self);
        if (!texture.GetIsReadable())
            Scripting::RaiseTarvoException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can make the texture "
                                           "readable in the Texture Import Settings.",
                texture.GetName());
        return texture;
    }

    int32_t GetWidth(ScriptObject* texture) { return TextureOf(texture).GetDataWidth(); }
    int32_t GetHeight(ScriptObject* texture) { return TextureOf(texture).GetDataHeight(); }
    void SetFilterMode(ScriptObject* self, int32_t mode) { TextureOf(self).SetFilterMode(mode); }
    int32_t GetWrapMode(ScriptObject* self) { return TextureOf(self).GetWrapMode(); }
    void SetWrapMode(ScriptObject* self, int32_t mode) { TextureOf(self).SetWrapMode(mode); }
    void GetTexelSize(ScriptObject* self, Vector2f* out) { *out = TextureOf(self).GetTexelSize(); }

    // Gives an existing script object its native texture. The wrapper is linked only once
    // initialisation has succeeded, so a failed creation leaves it without a native object.
    void CreateTexture2D(ScriptObject* self, int32_t width, int32_t height, int32_t format, bool mipmap, bool linear, ScriptIntPtr nativeTexture)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(&TypeRecords::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
        if (texture == nullptr)
            return;
        // Comes before InitTexture, which then applies the requested size and format on top of the
        // reset state.
        texture->Reset();
        // The mipmap choice becomes an option bit, and the script's integer handle is turned back
        // into a pointer.
        if (!texture->InitTexture(width, height, format, mipmap ? Texture2D::kMipmapMask : 0, 1, -1, reinterpret_cast<void*>(nativeTexture.value)))
        {
            // Has to come before the raise, which leaves the function: nothing else holds this
            // object yet, so it would be left behind otherwise.
            DestroyOneObject(texture);
            Scripting::RaiseTarvoException("Failed to create texture because of invalid parameters.");
        }
        // The sense is inverted: a linear texture stores 0 and any other stores 1.
        texture->SetStoredColorSpace(linear ? 0 : 1);
        // Linked ahead of AwakeAfterLoad, so the native object already has its script wrapper
        // while it awakes.
        Scripting::LinkWrapperToObject(ToScriptingObject(self), *texture);
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    }

    // Wraps the built-in texture; no new texture is made for the script.
    ScriptObject* GetWhiteTexture2D() { return WrapperOf(GetWhiteTexture()); }

    void SetPixel(ScriptObject* self, int32_t x, int32_t y, ColorRGBAf* color) { ReadableTexture2D(self).SetPixel(0, x, y, *color); }
    void GetPixelBilinear(ScriptObject* self, float u, float v, ColorRGBAf* out) { *out = ReadableTexture2D(self).GetPixelBilinear(0, u, v); }

    // Bad levels are logged, not raised; the log names the valid range.
    bool CheckMipLevel(const Texture2D& texture, int32_t mip, const char* member)
    {
        // Levels count from 0, so the count itself is already out of range: with three levels, 0,
        // 1 and 2 pass and 3 is refused.
        const int32_t count = texture.CountDataMipmaps();
        if (mip >= 0 && mip < count)
            return true;
        // The instance ID ties the log entry to the texture concerned.
        ErrorString(FormatString("%s failed: invalid miplevel, must be between 0 and %d", member, count).c_str(), texture.GetInstanceID());
        return false;
    }

    void SetAllPixels32(ScriptObject* self, ScriptObject* colors, int32_t mip)
    {
        // The readable check raises, whereas a bad level only logs and returns. It goes first, so
        // an unreadable texture raises whatever level was asked for.
        Texture2D& texture = ReadableTexture2D(self);
        if (!CheckMipLevel(texture, mip, "SetPixels32"))
            return;
        const ScriptingObjectPtr array = ToScriptingObject(colors);
        const int32_t count = Scripting::GetArrayLength(array);
        // An empty array has no element 0 to point at, so null goes along with a count of 0. The 4
        // is the size in bytes of one Color32 element and must match ColorRGBA32.
        texture.SetPixels32(mip, count != 0 ? static_cast<const ColorRGBA32*>(Scripting::GetArrayElementPtr(array, 0, 4)) : nullptr, count);
    }

    // The stored image's format when there is one; compressed formats read
    // whole blocks, so a level smaller than a block still counts one.
    ScriptObject* GetPixels32(ScriptObject* self, int32_t mip)
    {
        Texture2D& texture = ReadableTexture2D(self);
        if (!CheckMipLevel(texture, mip, "GetPixels32"))
            return nullptr;
        const SharedTextureData* data = texture.GetSharedTextureData();
        // The smallest width and height, in pixels, that the format can be read in; it serves as
        // the lower bound for both sides below.
        const int32_t block = GetTextureFormatMinDecompressSize(data != nullptr ? data->GetFormat() : texture.GetTextureFormat());
        // With a block of 4, level 2 of an 8 x 8 texture is 2 x 2 but counts as 4 x 4 = 16 pixels.
        // With a block of 1, level 5 of a 64 x 16 texture shifts to 2 and 0, and the bound makes
        // that 2 x 1 = 2 rather than nothing.
        const int32_t count = std::max(texture.GetDataWidth() >> mip, block) * std::max(texture.GetDataHeight() >> mip, block);
        ScriptingObjectPtr array = Scripting::NewArray(GetEngineScriptClasses().Class(kEngineScript_Color32), 4, count);
        // The fill is skipped when there is no array or no element to point at. The count passed
        // on is the one the array was made with, so the native side knows how much room it has.
        if (array != nullptr && count != 0)
            texture.GetPixels32(mip, static_cast<ColorRGBA32*>(Scripting::GetArrayElementPtr(array, 0, 4)), count);
        return ToScriptObject(array);
    }

    // A texture that is already unreadable raises here, before Apply is reached.
    void Apply(ScriptObject* self, bool updateMipmaps, bool makeNoLongerReadable) { ReadableTexture2D(self).Apply(updateMipmaps, makeNoLongerReadable); }

    // The rectangle's corners and sides truncated toward zero; the device
    // says whether rows come back flipped.
    void ReadPixels(ScriptObject* self, Rectf* source, int32_t destinationX, int32_t destinationY, bool recalculateMipmaps)
    {
        Texture2D& texture = ReadableTexture2D(self);
        const bool flipped = GetGfxDevice().GetProjectionFlip();
        // Bit 0 asks for flipped rows and bit 8 for rebuilt mipmaps, so both together give 0x101.
        const uint16_t flags = static_cast<uint16_t>((flipped ? 1u : 0u) | (recalculateMipmaps ? 0x100u : 0u));
        // Position and size are cut separately, so fractions are not carried over: x 1.6 with
        // width 2.6 reads 2 pixels from column 1, although the far edge was at 4.2.
        texture.ReadPixels(0, static_cast<int32_t>(source->x), static_cast<int32_t>(source->y), static_cast<int32_t>(source->width),
            static_cast<int32_t>(source->height), destinationX, destinationY, flags);
    }

    ScriptObject* EncodeToPNG(ScriptObject* self)
    {
        Texture2D& texture = ReadableTexture2D(self);
        // Temporary memory that lives only for this call, which is why the bytes are copied into a
        // script array before returning.
        dynamic_array<uint8_t> png(kMemTempAlloc);
        // A failed encode gives the script null, not an exception; only an unreadable texture
        // raises.
        if (!texture.EncodeTo(png, kPNGEncoding, 0))
            return nullptr;
        ScriptingObjectPtr array = Scripting::NewArray(GetCorlibScriptClasses().byte, 1, static_cast<int32_t>(png.size()));
        // Without an array or any bytes there is no first element to copy to. The element size of
        // 1 makes the array length equal to the byte count.
        if (array != nullptr && !png.empty())
            memcpy(Scripting::GetArrayElementPtr(array, 0, 1), png.data(), png.size());
        return ToScriptObject(array);
    }

    // Takes no size or format: the script object gets a native render texture in its reset state,
    // and the setters registered below fill in the rest.
    void CreateRenderTexture(ScriptObject* self)
    {
        RenderTexture* texture = static_cast<RenderTexture*>(Object::Produce(&TypeRecords::RenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        if (texture == nullptr)
            return;
        // The mark is set before Reset and AwakeAfterLoad, so both run on a texture already known
        // to come from a script.
        texture->MarkCreatedFromScript();
        texture->Reset();
        texture->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // Comes last, so until this point the script object has no native texture. If Produce gave
        // nothing, it stays that way and later calls on it raise.
        Scripting::LinkWrapperToObject(ToScriptingObject(self), *texture);
    }

    // Asks the render texture for its own width, where the general getter above reads the data
    // width.
    int32_t GetRenderTextureWidth(ScriptObject* texture) { return RenderTextureOf(texture).GetWidth(); }
    int32_t GetRenderTextureHeight(ScriptObject* texture) { return RenderTextureOf(texture).GetHeight(); }
    void SetRenderTextureWidth(ScriptObject* texture, int32_t width) { RenderTextureOf(texture).SetWidth(width); }
    void SetRenderTextureHeight(ScriptObject* texture, int32_t height) { RenderTextureOf(texture).SetHeight(height); }
    void SetSRGBReadWrite(ScriptObject* texture, bool sRGB) { RenderTextureOf(texture).SetSRGBReadWrite(sRGB); }

    // Requested bits to the depth-buffer format: none, up to 16 bits, more.
    void SetDepth(ScriptObject* self, int32_t bits) { RenderTextureOf(self).SetDepthFormat(bits <= 0 ? 0 : bits <= 16 ? 1 : 2); }
    // The script's format number is handed on unchanged, unlike the depth, which is first mapped
    // from bits to a format.
    void SetFormat(ScriptObject* self, int32_t format) { RenderTextureOf(self).SetColorFormat(format); }
}

// The strings must match the script's class and method names, and the function signatures its
// parameters; neither is checked at compile time.
void RegisterTextureBindings()
{
    RegisterInternalCall("TarvoEngine.Texture::Internal_GetWidth", &GetWidth);
    RegisterInternalCall("TarvoEngine.Texture::Internal_GetHeight", &GetHeight);
    RegisterInternalCall("TarvoEngine.Texture::set_filterMode", &SetFilterMode);
    RegisterInternalCall("TarvoEngine.Texture::get_wrapMode", &GetWrapMode);
    RegisterInternalCall("TarvoEngine.Texture::set_wrapMode", &SetWrapMode);
    RegisterInternalCall("TarvoEngine.Texture::INTERNAL_get_texelSize", &GetTexelSize);

    // Instance calls such as this one receive the script object as their first argument, self. The
    // white texture getter has no receiver and so takes no arguments.
    RegisterInternalCall("TarvoEngine.Texture2D::Internal_Create", &CreateTexture2D);
    RegisterInternalCall("TarvoEngine.Texture2D::get_whiteTexture", &GetWhiteTexture2D);
    RegisterInternalCall("TarvoEngine.Texture2D::INTERNAL_CALL_SetPixel", &SetPixel);
    RegisterInternalCall("TarvoEngine.Texture2D::INTERNAL_CALL_GetPixelBilinear", &GetPixelBilinear);
    RegisterInternalCall("TarvoEngine.Texture2D::SetAllPixels32", &SetAllPixels32);
    RegisterInternalCall("TarvoEngine.Texture2D::GetPixels32", &GetPixels32);
    RegisterInternalCall("TarvoEngine.Texture2D::Apply", &Apply);
    RegisterInternalCall("TarvoEngine.Texture2D::INTERNAL_CALL_ReadPixels", &ReadPixels);
    RegisterInternalCall("TarvoEngine.Texture2D::EncodeToPNG", &EncodeToPNG);

    // The class is part of the name, so Internal_GetWidth can be registered for Texture and again
    // for RenderTexture with different functions.
    RegisterInternalCall("TarvoEngine.RenderTexture::Internal_CreateRenderTexture", &CreateRenderTexture);
    RegisterInternalCall("TarvoEngine.RenderTexture::Internal_GetWidth", &GetRenderTextureWidth);
    RegisterInternalCall("TarvoEngine.RenderTexture::Internal_GetHeight", &GetRenderTextureHeight);
    RegisterInternalCall("TarvoEngine.RenderTexture::Internal_SetWidth", &SetRenderTextureWidth);
    RegisterInternalCall("TarvoEngine.RenderTexture::Internal_SetHeight", &SetRenderTextureHeight);
    RegisterInternalCall("TarvoEngine.RenderTexture::Internal_SetSRGBReadWrite", &SetSRGBReadWrite);
    // A request for 24 bits becomes depth format 2, 16 becomes 1, and 0 or a negative number
    // becomes 0.
    RegisterInternalCall("TarvoEngine.RenderTexture::set_depth", &SetDepth);
    RegisterInternalCall("TarvoEngine.RenderTexture::set_format", &SetFormat);
}
