#pragma once
// Texture2D (class ID 28): the texture whose pixels are held in memory in a
// shared, copy-on-write storage. It validates new textures, decides the
// size and format the device gets (a scaled main image and an edge-padded
// alternative where the device cannot take the stored size), uploads, keeps
// or drops its memory copy by m_IsReadable, and re-creates its device copy
// on demand. Cube maps derive from it.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Texture/Texture.h"

struct ColorRGBA32;
struct ColorRGBAf;
class GfxDevice;
class ImageReference;
class SharedTextureData;

class Texture2D : public Texture
{
public:
    enum CreationFlags : int32_t
    {
        kMipmapMask = 0x1,
        kDontFillPixels = 0x4,
        kKeepDeviceTexture = 0x8,
        kWrapsNativeTexture = 0x10
    };

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    // Resets the sampler settings too.
    void Reset() override;
    // On the loading thread: queues the upload of streamed data.
    void AwakeAfterLoadThreaded() override;
    // Uploads (streamed, else from memory) unless mode bit 0x20 is set.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    // Device textures deleted, the alternative ID unregistered and freed.
    void CleanupBeforeDestroy() override;
    int64_t GetMemoryUsage() const override;

    // Texture's operations.
    void ApplySettings() override;
    // The alternative ID while rendering uses it.
    TextureID GetTextureID() const override;
    int32_t GetGpuWidth() const override { return m_GpuWidth; }
    int32_t GetGpuHeight() const override { return m_GpuHeight; }
    // 1 / data size while the alternative is in use, else the stored pair.
    Vector2f GetTexelSize() const override;
    bool CanUseNonPowerOfTwoSize() const override;
    bool HasReloadableData() const override;
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    TextureDimension GetDimension() const override { return TextureDimension(m_TextureDimension); }
    void PrepareUploadData(AsyncUploadRequest& request, int32_t limit) override;
    bool UploadToGpu() override;
    bool GetIsReadable() const override { return m_IsReadable; }
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;
    bool ExtractImage(ImageReference* image, int32_t blitMode, bool pickBestMip, int32_t imageIndex) const override;

    // Operations of the 2D family, in slot order.
    virtual void UploadTexture();
    virtual int32_t GetTextureFormat() const;
    // width and height at most 16384; mipCount -1 lets flag bit 0 decide
    // (the full chain of the device size, or one level). A native handle is
    // registered for the texture ID and the texture keeps no storage.
    virtual bool InitTexture(int32_t width, int32_t height, int32_t format, int32_t flags, int32_t imageCount, int32_t mipCount, void* nativeTexture);
    // Rebuilds the mips, then uploads.
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    // After script changes: makeNoLongerReadable drops the memory copy for
    // good once uploaded; compressed textures are uploaded as they are.
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    // Copy-on-write: a storage another holder shares is copied first.
    void UnshareTextureData();
    // The writable view of (image, mip); false without pixels, out of range
    // or for a compressed format. Unshares first.
    bool GetWriteImageReference(int32_t image, int32_t mip, ImageReference& reference);
    // 1 without mipmaps, else the levels of a full chain of the data size.
    int32_t CountDataMipmaps() const;
    void DeleteGpuTextures();
    // Releases the storage, then deletes the device textures.
    void DestroyTexture();

