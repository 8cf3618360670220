#pragma once
// RenderTexture (class ID 84): a texture the device draws into. It owns up to
// three device surfaces (colour, the single-sample resolve of a multisampled
// colour surface, depth), makes them lazily, refuses layout changes once
// they exist, and tracks the active render target. Every render texture is
// in one process-wide list; a surface map finds the texture owning a
// device surface.
#include "Runtime/Graphics/Texture/Texture.h"

class ShaderPropertySheet;

// The creation descriptor of pooled render textures (flags as RenderTexture).
struct RenderTextureDesc
{
    int32_t width;
    int32_t height;
    int32_t antiAliasing;
    int32_t volumeDepth;
    int32_t colorFormat;
    int32_t depthFormat;
    int32_t dimension;
    int32_t shadowSamplingMode;
    int32_t bindingFlags;
    uint32_t flags;
    // Which eyes a pooled texture serves (0 none); the temporary pool keys
    // its textures by it, the texture itself does not keep it.
    int32_t stereoUsage = 0;
};

class RenderTexture : public Texture
{
public:
    enum Flags : uint32_t
    {
        kFlagMipMap = 0x1,
        kFlagGenerateMips = 0x2,
        kFlagSRGB = 0x4,
        kFlagEyeTexture = 0x8,
        kFlagRandomWrite = 0x10,
        kFlagCreatedFromScript = 0x20,
        kFlagDepthSurfaceHint = 0x40,
        kFlagAllowVerticalFlip = 0x80,
        kFlagNoResolvedSurface = 0x100,
        kFlagMsaaDepthAsTexture = 0x200
    };
    enum SetActiveFlags : uint32_t
    {
        kActiveKeepViewport = 0x1,
        kActiveDontLoadColor = 0x4,
        kActiveDontLoadDepth = 0x8,
        kActiveNoResolve = 0x20
    };
    enum Formats : int32_t
    {
        kFormatDepth = 1,
        kFormatShadowMap = 3,
        kFormatDefault = 7,
        kFormatDefaultHDR = 9,
        kFormatCount = 26
    };

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    DECLARE_OBJECT_SERIALIZE()

    // Release, cameras and the current target let go, out of the list and
    // the ID map, then the texture clean-up.
    void CleanupBeforeDestroy() override;
    // Loaded values made usable; the texture joins the front of the list.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    int64_t GetMemoryUsage() const override;

