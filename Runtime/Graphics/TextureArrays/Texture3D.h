#pragma once
// Texture3D (class ID 117): a volume, every mip level width x height x depth
// pixels, kept as one byte block with a spare pixel and uploaded in one call.
#include <cstddef>
#include "Runtime/Graphics/Texture.h"

class Texture3D : public Texture
{
public:
    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    void CleanupBeforeDestroy() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void AwakeAfterLoadThreaded() override;
    void Reset() override;
    int64_t GetMemoryUsage() const override { return int64_t(m_DataSize); }

    bool HasReloadableData() const override;
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetLayerCount() const override { return m_Depth; }
    TextureDimension GetDimension() const override { return kTexDim3D; }
    void PrepareUploadData(AsyncUploadRequest& request, int32_t limit) override;
    bool GetIsReadable() const override { return m_IsReadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    // Depth layer 0 of the top level; the image index is not used.
    bool ExtractImage(ImageReference* image, int32_t blitMode, bool pickBestMip, int32_t imageIndex) const override;

    // Sides powers of two unless the device allows otherwise, at most 2048,
    // uncompressed, under 2 GB; the new block is filled with 0xCD. A failure
    // leaves the texture as it was.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmaps);
    void Apply(bool updateMipmaps);
    void RebuildMipMap();
    void UploadTexture();
    void DeleteGpuTexture();

    uint8_t* GetPixels() const { return m_Pixels; }
    uint64_t GetDataSize() const { return m_DataSize; }
    int32_t GetDepth() const { return m_Depth; }
    int32_t GetTextureFormat() const { return m_Format; }
    bool IsUploaded() const { return m_Uploaded; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }

private:
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Depth;
    int32_t m_Format;
    uint8_t* m_Pixels;
    uint64_t m_DataSize;
    bool m_Uploaded;
    bool m_IsReadable;
};

// Bytes of mipCount levels of a width x height x depth volume (0 for a
// mip count below 1).
uint64_t ComputeTexture3DDataSize(int32_t mipCount, int32_t width, int32_t height, int32_t depth, int32_t format);
// size plus one pixel of the format, 32-byte aligned, filled with fill; null
// when memory runs out.
uint8_t* AllocateTexture3DData(size_t size, int32_t format, uint8_t fill);

void RegisterTexture3DClass();
