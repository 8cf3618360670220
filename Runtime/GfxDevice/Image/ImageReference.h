#pragma once
// A non-owning view of pixel memory: format, size, the distance between
// rows and the first byte of row 0 (the bottom row of the picture).
#include <cstdint>

struct ColorRGBA32;

enum ImageBlitMode
{
    kImageBlitCopy = 0,
    kImageBlitPoint = 1,
    kImageBlitBilinear = 2,
    kImageBlitBicubic = 3,
};

class ImageReference
{
public:
    ImageReference() = default;
    ImageReference(int32_t width, int32_t height, int32_t rowBytes, uint32_t format, void* pixels) { Init(width, height, rowBytes, format, pixels); }

    // Keeps the pixel pointer only for a pixel-bearing format with positive
    // width, height and format; the other fields are stored as passed.
    void Init(int32_t width, int32_t height, int32_t rowBytes, uint32_t format, void* pixels);

    uint32_t GetFormat() const { return m_Format; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetRowBytes() const { return m_RowBytes; }
    uint8_t* GetImageData() const { return m_Image; }
    uint8_t* GetRowPtr(int32_t y) const { return m_Image + int64_t(y) * m_RowBytes; }

    // A view of the sub-rectangle clipped to the image; a negative origin
    // moves to 0 without shortening the size.
    ImageReference ClipImage(int32_t x, int32_t y, int32_t width, int32_t height) const;
    // Draws the source into this image, converting (modes of ImageBlitMode;
    // modes 1 and 2 scale between sizes).
    void BlitImage(const ImageReference& source, int32_t mode);
    // The source with its origin at (x, y), clipped to both.
    void BlitImageAt(int32_t x, int32_t y, const ImageReference& source);
    void FlipImageY();
    // channelMask bit 0: colour channels, bit 1: alpha.
    void ClearImage(const ColorRGBA32& color, uint32_t channelMask);

protected:
    uint32_t m_Format = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_RowBytes = 0;
    uint8_t* m_Image = nullptr;
};
