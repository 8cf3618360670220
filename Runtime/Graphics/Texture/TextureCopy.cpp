/*
 * Copies texture contents as a whole, by element, by single mip or by region. The entry points
 * validate first, and a refused call logs an error and returns false. After that the work is done
 * twice: on the pixels in memory, when both textures are of the Texture2D family and have them,
 * and then on the device by texture ID, so the two sides stay in step. A size mismatch found in
 * memory stops the call before the device is asked. CopyTextureElement is a loop over
 * CopyTextureElementMip and gets both halves from it.
 */
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture/Texture.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Graphics/Texture/TextureRawData.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// The readable pixels of one element: where they start, how many bytes the
// element holds, their format and data size.
struct CopyElementData
{
    // Null means there is nothing to copy in memory; callers test this field before they use the
    // others.
    uint8_t* pixels = nullptr;
    size_t size = 0;
    int32_t format = -1;
    int32_t width = 0;
    int32_t height = 0;
};

// The type check is what makes the static_cast valid. The texture itself must not be null, so
// callers run CopyNullTest first.
Texture2D* AsTexture2DFamily(Texture* texture)
{
    return texture->IsDerivedFrom(&TypeRecords::Texture2D) ? static_cast<Texture2D*>(texture) : nullptr;
}

CopyElementData GetCopyElementData(Texture* texture, int32_t element)
{
    CopyElementData data;
    const TextureRawData raw = GetTextureRawData(texture, element);
    const Texture2D* texture2D = AsTexture2DFamily(texture);
    // All three are needed: the pixels to copy, and the shared data that tells how many bytes one
    // element has. If one is missing, the default result with null pixels goes back and the copy
    // is left to the device.
    if (raw.pixels == nullptr || texture2D == nullptr || texture2D->GetSharedTextureData() == nullptr)
        return data;
    data.pixels = raw.pixels;
    // A negative size becomes 0 instead of wrapping to a huge size_t. With size 0 the callers'
    // bounds tests fail for a level that has bytes, so memory is not touched.
    data.size = size_t(std::max(texture2D->GetSharedTextureData()->GetImageSize(), 0));
    data.format = raw.format;
    data.width = texture->GetDataWidth();
    data.height = texture->GetDataHeight();
    return data;
}

// The source is tested first, so when both are null only the source is reported.
bool CopyNullTest(const Texture* source, const Texture* destination)
{
    if (source == nullptr)
    {
        ErrorString("Graphics.CopyTexture called with null source texture");
        return false;
    }
    if (destination == nullptr)
    {
        ErrorString("Graphics.CopyTexture called with null destination texture");
        return false;
    }
    return true;
}

// Returns false so that a check can log and leave in one statement. The instance ID ties the
// message to the texture at fault.
bool CopyFail(const core::string& message, const Texture& blamed)
{
    ErrorString(message.c_str(), blamed.GetInstanceID());
    return false;
}

int32_t MipSide(int32_t side, int32_t mip)
{
    // Each mip halves the side, rounding down, and stops at 1: a side of 5 gives 2 at mip 1, and a
    // side of 4 gives 4 >> 5 = 0, raised to 1, at mip 5. The mask keeps the shift count within 0
    // to 31, outside which the shift would be undefined.
    return std::max(side >> (uint32_t(mip) & 31), 1);
}

