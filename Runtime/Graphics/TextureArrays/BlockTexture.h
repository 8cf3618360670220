#pragma once
// What arrays, volumes and cube-map arrays share: their pixels kept as one
// byte block (no shared storage, no copy-on-write) uploaded in one call,
// the block dropped after the upload unless readable, and re-read from the
// file when the device copy must be made again.
#include "Runtime/Graphics/Texture/Texture.h"

struct ReadTextureBlock;
struct StoredTextureBlockHeader;

class BlockTexture : public Texture
{
public:
    BlockTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BlockTexture() override;

    // Deletes the device texture, then the base clean-up.
    void CleanupBeforeDestroy() override;
    // Uploads (streamed, else from the block) when the mode has a bit other
    // than 0x4 set or pixels exist.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // On the loading thread: queues the upload of streamed data.
    void AwakeAfterLoadThreaded() override;
    // Resets the sampler settings too.
    void Reset() override;
    int64_t GetMemoryUsage() const override { return int64_t(m_DataSize); }

    bool HasReloadableData() const override;
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetLayerCount() const override { return m_Depth; }
    bool GetIsReadable() const override { return m_IsReadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    // Reads the texture again from its file when its block was dropped,
    // else uploads the block.
    void UploadToGfxDevice() override;
    // The first width x height image of the block (element 0, top level);
    // the image index is not used.
    bool ExtractImage(ImageReference* image, int32_t blitMode, bool pickBestMip, int32_t imageIndex) const override;

    // Rebuilds the mips when asked, then uploads.
    void Apply(bool updateMipmaps);
    virtual void RebuildMipMap() = 0;
    // Nothing when the device lacks the kind or there are no pixels.
    virtual void UploadTexture() = 0;
    void DeleteGpuTexture();

    uint8_t* GetPixels() const { return m_Pixels; }
    uint64_t GetDataSize() const { return m_DataSize; }
    int32_t GetTextureFormat() const { return m_Format; }
    bool IsUploaded() const { return m_Uploaded; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }

protected:
    // The steps after a device upload: the ID registered, the sampler
    // settings applied, the name given, and the block dropped unless
    // readable.
    void CompleteUpload();
    // Replaces the block and the device texture by a new block of the sizes.
    void AdoptBlock(uint8_t* pixels, uint64_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount);
    // The block a reader made (nothing for a refused header, whose sizes
    // are then zeros) replaces the texture's.
    void AdoptReadBlock(const ReadTextureBlock& block, const StoredTextureBlockHeader& header);
    // The request fields every block texture fills: format, file, offset,
    // size, mips; marks the texture uploaded.
    void PrepareBlockUpload(AsyncUploadRequest& request, uint64_t dataSize);

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_Depth;
    int32_t m_Format;
    uint8_t* m_Pixels;
    uint64_t m_DataSize;
    bool m_Uploaded;
    bool m_IsReadable;
};
