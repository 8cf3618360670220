#pragma once
// The pixel storage of one 2D texture (or cube map): every image with its
// mip chain, images one after another. Shared by reference between the
// main thread and the render thread; writers copy it first when another
// holder exists, so a holder never sees its pixels change.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"

class ImageReference;

class SharedTextureData : public ThreadSharedObject
{
public:
    enum CreationFlags : uint32_t
    {
        // Together with kAllocatePixels: every byte becomes 0xCD.
        kFillPixels = 0x1,
        kAllocatePixels = 0x100,
        kAllocateAndFill = kAllocatePixels | kFillPixels
    };

    // The object itself is allocated under kMemTexture (the device releases
    // it under that label). The pixels carry "TextureCache" when the texture
    // does, else "Texture". Storage is image size × image count plus one
    // spare pixel, followed by 16 zeroed bytes for vector loads; a size that
    // does not fit 32 bits, or a failed allocation, leaves no pixels.
    SharedTextureData(MemoryLabel textureLabel, int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t imageCount, int32_t mipCount,
        uint32_t flags);
    // A copy with its own pixels under the same label (copy-on-write).
    explicit SharedTextureData(const SharedTextureData& source);
    ~SharedTextureData() override;

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetFormat() const { return m_Format; }
    int32_t GetImageSize() const { return m_ImageSize; }
    int32_t GetImageCount() const { return m_ImageCount; }
    int32_t GetMipCount() const { return m_MipCount; }
    bool HasPixels() const { return m_Pixels != nullptr; }
    uint8_t* GetPixels() const { return m_Pixels; }
    // Image size × image count (the bytes that hold images).
    size_t GetDataSize() const { return size_t(m_ImageSize) * size_t(m_ImageCount); }
    // Including the spare pixel.
    size_t GetAllocatedSize() const { return m_AllocatedSize; }
    // The first byte of an image, null without pixels or out of range.
    uint8_t* GetImageData(int32_t image) const;
    // Mip level `mip` of image `image` as a reference; false without pixels,
    // out of range, or for a compressed format (its blocks have no rows a
    // reference could address).
    bool GetImageReference(int32_t image, int32_t mip, ImageReference& reference) const;
    // The same; an empty reference on failure.
    ImageReference GetImageReference(int32_t image, int32_t mip) const;
    // The data size of mip level `mip` (at least 1 × 1).
    int32_t GetMipWidth(int32_t mip) const;
    int32_t GetMipHeight(int32_t mip) const;

    // Draws image `image` into destination with the blit mode: from mip 0,
    // or with pickBestMip from the mip whose size matches the destination
    // best; compressed data is expanded first (false when the format has no
    // software decoder). A copy blit also repeats the last copied column and
    // row into the rest of the destination.
    bool ExtractImage(const ImageReference& destination, int32_t blitMode, bool pickBestMip, int32_t image) const;
    // Fills (image, mip) of destination from this storage. Extraction mode:
    // the best-matching mip scaled bilinearly. Padding mode: the best mip
    // into the top-left corner, the rest repeating its edges (compressed
    // formats: its blocks, the rest zero).
    void CopyMipInto(SharedTextureData& destination, int32_t image, int32_t mip, bool padding) const;

private:
    void Allocate(bool fill);

    uint8_t* m_Pixels = nullptr;
    size_t m_AllocatedSize = 0;
    MemoryLabel m_PixelLabel;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Format;
    int32_t m_ImageSize;
    int32_t m_ImageCount;
    int32_t m_MipCount;
};

// Draws a stored mip (width x height of format; compressed data expanded
// first) into destination with the blit mode; a copy repeats the mip's last
// row and column into the rest. False when the format has no decoder.
bool ConvertStoredMip(int32_t format, const uint8_t* mipData, int32_t width, int32_t height, const ImageReference& destination, int32_t blitMode);
