/*
 * Hands out raw pixel addresses for textures held in memory and walks the first image of a 2D
 * texture to generate its texels. Both paths unshare a 2D texture's storage before taking an
 * address, so writes through the pointer stay with that texture. The two fill functions differ in
 * texel type and step and share one walk.
 */
#include "Runtime/Graphics/Texture/TextureRawData.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Graphics/TextureArrays/Texture2DArray.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Objects/Types/ClassTable.h"

TextureRawData GetTextureRawData(Texture* texture, int32_t element)
{
    if (texture != nullptr && texture->IsDerivedFrom(&TypeRecords::Texture2DArray))
    {
        const Texture2DArray& array = static_cast<Texture2DArray&>(*texture);
        if (array.GetPixels() == nullptr || element < 0 || element >= array.GetLayerCount())
            return { nullptr, -1 };
        // Slices lie back to back, so slice 2 starts two slice sizes in; the 64-bit factor keeps
        // large offsets from wrapping.
        return { array.GetPixels() + array.GetSliceSize() * uint64_t(element), array.GetTextureFormat() };
    }
    if (texture != nullptr && texture->IsDerivedFrom(&TypeRecords::Texture3D))
    {
        const Texture3D& volume = static_cast<Texture3D&>(*texture);
        if (volume.GetPixels() == nullptr)
            return { nullptr, -1 };
        // The element is not looked at here: any index yields the start of the volume.
        return { volume.GetPixels(), volume.GetTextureFormat() };
    }
    if (texture == nullptr || !texture->IsDerivedFrom(&TypeRecords::Texture2D))
        return { nullptr, -1 };
    Texture2D& texture2D = static_cast<Texture2D&>(*texture);
    // Must come before the data pointer is fetched, since unsharing can replace the storage.
    texture2D.UnshareTextureData();
    const SharedTextureData* data = texture2D.GetSharedTextureData();
    uint8_t* pixels = data != nullptr ? data->GetImageData(element) : nullptr;
    if (pixels == nullptr)
        return { nullptr, -1 };
    return { pixels, texture2D.GetTextureFormat() };
}

namespace
{
// Texel sets only the pointer type the generator receives; the address advances by step bytes,
// whatever the size of Texel.
template<class Texel, class Generator>
void WalkTextureTexels(Texture2D& texture, Generator generator, int32_t step)
{
    texture.UnshareTextureData();
    const SharedTextureData* data = texture.GetSharedTextureData();
    const int32_t width = texture.GetGpuWidth(), height = texture.GetGpuHeight();
    uint8_t* texel = data != nullptr ? data->GetImageData(0) : nullptr;
    if (texel == nullptr || width <= 0 || height <= 0 || step <= 0)
        return;
    // Computed in 64 bits so the product cannot wrap. A 64 x 64 walk with step 4 needs 16384 bytes
    // in the first image.
    if (uint64_t(width) * uint64_t(height) * uint64_t(step) > uint64_t(data->GetImageSize()))
    {
        ErrorString("The texture's texels cannot be generated: its pixel data is smaller than its device size", texture.GetInstanceID());
        return;
    }
    // The address runs on from row to row, so rows are taken as tightly packed.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x, texel += step)
            generator(texture, reinterpret_cast<Texel*>(texel), x, y, width, height);
}
}

void FillTextureTexels(Texture2D& texture, TexelGenerator generator)
{
    WalkTextureTexels<uint8_t>(texture, generator, GetBytesFromTextureFormat(texture.GetTextureFormat()));
}

void FillTextureTexels(Texture2D& texture, TexelGenerator16 generator)
{
    // Clearing the low bit keeps the addresses 2 bytes aligned relative to the start: 3 bytes per
    // pixel step by 2, and 1 becomes 0, which ends the walk before it writes anything.
    WalkTextureTexels<uint16_t>(texture, generator, GetBytesFromTextureFormat(texture.GetTextureFormat()) & ~1);
}