bool CopyRangeCheck(Texture& source, int32_t sourceElement, int32_t sourceMip, Texture& destination, int32_t destinationElement, int32_t destinationMip)
{
    // Indices run from 0 to count - 1: with 5 mips, 4 is the last one accepted. Later code turns
    // mips and elements into byte offsets without testing them again, so this check has to come
    // first.
    const int32_t sourceMips = source.GetMipmapCount(), destinationMips = destination.GetMipmapCount();
    const int32_t sourceElements = source.GetLayerCount(), destinationElements = destination.GetLayerCount();
    if (sourceMip < 0 || sourceMip >= sourceMips)
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with invalid source mip level (got %i, have %i mips)", sourceMip, sourceMips), source);
    if (destinationMip < 0 || destinationMip >= destinationMips)
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with invalid destination mip level (got %i, have %i mips)", destinationMip, destinationMips),
            destination);
    if (sourceElement < 0 || sourceElement >= sourceElements)
        return CopyFail(
            FormatStringTemp("Graphics.CopyTexture called with invalid source element index (got %i, have %i elements/layers)", sourceElement, sourceElements), source);
    if (destinationElement < 0 || destinationElement >= destinationElements)
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with invalid destination element index (got %i, have %i elements/layers)", destinationElement,
                            destinationElements),
            destination);
    // Sameness is decided by texture ID, not by pointer. Copying between two mips or two elements
    // of one texture passes; only the same mip of the same element is refused, which for
    // CopyTextureRegion includes regions that do not overlap.
    if (sourceMip == destinationMip && sourceElement == destinationElement && source.GetTextureID() == destination.GetTextureID())
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with identical source and destination element (srcElement %i, srcMip %i, dstElement %i, dstMip %i).",
                            sourceElement, sourceMip, destinationElement, destinationMip),
            source);
    return true;
}

// Whether a region at (x, y) fits a mip of the texture; tested so that no
// sum can wrap.
bool CopyRegionFits(const Texture& texture, int32_t mip, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // For a 256 x 128 texture, mip 1 is 128 x 64: a region at x = 100 fits with width 28 and fails
    // with width 29. The x and y tests keep the subtractions from going below 0. Negative input
    // must be refused by the caller beforehand, since a negative x would enlarge the room left. An
    // empty region passes, even at the far edge.
    const int32_t w = MipSide(texture.GetGpuWidth(), mip), h = MipSide(texture.GetGpuHeight(), mip);
    return x <= w && y <= h && width <= w - x && height <= h - y;
}
}

bool CopyTexture(Texture* source, Texture* destination)
{
    if (!CopyNullTest(source, destination))
        return false;
    if (source->GetDimension() != destination->GetDimension())
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with mismatching texture types (src=%i dst=%i)", int(source->GetDimension()),
                            int(destination->GetDimension())),
            *source);
    // Sizes and layers must match exactly here, as the whole contents are copied in one go.
    // Formats are not compared; the byte count further down stands in for that where both sides
    // have pixels.
    if (source->GetGpuWidth() != destination->GetGpuWidth() || source->GetGpuHeight() != destination->GetGpuHeight()
        || source->GetLayerCount() != destination->GetLayerCount())
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with mismatching texture sizes (src %ix%ix%i dst %ix%ix%i)", source->GetGpuWidth(),
                            source->GetGpuHeight(), source->GetLayerCount(), destination->GetGpuWidth(), destination->GetGpuHeight(), destination->GetLayerCount()),
            *source);
    if (source->GetMipmapCount() != destination->GetMipmapCount())
        return CopyFail(
            FormatStringTemp("Graphics.CopyTexture called with mismatching mip counts (src %i dst %i)", source->GetMipmapCount(), destination->GetMipmapCount()), *source);
    if (source->GetTextureID() == destination->GetTextureID())
        return CopyFail("Graphics.CopyTexture(Texture, Texture) called with identical source and destination texture.", *source);
    Texture2D* source2D = AsTexture2DFamily(source);
    Texture2D* destination2D = AsTexture2DFamily(destination);
    if (source2D != nullptr && destination2D != nullptr)
    {
        // Both textures are unshared before their data pointers are fetched, so the copy works on
        // the data each one holds after that call. Fetching a pointer earlier could leave it
        // referring to the data held before.
        source2D->UnshareTextureData();
        destination2D->UnshareTextureData();
        const SharedTextureData* from = source2D->GetSharedTextureData();
        const SharedTextureData* to = destination2D->GetSharedTextureData();
        if (from != nullptr && to != nullptr && from->HasPixels() && to->HasPixels())
        {
            // The bytes are copied without conversion, so equal totals are the condition for the
            // memcpy to stay inside both buffers. Two formats with the same number of bytes per
            // pixel pass this test, and the destination then reads the source's bytes in its own
            // format.
            if (from->GetDataSize() != to->GetDataSize())
                return CopyFail(FormatStringTemp("Graphics.CopyTexture called with mismatching texture data sizes, perhaps formats are incompatible? (srcsize=%i dstsize=%i)",
                                    int(from->GetDataSize()), int(to->GetDataSize())),
                    *source);
            memcpy(to->GetPixels(), from->GetPixels(), from->GetDataSize());
        }
    }
    // Runs whether or not pixels were copied in memory. With no device the call still succeeds.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->CopyTexture(source->GetTextureID(), destination->GetTextureID());
    return true;
}

