#pragma once
// Texture3D (class ID 117): a volume, every mip level width x height x depth
// pixels, in one block with a spare pixel.
#include <cstddef>
#include "Runtime/Graphics/TextureArrays/BlockTexture.h"

class Texture3D : public BlockTexture
{
public:
    Texture3D(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    TextureDimension GetDimension() const override { return kTexDim3D; }
    void PrepareUploadData(AsyncUploadRequest& request, int32_t limit) override;

    // Sides powers of two unless the device allows otherwise, at most 2048,
    // uncompressed, under 2 GB; the new block is filled with 0xCD. A failure
    // leaves the texture as it was.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmaps);
    void RebuildMipMap() override;
    // No colour space goes with the upload.
    void UploadTexture() override;
};

// Bytes of mipCount levels of a width x height x depth volume (0 for a
// mip count below 1).
uint64_t ComputeTexture3DDataSize(int32_t mipCount, int32_t width, int32_t height, int32_t depth, int32_t format);
// size plus one pixel of the format, 32-byte aligned, filled with fill; null
// when memory runs out.
uint8_t* AllocateTexture3DData(size_t size, int32_t format, uint8_t fill);

void RegisterTexture3DClass();
