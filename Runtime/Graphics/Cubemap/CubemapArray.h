#pragma once
// CubemapArray: an array of cube maps kept as one block, cube after cube,
// face after face, each face with its mip chain, uploaded as one cube-map
// array. Registered like the other texture classes, so type queries for
// textures find it.
#include "Runtime/Graphics/TextureArrays/BlockTexture.h"

class CubemapArray : public BlockTexture
{
public:
    CubemapArray(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    TextureDimension GetDimension() const override { return kTexDimCubeArray; }
    // The request reads the whole block once.
    void PrepareUploadData(AsyncUploadRequest& request, int32_t limit) override;

    // Faces width x width within the device's cube-map size (the height is
    // only checked), count x 6 within its array layers, under 2 GB in all;
    // the new block is filled with 0xFF. A failure leaves the texture as it
    // was.
    bool InitTexture(int32_t width, int32_t height, int32_t cubemapCount, int32_t format, bool mipmaps);
    void RebuildMipMap() override;
    void UploadTexture() override;

    int32_t GetCubemapCount() const { return m_Depth / 6; }
    uint64_t GetFaceDataSize() const { return m_FaceDataSize; }

private:
    uint64_t m_FaceDataSize;
};

void RegisterCubemapArrayClass();