bool CopyTextureElement(Texture* source, int32_t sourceElement, Texture* destination, int32_t destinationElement)
{
    // Testing with mip 0 checks both element indices and also refuses an element copied onto
    // itself, before the loop has changed anything.
    if (!CopyNullTest(source, destination) || !CopyRangeCheck(*source, sourceElement, 0, *destination, destinationElement, 0))
        return false;
    const int32_t mipCount = source->GetMipmapCount();
    if (mipCount != destination->GetMipmapCount())
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with mismatching mip counts (src %i dst %i)", mipCount, destination->GetMipmapCount()), *source);
    // Each level is validated again by the call. If one fails, the loop stops and the levels
    // before it stay copied.
    for (int32_t mip = 0; mip < mipCount; ++mip)
        if (!CopyTextureElementMip(source, sourceElement, mip, destination, destinationElement, mip))
            return false;
    return true;
}

bool CopyTextureElementMip(Texture* source, int32_t sourceElement, int32_t sourceMip, Texture* destination, int32_t destinationElement, int32_t destinationMip)
{
    if (!CopyNullTest(source, destination) || !CopyRangeCheck(*source, sourceElement, sourceMip, *destination, destinationElement, destinationMip))
        return false;
    // The sizes of the two chosen levels are compared, not those of the textures: mip 1 of a 256 x
    // 256 texture can go into mip 0 of a 128 x 128 one.
    const int32_t sourceWidth = MipSide(source->GetGpuWidth(), sourceMip), sourceHeight = MipSide(source->GetGpuHeight(), sourceMip);
    const int32_t destinationWidth = MipSide(destination->GetGpuWidth(), destinationMip), destinationHeight = MipSide(destination->GetGpuHeight(), destinationMip);
    if (sourceWidth != destinationWidth || sourceHeight != destinationHeight)
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with mismatching sizes (src %ix%i dst %ix%i)", sourceWidth, sourceHeight, destinationWidth,
                            destinationHeight),
            *source);
    const CopyElementData from = GetCopyElementData(source, sourceElement);
    const CopyElementData to = GetCopyElementData(destination, destinationElement);
    if (from.pixels != nullptr && to.pixels != nullptr)
    {
        // The levels lie one after another, so the size of all levels before the mip is its
        // offset. With 4 bytes per pixel, a 4 x 4 image has levels of 64, 16 and 4 bytes, and mip
        // 2 starts at 80.
        const size_t fromOffset = CalculateMipMapsSize(from.width, from.height, from.format, sourceMip);
        const size_t toOffset = CalculateMipMapsSize(to.width, to.height, to.format, destinationMip);
        const size_t fromSize = CalculateImageMipMapSize(from.width, from.height, from.format, sourceMip);
        const size_t toSize = CalculateImageMipMapSize(to.width, to.height, to.format, destinationMip);
        // Equal sizes let one length serve both the read and the write. Formats with the same
        // level size pass, and their bytes are copied as they are.
        if (fromSize != toSize)
            return CopyFail(FormatStringTemp("Graphics.CopyTexture called with mismatching mip data sizes, perhaps formats are incompatible? (srcsize=%i dstsize=%i)",
                                int(fromSize), int(toSize)),
                *source);
        // Levels the stored chain does not hold are left to the device.
        if (fromOffset + fromSize <= from.size && toOffset + toSize <= to.size)
            memcpy(to.pixels + toOffset, from.pixels + fromOffset, fromSize);
    }
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->CopyTextureElement(source->GetTextureID(), sourceElement, sourceMip, destination->GetTextureID(), destinationElement, destinationMip);
    return true;
}