    // Texture's operations.
    void ApplySettings() override;
    int32_t GetDepthCompareMode() const override { return m_ShadowSamplingMode; }
    bool HasDepthFormat() const override { return IsDepthFormat(m_ColorFormat); }
    int32_t GetDataWidth() const override { return m_Width; }
    int32_t GetDataHeight() const override { return m_Height; }
    int32_t GetLayerCount() const override;
    TextureDimension GetDimension() const override { return TextureDimension(m_Dimension); }
    int32_t GetPropertyBindingFlags() const override { return m_BindingFlags; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    bool ExtractImage(ImageReference*, int32_t, bool, int32_t) const override { return false; }

    // Makes the surfaces when not created; true when created.
    bool Create();
    bool IsCreated() const { return m_ColorSurface != nullptr || m_DepthSurface != nullptr; }
    // Destroys the surfaces (the back buffer becomes active first when this
    // texture is the active one, with an error).
    void Release();
    void DestroySurfaces();
    // Makes the back buffer active and releases every render texture.
    static void ReleaseAll();

    // Makes the texture (created on demand) or, for null or a texture that
    // cannot be created, the back buffer the render target. Always true.
    static bool SetActive(RenderTexture* texture, int32_t mipLevel, int32_t cubeFace, int32_t depthSlice, uint32_t flags);
    // The owner of the active colour surface of the slot (else of the active
    // depth surface); null for the back buffer.
    static RenderTexture* GetActive(int32_t colorSlot);
    // Finds the texture owning a device surface.
    static RenderTexture* FindBySurface(const RenderSurfaceBase* surface);
    // Whether a registered texture has a resolved surface: without one no
    // texture left behind has anything to resolve, and SetActive looks up
    // no owners.
    static bool AnyRegisteredWithResolvedSurface();

    void DiscardContents(bool color, bool depth);
    void DiscardContents();
    void ResolveAntiAliasedSurface();
    void ResolveAntiAliasedSurface(RenderTexture* target);
    // Copies a rectangle of the active target into this texture, at its
    // origin (clipped by ClipRect).
    void CopyActiveTargetToTexture(int32_t x, int32_t y, int32_t width, int32_t height);
    void GrabPixels(int32_t x, int32_t y, int32_t width, int32_t height) { CopyActiveTargetToTexture(x, y, width, height); }
    // Limits a rectangle of the active target to what this texture holds
    // from its origin: a negative corner shortens the side, and no side is
    // longer than the texture's.
    void ClipRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const;
    bool IsRenderedFlipped() const;
    void SetTexelHeightSign(bool upright);
    void SetAsShaderTexture(ShaderPropertySheet& sheet, int32_t nameID) const;

    // Setters: refused with an error once created (see each).
    void SetWidth(int32_t width);
    void SetHeight(int32_t height);
    void SetAntiAliasing(int32_t samples);
    void SetVolumeDepth(int32_t depth);
    void SetColorFormat(int32_t format);
    void SetDepthFormat(int32_t format);
    void SetMipMap(bool mipMap);
    void SetGenerateMips(bool generate);
    void SetSRGBReadWrite(bool sRGB);
    void SetDimension(int32_t dimension);
    void SetShadowSamplingMode(int32_t mode);
    void SetRenderTextureDesc(const RenderTextureDesc& desc);

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetAntiAliasing() const { return m_AntiAliasing; }
    int32_t GetVolumeDepth() const { return m_VolumeDepth; }
    int32_t GetColorFormat() const { return m_ColorFormat; }
    int32_t GetDepthFormat() const { return m_DepthFormat; }
    int32_t GetShadowSamplingMode() const { return m_ShadowSamplingMode; }
    uint32_t GetFlags() const { return m_Flags; }
    // Set by the script constructor before the texture's reset.
    void MarkCreatedFromScript() { m_Flags |= kFlagCreatedFromScript; }
    void SetBindingFlags(int32_t flags) { m_BindingFlags = flags; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    bool IsSecondaryTextureInUse() const { return m_SecondaryTexInUse; }
    RenderSurfaceBase* GetColorSurface() const { return m_ColorSurface; }
    RenderSurfaceBase* GetResolvedSurface() const { return m_ResolvedSurface; }
    RenderSurfaceBase* GetDepthSurface() const { return m_DepthSurface; }
    int64_t GetRegisteredMemory() const { return m_RegisteredMemory; }

    static bool IsDepthFormat(int32_t format) { return format == kFormatDepth || format == kFormatShadowMap; }

    // The process-wide list, oldest last.
    RenderTexture* GetNextInList() const { return m_Next; }
    static RenderTexture* GetListHead();

private:
    // Whether mips may be used for a request: caps and, for volumes, the
    // volume rule.
    bool MipMapsAllowed(bool requested) const;
    void UpdateTexelSizeAndMipCount(bool useMips);
    // A colour format (1 and 3 depth-only where the device has them natively)
    // that carries no colour surface bytes.
    bool IsNativeDepthOnly() const;
    // Refusal of a change to a created texture, with the instance ID.
    bool RefuseWhenCreated(const char* message) const;
    void LinkAtFront();
    void Unlink();
    void RegisterSurfaces();
    void UnregisterSurfaces();

    int32_t m_Width;
    int32_t m_Height;
    int32_t m_AntiAliasing;
    int32_t m_VolumeDepth;
    int32_t m_ColorFormat;
    int32_t m_DepthFormat;
    int32_t m_Dimension;
    int32_t m_ShadowSamplingMode;
    int32_t m_BindingFlags;
    uint32_t m_Flags;
    TextureID m_SecondaryTexID;
    RenderSurfaceBase* m_ColorSurface;
    RenderSurfaceBase* m_ResolvedSurface;
    RenderSurfaceBase* m_DepthSurface;
    int64_t m_RegisteredMemory;
    RenderTexture* m_Previous;
    RenderTexture* m_Next;
    bool m_Linked;
    bool m_SecondaryTexInUse;
    // Counted among the registered textures with a resolved surface.
    bool m_CountedForResolve;
};

void RegisterRenderTextureClass();
