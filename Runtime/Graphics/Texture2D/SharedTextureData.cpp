/*
 * Allocates, copies and addresses the pixels of a texture's images, and converts single mips
 * between storages. Size, format and label are set at construction and Allocate derives the block
 * from them; when it gives up, m_Pixels stays null and GetImageData passes that on as a null
 * address. A mip is found in two steps: GetImageData skips whole images, then
 * CalculateMipMapsSize, given the mip index as its count, yields the bytes of the levels before
 * it. CopyMipInto sends uncompressed formats through ExtractImage and ConvertStoredMip, but pads
 * compressed blocks directly.
 */
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include <algorithm>
#include <cstring>
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// Zeroed bytes behind the storage, so vector loads may run past the end.
constexpr size_t kSpareVectorBytes = 16;
constexpr uint8_t kNewPixelFill = 0xCD;
}

// The body runs after the initialiser list, so Allocate can already read the sizes, format and
// label. kFillPixels without kAllocatePixels has no effect.
SharedTextureData::SharedTextureData(MemoryLabel textureLabel, int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t imageCount,
    int32_t mipCount, uint32_t flags)
    : m_PixelLabel(textureLabel == kMemTextureCache ? kMemTextureCache : kMemTexture)
    , m_Width(width)
    , m_Height(height)
    , m_Format(format)
    , m_ImageSize(imageSize)
    , m_ImageCount(imageCount)
    , m_MipCount(mipCount)
{
    if ((flags & kAllocatePixels) != 0)
        Allocate((flags & kFillPixels) != 0);
}

// The base class is not named in the list, so it is default-constructed and takes nothing from
// source. Equal sizes and format make Allocate reach the same m_AllocatedSize, which keeps the
// memcpy inside both blocks; the zeroed tail is written by Allocate, not copied.
SharedTextureData::SharedTextureData(const SharedTextureData& source)
    : m_PixelLabel(source.m_PixelLabel)
    , m_Width(source.m_Width)
    , m_Height(source.m_Height)
    , m_Format(source.m_Format)
    , m_ImageSize(source.m_ImageSize)
    , m_ImageCount(source.m_ImageCount)
    , m_MipCount(source.m_MipCount)
{
    if (!source.HasPixels())
        return;
    Allocate(false);
    if (m_Pixels != nullptr)
        memcpy(m_Pixels, source.m_Pixels, m_AllocatedSize);
}

SharedTextureData::~SharedTextureData()
{
    if (m_Pixels != nullptr)
        FreeWithLabel(m_Pixels, m_PixelLabel);
}

void SharedTextureData::Allocate(bool fill)
{
    // Negative values become 0 before the widening, since a negative int cast to uint64_t would
    // turn huge. One 4 x 4 RGBA32 image without further mips takes 64 bytes, 68 with the spare
    // pixel, and 84 are requested with the tail.
    const uint64_t dataSize = uint64_t(std::max(m_ImageSize, 0)) * uint64_t(std::max(m_ImageCount, 0));
    const uint64_t allocated = dataSize + uint64_t(GetBytesFromTextureFormat(m_Format));
    if (allocated > uint64_t(INT32_MAX))
        return;
    m_Pixels = static_cast<uint8_t*>(MallocWithLabel(size_t(allocated) + kSpareVectorBytes, 16, m_PixelLabel, kAllocateOptionMayFail));
    if (m_Pixels == nullptr)
        return;
    m_AllocatedSize = size_t(allocated);
    if (fill)
        memset(m_Pixels, kNewPixelFill, m_AllocatedSize);
    memset(m_Pixels + m_AllocatedSize, 0, kSpareVectorBytes);
}

uint8_t* SharedTextureData::GetImageData(int32_t image) const
{
    if (m_Pixels == nullptr || image < 0 || image >= m_ImageCount)
        return nullptr;
    return m_Pixels + size_t(image) * size_t(m_ImageSize);
}

// A negative mip, or one of 32 and more, would make the shift undefined; the callers here check or
// clamp it against the mip count first. For 5 x 3, mip 2 gives 5 >> 2 = 1 and 3 >> 2 = 0, which is
// raised to 1.
int32_t SharedTextureData::GetMipWidth(int32_t mip) const { return std::max(m_Width >> mip, 1); }
int32_t SharedTextureData::GetMipHeight(int32_t mip) const { return std::max(m_Height >> mip, 1); }

// On failure reference is left untouched, which is why the by-value overload can ignore the result
// and return its default one.
bool SharedTextureData::GetImageReference(int32_t image, int32_t mip, ImageReference& reference) const
{
    uint8_t* imageData = GetImageData(image);
    if (imageData == nullptr || mip < 0 || mip >= m_MipCount || IsCompressedTextureFormat(m_Format))
        return false;
    const int32_t width = GetMipWidth(mip);
    reference = ImageReference(width, GetMipHeight(mip), GetRowBytesFromWidthAndFormat(width, m_Format), uint32_t(m_Format),
        imageData + CalculateMipMapsSize(m_Width, m_Height, m_Format, mip));
    return true;
}

