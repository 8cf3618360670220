#pragma once
// Texture (class ID 27): the abstract base of every texture object. It holds
// what all textures share (sampler settings, device texture ID, usage mode,
// colour space, texel size, mip count, where streamed pixel data lies) and
// the process-wide texture state: the ID → texture map, the master texture
// limit and the anisotropic filtering mode.
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture/TextureSeams.h"
#include "Runtime/Graphics/Texture/TextureSettings.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Serialization/ValueTypes/StreamingInfo.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"

class ImageReference;

class Texture : public NamedObject, public IShaderTexture
{
public:
    // Defaults, and a texture ID from the current device (from the
    // process-wide counter while there is none).
    Texture(MemoryLabel label, ObjectCreationMode mode);
    ~Texture() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Unregisters the texture ID, clears it from the global property sheet,
    // frees it on the device and leaves 0.
    void CleanupBeforeDestroy() override;
    // Filter mode into 0-2, wrap mode into 0-1.
    void CheckConsistency() override;
    // Usage mode and colour space to 0.
    void Reset() override;
    // Labels the device texture when the ID is non-zero and the name changes.
    void SetName(const char* name) override;
    bool ShouldIgnoreInUnusedAssetScan() const override;

    // Hands the sampler settings to the device.
    virtual void ApplySettings();
    TextureID GetTextureID() const override;
    int32_t GetGpuWidth() const override;
    int32_t GetGpuHeight() const override;
    virtual Vector2f GetTexelSize() const;
    virtual bool HasMipMap() const;
    virtual int32_t GetMipmapCount() const;
    // 2: no comparison.
    virtual int32_t GetDepthCompareMode() const;
    virtual bool HasDepthFormat() const;
    virtual bool CanUseNonPowerOfTwoSize() const;
    virtual bool HasReloadableData() const;
    int32_t GetDataWidth() const override = 0;
    int32_t GetDataHeight() const override = 0;
    virtual int32_t GetLayerCount() const;
    TextureDimension GetDimension() const override = 0;
    virtual int32_t GetPropertyBindingFlags() const;
    // Completes an upload request with where and how the data is stored.
    virtual void PrepareUploadData(AsyncUploadRequest& request, int32_t limit);
    // After loading: false without streamed data (the caller uploads from
    // memory); otherwise registers the ID and waits for the queued upload.
    virtual bool UploadToGpu();
    virtual bool GetIsReadable() const;
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;
    // Draws image imageIndex into image with the blit mode, from mip 0 or,
    // with pickBestMip, from the mip closest to the image's size.
    virtual bool ExtractImage(ImageReference* image, int32_t blitMode, bool pickBestMip, int32_t imageIndex) const = 0;

    // The shader property sheets' view.
    TextureID GetStoredTextureID() const override { return m_TexID; }
    int32_t GetUsageMode() const override { return m_UsageMode; }
    int32_t GetStoredColorSpace() const override { return m_ColorSpace; }
    float GetTexelSizeX() const override { return m_TexelSize.x; }
    float GetTexelSizeY() const override { return m_TexelSize.y; }
    int32_t GetExtraBindingValue() const override { return GetPropertyBindingFlags(); }

    // Setters re-apply the sampler settings when the value changed.
    void SetFilterMode(int32_t mode);
    void SetAnisoLevel(int32_t level);
    void SetWrapMode(int32_t mode);
    void SetUsageMode(int32_t mode);
    void SetStoredColorSpace(int32_t colorSpace);
    // Stores the colour space without re-applying (textures being built).
    void SetStoredColorSpaceNoDirtyNoApply(int32_t colorSpace) { m_ColorSpace = colorSpace; }
    int32_t GetFilterMode() const { return m_TextureSettings.m_FilterMode; }
    int32_t GetAnisoLevel() const { return m_TextureSettings.m_Aniso; }
    int32_t GetWrapMode() const { return m_TextureSettings.m_WrapMode; }
    const GLTextureSettings& GetSettings() const { return m_TextureSettings; }
    GLTextureSettings& GetSettings() { return m_TextureSettings; }
    // The colour space the device gets: the stored one while the active
    // colour space is linear, else 0.
    int32_t GetActiveTextureColorSpace() const;
    const StreamingInfo& GetStreamData() const { return m_StreamData; }
    StreamingInfo& GetStreamData() { return m_StreamData; }
    const AsyncUploadHandle& GetAsyncUploadHandle() const { return m_AsyncUploadHandle; }

    // From the loading thread: queues the upload of streamed data (nothing
    // without streamed data or without an upload manager). kind is 1 for
    // the 2D family, else 0; limit is the top mip levels to skip. The path
    // comes from the data, which may be downloaded: an absolute path or one
    // that climbs out with ".." is refused with an error.
    void QueueAsyncUpload(int32_t kind, int32_t limit);
    // Reloading data that is not kept in memory: false when the texture
    // holds pixel data or is readable (the caller uploads from memory);
    // otherwise the object is read again from its file, keeping the sampler
    // settings set since, which are re-applied.
    bool TryReloadFromDisk(const void* pixelData, bool readable);
    // The streamed data's file as the asynchronous reader opens it.
    core::string GetStreamDataAbsolutePath() const;
    // Loaded from a file that still holds its data.
    bool CanReloadFromDisk() const;

    // The texture registered under the device texture ID, or null.
    static Texture* FindTextureByID(TextureID textureID);
    // A new texture ID from the current device (from the process-wide
    // counter while there is none).
    static TextureID NewTextureID();

    // Top mip levels skipped at upload. A change with reload set unloads and
    // uploads every live texture that holds reloadable data, then refreshes
    // the sprites.
    static void SetMasterTextureLimit(int32_t limit, bool reloadTextures);
    static int32_t GetMasterTextureLimit();
    // 0 off (1, 1), 2 forced (9, 16), else per texture (1, 16): the limits
    // every live texture re-applies its settings within. An unchanged mode
    // does nothing unless forced.
    static void SetAnisotropicFilteringMode(int32_t mode, bool force);
    static int32_t GetAnisotropicFilteringMode();
    // Every live texture, resolved again by instance ID: unloaded (with
    // forceUnloadAll) when unload is set, uploaded when load is set; then
    // the sprites are refreshed.
    static void ReloadAll(bool unload, bool load, bool forceUnloadAll);

    // The device texture ID → texture map (main thread, no lock). Textures
    // insert their ID when they upload; an ID present already keeps its
    // texture.
    class TextureIdMap
    {
    public:
        static void Initialize();
        static void Cleanup();
        static void Insert(TextureID textureID, Texture* texture);
        // False when the ID was absent.
        static bool Erase(TextureID textureID);
        static Texture* Find(TextureID textureID);
    };

protected:
    GLTextureSettings m_TextureSettings;
    TextureID m_TexID;
    int32_t m_UsageMode;   // 6: padded texture
    int32_t m_ColorSpace;
    Vector2f m_TexelSize;
    int32_t m_MipCount;
    StreamingInfo m_StreamData;
    AsyncUploadHandle m_AsyncUploadHandle;
};

// The packed settings word of an upload request; each value is clamped into
// its field, so a stray value read from a file cannot spill into the next.
uint32_t PackAsyncUploadSettings(int32_t mipCount, int32_t aniso, int32_t dimension, int32_t usageMode, int32_t filterMode, int32_t wrapMode, int32_t colorSpace);
