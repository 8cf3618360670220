#pragma once
// An image reference that owns its pixels: height × rowBytes bytes plus 16
// zeroed bytes (so vector loads may run past the end), aligned to 16, under
// "NewDelete"; rowBytes is always width × bytes per pixel.
#include "Runtime/GfxDevice/Image/ImageReference.h"

class Image : public ImageReference
{
public:
    Image() = default;
    Image(int32_t width, int32_t height, uint32_t format) { Init(width, height, format); }
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Frees any storage, then allocates for a pixel-bearing format.
    void Init(int32_t width, int32_t height, uint32_t format);
    // New size and format. The storage (and its bytes) is kept when it is
    // large enough (exactSize false) or exactly as large (exactSize true),
    // measured as height × rowBytes + bytes per pixel.
    void Reallocate(int32_t width, int32_t height, uint32_t format, bool exactSize);
    // A copy of another reference; nothing for itself.
    void SetImage(const ImageReference& source, bool exactSize);
    // Converts in place to a new size and format through a blit of `mode`.
    void ReformatImage(int32_t width, int32_t height, uint32_t format, int32_t mode);

private:
    void Free();
};