    // Pixel access (main thread). Every refusal logs an error naming the
    // texture and leaves texture and output unchanged; writes reach the
    // device only through Apply. Images index the texture's images (0 for a
    // plain 2D texture); `m_WrapMode` decides how SetPixel and
    // GetPixelBilinear address coordinates outside the texture.
    // True when the memory copy can be read; else logs why, once per texture.
    bool ValidateScriptAccess(int32_t unused = 0) const;
    void SetPixel(int32_t image, int32_t x, int32_t y, const ColorRGBAf& color);
    // White on any failure.
    ColorRGBAf GetPixelBilinear(int32_t image, float u, float v) const;
    void SetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colorCount, const ColorRGBAf* colors, int32_t mip, int32_t image);
    bool GetPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBAf* out, int32_t image) const;
    bool GetPixels32Block(int32_t x, int32_t y, int32_t width, int32_t height, int32_t mip, ColorRGBA32* out, int32_t image) const;
    // The whole mip of image 0 (compressed formats at least their smallest
    // decodable size); capacity counts colours.
    bool GetPixels32(int32_t mip, ColorRGBA32* out, int32_t capacity) const;
    // Nothing unless count is exactly the mip's pixel count.
    void SetPixels32(int32_t mip, const ColorRGBA32* colors, int32_t count);
    // Copies a rectangle of the current render target into (destinationX,
    // destinationY) of the image. flags bits 0-7: flip the written rectangle
    // vertically; bits 8-15: rebuild the mips afterwards.
    void ReadPixels(int32_t image, int32_t sourceX, int32_t sourceY, int32_t width, int32_t height, int32_t destinationX, int32_t destinationY,
        uint16_t flags);
    // Mip 0 of image 0 appended to out as type 0 PNG, 1 JPG (flags: quality)
    // or 2 EXR (flags: ExrEncodeFlags).
    bool EncodeTo(dynamic_array<uint8_t>& out, int32_t type, int32_t flags);

    SharedTextureData* GetSharedTextureData() const { return m_TexData; }
    int32_t GetCreationFlags() const { return m_CreationFlags; }
    int32_t GetImageCount() const { return m_ImageCount; }
    int32_t GetCompleteImageSize() const { return m_CompleteImageSize; }
    bool IsAlternativeTextureInUse() const { return m_AlternativeInUse; }
    TextureID GetAlternativeTextureID() const { return m_AlternativeTexID; }
    bool IsUploaded() const { return m_Uploaded; }
    bool IsNoLongerReloadable() const { return m_NoLongerReloadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    // Not readable and no longer reloadable: the memory copy goes with the
    // next upload, for good.
    void MarkNoLongerReadable()
    {
        m_IsReadable = false;
        m_NoLongerReloadable = true;
    }

protected:
    void InitTextureInternal(int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t flags, int32_t imageCount, int32_t mipCount);
    // The main image (what the texture ID gets) and the alternative (the
    // data padded to the device size), each holding one reference.
    void PrepareUploadImages(SharedTextureData*& main, SharedTextureData*& alternative);
    // A device-sized storage of the texture's images in `format`.
    SharedTextureData* CreateUploadImage(int32_t format) const;
    // The storage, or its absence, released.
    void ReleaseTextureData();

    SharedTextureData* m_TexData;
    int32_t m_TextureDimension;
    int32_t m_Width;
    int32_t m_Height;
    int32_t m_TextureFormat;
    int32_t m_CompleteImageSize;
    int32_t m_ImageCount;
    int32_t m_GpuWidth;
    int32_t m_GpuHeight;
    int32_t m_CreationFlags;
    bool m_PowerOfTwo;
    bool m_Uploaded;
    bool m_AlternativeInUse;
    bool m_IsReadable;
    bool m_NoLongerReloadable;
    TextureID m_AlternativeTexID;

private:
    template<class TransferFunction>
    void TransferImageData(TransferFunction& transfer, int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t imageCount,
        int32_t mipCount);
    // The upload of one storage to one device texture and its registration.
    void UploadImage(SharedTextureData& image, TextureID textureID, int32_t levels, uint32_t uploadFlags);
};

// Uploads a chain of levels to a 2D device texture, skipping up to `limit`
// top levels (mip 0 stays at least 8 × 8) and further levels while the size
// exceeds the device maximum; a size that still exceeds it uploads a 1 × 1
// placeholder. byteSize bounds what is read.
void UploadTexture2DLevels(TextureID texture, const uint8_t* pixels, size_t byteSize, int32_t width, int32_t height, int32_t mipCount, int32_t format,
    uint32_t uploadFlags, int32_t colorSpace, int32_t limit, GfxDevice& device);

void RegisterTexture2DClass();
