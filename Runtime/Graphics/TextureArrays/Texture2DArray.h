#pragma once
// Texture2DArray (class ID 187): a stack of equally sized 2D slices, each
// with its mip chain, kept as one byte block and uploaded in one call.
#include "Runtime/Graphics/Texture.h"

class Texture2DArray : public Texture
{
public:
    Texture2DArray(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2DArray() override;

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
    TextureDimension GetDimension() const override { return kTexDim2DArray; }
    void PrepareUploadData(AsyncUploadRequest& request, int32_t limit) override;
    bool GetIsReadable() const override { return m_IsReadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    // Slice 0's top level; the image index is not used.
    bool ExtractImage(ImageReference* image, int32_t blitMode, bool pickBestMip, int32_t imageIndex) const override;

    // Sides within the device's texture size, depth within its array slices,
    // under 2 GB in all; the new block is filled with 0xFF. A failure leaves
    // the texture as it was.
    bool InitTexture(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmaps);
    // Rebuilds the mips when asked, then uploads.
    void Apply(bool updateMipmaps);
    void RebuildMipMap();
    void UploadTexture();
    void DeleteGpuTexture();

    uint8_t* GetPixels() const { return m_Pixels; }
    uint64_t GetDataSize() const { return m_DataSize; }
    uint64_t GetSliceSize() const { return m_SliceSize; }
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
    uint64_t m_SliceSize;
    bool m_Uploaded;
    bool m_IsReadable;
};

void RegisterTexture2DArrayClass();