bool CopyTextureRegion(Texture* source, int32_t sourceElement, int32_t sourceMip, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
    Texture* destination, int32_t destinationElement, int32_t destinationMip, int32_t destinationX, int32_t destinationY)
{
    if (!CopyNullTest(source, destination) || !CopyRangeCheck(*source, sourceElement, sourceMip, *destination, destinationElement, destinationMip))
        return false;
    // Must come before the fit tests, which rely on values of 0 or more.
    if (sourceX < 0 || sourceY < 0 || width < 0 || height < 0 || destinationX < 0 || destinationY < 0)
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with negative region coordinate or size (srcX %i, srcY %i, srcWidth %i, srcHeight %i, dstX %i, dstY %i)",
                            sourceX, sourceY, width, height, destinationX, destinationY),
            *source);
    if (!CopyRegionFits(*source, sourceMip, sourceX, sourceY, width, height))
        return CopyFail(FormatStringTemp("Graphics.CopyTexture called with region not fitting in source element (srcX %i, srcY %i, srcWidth %i, srcHeight %i, srcMip %i)",
                            sourceX, sourceY, width, height, sourceMip),
            *source);
    if (!CopyRegionFits(*destination, destinationMip, destinationX, destinationY, width, height))
        return CopyFail(
            FormatStringTemp("Graphics.CopyTexture called with region not fitting in destination element (dstX %i, dstY %i, srcWidth %i, srcHeight %i, dstMip %i)",
                destinationX, destinationY, width, height, destinationMip),
            *source);
    const CopyElementData from = GetCopyElementData(source, sourceElement);
    const CopyElementData to = GetCopyElementData(destination, destinationElement);
    if (from.pixels != nullptr && to.pixels != nullptr)
    {
        // Compressed formats store blocks rather than single pixels, so a region is not copied in
        // memory. This is a warning and not a failure: the device copy below still runs, after
        // which the readable pixels of the destination still hold their old contents.
        if (IsCompressedTextureFormat(from.format))
            WarningString(
                FormatStringTemp("Graphics.CopyTexture with a region will not copy readable texture data for compressed formats (source texture format %i)", from.format)
                    .c_str(),
                source->GetInstanceID());
        else if (IsCompressedTextureFormat(to.format))
            WarningString(FormatStringTemp(
                              "Graphics.CopyTexture with a region will not copy readable texture data for compressed formats (destination texture format %i)", to.format)
                              .c_str(),
                destination->GetInstanceID());
        else
        {
            const size_t fromOffset = CalculateMipMapsSize(from.width, from.height, from.format, sourceMip);
            const size_t toOffset = CalculateMipMapsSize(to.width, to.height, to.format, destinationMip);
            const int32_t fromWidth = MipSide(from.width, sourceMip), fromHeight = MipSide(from.height, sourceMip);
            const int32_t toWidth = MipSide(to.width, destinationMip), toHeight = MipSide(to.height, destinationMip);
            // The whole level must lie within the stored bytes on both sides, not just the region.
            // If either chain is too short, the copy in memory is skipped without a message and
            // the device does the work.
            if (fromOffset + CalculateImageSize(fromWidth, fromHeight, from.format) <= from.size && toOffset + CalculateImageSize(toWidth, toHeight, to.format) <= to.size)
            {
                // Both references point into the stored pixels, so the blit writes straight into
                // the destination's memory. Each row length comes from that side's own width and
                // format, as the two levels may differ in both.
                const ImageReference fromLevel(fromWidth, fromHeight, GetRowBytesFromWidthAndFormat(fromWidth, from.format), uint32_t(from.format), from.pixels + fromOffset);
                const ImageReference toLevel(toWidth, toHeight, GetRowBytesFromWidthAndFormat(toWidth, to.format), uint32_t(to.format), to.pixels + toOffset);
                // Both levels are cut to the same width and height, so the blit starts at (0, 0)
                // of the cut destination; the destination offset is already in the clip and must
                // not be added again.
                ImageReference toRegion = toLevel.ClipImage(destinationX, destinationY, width, height);
                toRegion.BlitImageAt(0, 0, fromLevel.ClipImage(sourceX, sourceY, width, height));
            }
        }
    }
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->CopyTextureRegion(source->GetTextureID(), sourceElement, sourceMip, RectInt{ sourceX, sourceY, width, height }, destination->GetTextureID(),
            destinationElement, destinationMip, destinationX, destinationY);
    return true;
}