ImageReference SharedTextureData::GetImageReference(int32_t image, int32_t mip) const
{
    ImageReference reference;
    GetImageReference(image, mip, reference);
    return reference;
}

namespace
{
int32_t BestSourceMip(const SharedTextureData& source, int32_t width, int32_t height)
{
    const int32_t level = CalculateMipLevelForSize(source.GetWidth(), source.GetHeight(), width, height);
    // The inner max keeps the upper bound at 0 or more, because std::clamp needs its bounds in
    // order.
    return std::clamp(level, 0, std::max(source.GetMipCount() - 1, 0));
}
}

bool SharedTextureData::ExtractImage(const ImageReference& destination, int32_t blitMode, bool pickBestMip, int32_t image) const
{
    const int32_t mip = pickBestMip ? BestSourceMip(*this, destination.GetWidth(), destination.GetHeight()) : 0;
    uint8_t* imageData = GetImageData(image);
    if (imageData == nullptr)
        return false;
    const int32_t width = GetMipWidth(mip), height = GetMipHeight(mip);
    return ConvertStoredMip(m_Format, imageData + CalculateMipMapsSize(m_Width, m_Height, m_Format, mip), width, height, destination, blitMode);
}

bool ConvertStoredMip(int32_t format, const uint8_t* mipData, int32_t width, int32_t height, const ImageReference& destination, int32_t blitMode)
{
    ImageReference source;
    // Declared outside the branch because source points into these pixels until the blit is done.
    Image expanded;
    if (IsCompressedTextureFormat(format))
    {
        // Decoders write whole blocks: the image is raised to block multiples.
        const int32_t minimum = GetTextureFormatMinDecompressSize(format);
        // 5 x 3 becomes 8 x 4, or more where the format's minimum is larger.
        const int32_t expandedWidth = std::max((width + 3) & ~3, minimum), expandedHeight = std::max((height + 3) & ~3, minimum);
        expanded.Init(expandedWidth, expandedHeight, kTexFormatRGBA32);
        if (!DecompressNativeTextureFormat(format, kTexFormatRGBA32, width, height, mipData, expandedWidth, expandedHeight, expanded.GetImageData()))
            return false;
        // The view keeps the real width and height but takes the expanded row stride, so the added
        // columns and rows are not drawn.
        source = ImageReference(width, height, expanded.GetRowBytes(), kTexFormatRGBA32, expanded.GetImageData());
    }
    else
        source = ImageReference(width, height, GetRowBytesFromWidthAndFormat(width, format), uint32_t(format), const_cast<uint8_t*>(mipData));
    ImageReference target = destination;
    target.BlitImage(source, blitMode);
    // The smaller of the two sizes is the area the copy filled: 4 x 4 into 8 x 8 passes 4 and 4,
    // and the repeated border starts there.
    if (blitMode == kImageBlitCopy)
        PadImageBorder(destination, std::min(width, destination.GetWidth()), std::min(height, destination.GetHeight()));
    return true;
}

void SharedTextureData::CopyMipInto(SharedTextureData& destination, int32_t image, int32_t mip, bool padding) const
{
    if (!padding || !IsCompressedTextureFormat(m_Format))
    {
        ImageReference target;
        // Extraction needs an uncompressed destination; for a compressed one GetImageReference
        // returns false and the level keeps its bytes.
        if (destination.GetImageReference(image, mip, target))
            ExtractImage(target, padding ? kImageBlitCopy : kImageBlitBilinear, true, image);
        return;
    }
    // Compressed padding copies blocks: no image reference, only the level's
    // place in the destination.
    uint8_t* destinationImage = destination.GetImageData(image);
    uint8_t* sourceImage = GetImageData(image);
    if (destinationImage == nullptr || sourceImage == nullptr || mip < 0 || mip >= destination.m_MipCount)
        return;
    const int32_t targetWidth = destination.GetMipWidth(mip), targetHeight = destination.GetMipHeight(mip);
    // The result is clamped to this storage's chain, so it needs no range check: an 8 x 8 source
    // with a single mip gives 0 for a 16 x 16 target.
    const int32_t sourceMip = BestSourceMip(*this, targetWidth, targetHeight);
    const int32_t width = GetMipWidth(sourceMip);
    // A source mip taller than the target contributes only the rows that fit.
    const int32_t height = std::min(GetMipHeight(sourceMip), targetHeight);
    // Both offsets are computed with this storage's format, so the destination must use the same
    // one; its own width and height place the level.
    uint8_t* destinationData = destinationImage + CalculateMipMapsSize(destination.m_Width, destination.m_Height, m_Format, mip);
    PadCompressedImage(m_Format, sourceImage + CalculateMipMapsSize(m_Width, m_Height, m_Format, sourceMip), width, height, destinationData,
        targetWidth, targetHeight, true);
}
