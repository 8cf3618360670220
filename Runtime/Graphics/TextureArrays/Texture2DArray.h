#pragma once
// Texture2DArray (class ID 187): a stack of equally sized 2D slices, each
// with its mip chain, slice after slice in one block.
#include "Runtime/Graphics/TextureArrays/BlockTexture.h"

class Texture2DArray : public BlockTexture
{
public:
    Texture2DArray(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    TextureDimension GetDimension() const override { return kTexDim2DArray; }
    void PrepareUploadData(AsyncUploadRequest& request, int32_t limit) override;

    // Sides within the device's texture size, depth within its array slices,
    // under 2 GB in all; the new block is filled with 0xFF. A failure leaves
    // the texture as it was.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmaps);
    void RebuildMipMap() override;
    // The colour space goes with the upload.
    void UploadTexture() override;

    uint64_t GetSliceSize() const { return m_SliceSize; }

private:
    uint64_t m_SliceSize;
};

void RegisterTexture2DArrayClass();
