// Making and destroying a render texture's device surfaces: what the device
// accepts, the sample count, which surface carries which texture ID, the
// surface flags, and the memory and maps the surfaces are entered in.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"

namespace
{
// Tests the sign first, because 0 & -1 is 0 and an empty side would otherwise pass. Subtracting 1
// flips the lowest set bit and those below it: 8 & 7 is 0, while 12 & 11 leaves 8.
bool IsPowerOfTwoRenderSide(int32_t side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

// The largest count from `samples` down that both masks take: halving, and
// ending after a halving from 3 or less.
int32_t CommonSampleCount(int32_t samples, uint32_t colorMask, uint32_t depthMask)
{
    // Bit n of a mask stands for n samples, so the AND keeps the counts that colour and depth both
    // take. With 8 requested and only bits 4 and 1 common, 8 fails, is halved to 4, and 4 is
    // returned.
    const uint32_t common = colorMask & depthMask;
    while ((common & (1u << samples)) == 0)
    {
        // Taken before the halving: from 2 or 3 the next value is 1, which is accepted without
        // looking at its bit. This also ends the loop when the masks share no bit.
        const bool last = samples <= 3;
        samples /= 2;
        if (last)
            break;
    }
    return std::max(samples, 1);
}

// Colour-surface flags, then depth-surface flags.
constexpr uint32_t kSurfaceMips = 0x2;
constexpr uint32_t kSurfaceSRGB = 0x4;
constexpr uint32_t kSurfaceRandomWrite = 0x10;
constexpr uint32_t kSurfaceNoColor = 0x40;
constexpr uint32_t kSurfaceAutoMips = 0x80;
constexpr uint32_t kSurfaceBound = 0x200;
constexpr uint32_t kDepthShadowCompare = 0x8;
constexpr uint32_t kDepthHint = 0x20;
constexpr uint32_t kDepthNoSurface = 0x40;
constexpr uint32_t kDepthNoBuffer = 0x1000;
}

// Checks run from cheap to specific and leave through `fail` before any surface exists. Some
// decisions are written back to the members (a halved size, a forced depth format, the shadow
// sampling mode), so the getters may differ afterwards from what was set. The resolved format and
// the sample count stay local.
bool RenderTexture::Create()
{
    if (IsCreated())
        return true;
    DestroySurfaces();
    const int32_t instanceID = GetInstanceID();
    // Returns false so that a check can log and leave in one statement; the instance ID ties the
    // message to this texture.
    const auto fail = [instanceID](const core::string& message) {
        ErrorString(message.c_str(), instanceID);
        return false;
    };
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return fail("RenderTexture.Create failed");
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (m_Width <= 0 || m_Height <= 0)
        return fail("RenderTexture.Create failed: width & height must be larger than 0");
    const bool cube = m_Dimension == kTexDimCube;
    // Must precede the size loop: equal power-of-two sides stay equal while they are halved
    // together.
    if (cube && (!IsPowerOfTwoRenderSide(m_Width) || !IsPowerOfTwoRenderSide(m_Height) || m_Width != m_Height))
        return fail("RenderTexture.Create failed: cube maps must be power of two and width must match height");
    // Halves both sides until the device accepts them. If it took at most 4096, 8192 x 2048 would
    // become 4096 x 1024. Sides that are not powers of two are refused instead of reduced.
    while (!device->IsRenderTargetSizeValid(m_Width, m_Height))
    {
        if (!IsPowerOfTwoRenderSide(m_Width) || !IsPowerOfTwoRenderSide(m_Height))
            return fail("RenderTexture.Create failed: requested size is too large.");
        if (caps.maxRenderTextureSize < 4)
            return fail(FormatStringTemp("RenderTexture.Create failed: maxRenderTextureSize(%d) is too small", int(caps.maxRenderTextureSize)));
        // The floor of 4 applies to each side separately, so 8192 x 4 becomes 4096 x 4 and the
        // proportions change. A side of 2 would even grow to 4.
        const int32_t width = std::max(m_Width / 2, 4), height = std::max(m_Height / 2, 4);
        // A device that refuses even the smallest size would halve for ever.
        if (width == m_Width && height == m_Height)
            return fail("RenderTexture.Create failed: requested size is too large.");
        m_Width = width;
        m_Height = height;
    }
    // The two default formats are turned into a concrete one for the device calls; m_ColorFormat
    // keeps the request, and the error messages print that.
    int32_t surfaceFormat = m_ColorFormat;
    if (surfaceFormat == kFormatDefaultHDR)
        surfaceFormat = device->GetDefaultHDRRenderTextureFormat();
    else if (surfaceFormat == kFormatDefault)
        surfaceFormat = device->GetDefaultRenderTextureFormat();
    // The range test has to come first, since surfaceFormat indexes the capability tables here and
    // further down.
    if (surfaceFormat < 0 || surfaceFormat >= kFormatCount || caps.supportsRenderTextureFormat[surfaceFormat] == 0)
        return fail(FormatStringTemp("RenderTexture.Create failed: format unsupported - %d.", int(m_ColorFormat)));
    if ((m_Flags & kFlagRandomWrite) != 0 && caps.supportsRandomWriteFormat[surfaceFormat] == 0)
        return fail(FormatStringTemp("RenderTexture.Create failed: format unsupported for random writes - %d.", int(m_ColorFormat)));
    const bool powerOfTwo = IsPowerOfTwoRenderSide(m_Width) && IsPowerOfTwoRenderSide(m_Height);
    if (!powerOfTwo && caps.npotRenderTextureSupport == 0)
        return fail("RenderTexture.Create failed: non-power-of-two sizes not supported.");
    if (cube && (!caps.hasRenderToCubemap || IsDepthFormat(m_ColorFormat)))
        return fail("RenderTexture.Create failed: cubemap not supported.");
    // A volume needs 3D textures in any case, and beyond that either rendering to 3D or the random
    // write flag.
    if (m_Dimension == kTexDim3D && (!caps.has3DTextures || (!caps.hasRenderTo3D && (m_Flags & kFlagRandomWrite) == 0)))
        return fail("RenderTexture.Create failed: volume texture not supported.");
    if (m_Dimension == kTexDim2DArray && !caps.has2DArrayTextures)
        return fail("RenderTexture.Create failed: 2DArray textures are not supported.");
    if (m_Dimension == kTexDimCubeArray && !caps.hasCubeArrayTextures)
        return fail("RenderTexture.Create failed: CubeArray textures are not supported.");
    // Guards the index into depthSampleCounts below, besides refusing unknown formats.
    if (m_DepthFormat < 0 || m_DepthFormat > 2)
        return fail(FormatStringTemp("RenderTexture.Create failed: depth format unsupported - %d.", int(m_DepthFormat)));

    const bool depthOnly = IsNativeDepthOnly();
    // Depth is all such a texture holds, so format 0 would leave it without content. The change
    // must come before the sample masks and the depth flags, which both read m_DepthFormat.
    if (depthOnly && m_DepthFormat == 0)
    {
        WarningString("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. Changing to a 16 bit depth buffer.", instanceID);
        m_DepthFormat = 1;
    }
    // Support level 1 allows other than power-of-two sizes but without mips; level 2 allows both.
    bool useMips = MipMapsAllowed((m_Flags & kFlagMipMap) != 0) && (powerOfTwo || caps.npotRenderTextureSupport == 2);

    // m_AntiAliasing is left as requested, so it can say 4 while the surfaces have one sample.
    // Code that needs the real outcome has to look at m_ResolvedSurface, as
    // CopyActiveTargetToTexture does.
    int32_t samples = std::clamp(m_AntiAliasing, 1, 8);
    const bool msaaConsidered = caps.hasMsaaRenderTargets && (m_Dimension == kTexDim2D || (m_Dimension == kTexDim2DArray && caps.hasMsaaArrayRenderTargets));
    if (!msaaConsidered)
        samples = 1;
    else if (samples >= 2)
    {
        const uint32_t* colorMasks = (m_Flags & kFlagSRGB) != 0 ? caps.renderTextureSampleCountsSRGB : caps.renderTextureSampleCounts;
        samples = CommonSampleCount(samples, colorMasks[surfaceFormat], caps.depthSampleCounts[m_DepthFormat]);
    }
    const bool multisampled = samples >= 2;
    bool sampledDirectly = false;
    if (multisampled)
    {
        useMips = false;
        // When shaders can read the multisampled surface itself, it carries the texture ID and no
        // resolved surface is made.
        sampledDirectly = (m_Dimension == kTexDim2D && caps.hasSampledMsaaTextures) || (m_Dimension == kTexDim2DArray && caps.hasSampledMsaaArrayTextures);
    }

    // Decides which surface the main ID names. A single-sample colour texture puts it on the
    // colour surface; a 4-sample one that cannot be sampled directly puts it on the resolved
    // surface and leaves colorID 0; a depth-only one puts it on the depth surface.
    TextureID colorID = 0, resolvedID = 0, depthID = 0;
    bool secondaryInUse = false;
    if (depthOnly)
        depthID = !multisampled || (m_Flags & kFlagMsaaDepthAsTexture) != 0 ? m_TexID : 0;
    else
    {
        (!multisampled || sampledDirectly ? colorID : resolvedID) = m_TexID;
        // The secondary ID lets shaders read the depth buffer beside the colour, so it needs a
        // depth format and a device that can sample depth.
        secondaryInUse = m_DepthFormat != 0 && caps.hasSampledDepthSurfaces
            && ((m_Dimension == kTexDim2D && !multisampled)
                || (m_Dimension == kTexDim2DArray && (!multisampled || (sampledDirectly && m_BindingFlags != 0))));
        if (secondaryInUse)
            depthID = m_SecondaryTexID;
    }

    // A zero colorID marks a missing colour surface only for a single sample; with several samples
    // it is normal, because the resolved surface carries the ID.
    uint32_t colorFlags = (useMips ? kSurfaceMips : 0u) | ((m_Flags & kFlagSRGB) != 0 ? kSurfaceSRGB : 0u) | ((m_Flags & kFlagRandomWrite) != 0 ? kSurfaceRandomWrite : 0u)
        | ((m_Flags & kFlagGenerateMips) != 0 ? kSurfaceAutoMips : 0u) | (depthOnly || (colorID == 0 && !multisampled) ? kSurfaceNoColor : 0u)
        | (m_BindingFlags != 0 ? kSurfaceBound : 0u);
    m_ColorSurface = device->CreateRenderColorSurface(colorID, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension, surfaceFormat, colorFlags);
    if (multisampled && !sampledDirectly && (m_Flags & kFlagNoResolvedSurface) == 0)
        m_ResolvedSurface = device->CreateRenderColorSurface(resolvedID, m_Width, m_Height, 1, m_VolumeDepth, m_Dimension, surfaceFormat, colorFlags);

    uint32_t depthFlags = 0;
    if (m_ColorFormat == kFormatShadowMap)
    {
        m_ShadowSamplingMode = 0;
        depthFlags |= kDepthShadowCompare;
    }
    depthFlags |= ((m_Flags & kFlagDepthSurfaceHint) != 0 ? kDepthHint : 0u) | (m_DepthFormat == 0 ? kDepthNoBuffer : 0u)
        | (depthID == 0 && m_DepthFormat == 0 ? kDepthNoSurface : 0u) | (m_BindingFlags != 0 ? kSurfaceBound : 0u);
    m_DepthSurface = device->CreateRenderDepthSurface(depthID, m_Width, m_Height, samples, m_VolumeDepth, m_Dimension, m_DepthFormat, depthFlags);

    // Both surface objects are required, even for depth-only textures and those without a depth
    // buffer; the flags tell the device which of them is empty. DestroySurfaces frees the one that
    // was made.
    if (m_ColorSurface == nullptr || m_DepthSurface == nullptr)
    {
        DestroySurfaces();
        return fail("RenderTexture.Create failed");
    }
    // The amount is stored so that DestroySurfaces subtracts exactly what was added here, whatever
    // GetMemoryUsage would return by then.
    m_RegisteredMemory = GetMemoryUsage();
    device->AddRenderTextureMemory(m_RegisteredMemory);
    m_SecondaryTexInUse = secondaryInUse;
    TextureIdMap::Insert(m_TexID, this);
    if (secondaryInUse)
        TextureIdMap::Insert(m_SecondaryTexID, this);
    device->SetRenderSurfaceName(m_ColorSurface, GetName());
    device->SetRenderSurfaceName(m_DepthSurface, GetName());
    // From here FindBySurface can lead from a device surface back to this texture, which GetActive
    // and the resolves in SetActive depend on.
    RegisterSurfaces();
    SetStoredColorSpaceNoDirtyNoApply((m_Flags & kFlagSRGB) != 0 ? 1 : 0);
    // Takes the decision made above, not the mip flag, because multisampling or the size may have
    // ruled mips out.
    UpdateTexelSizeAndMipCount(useMips);
    ApplySettings();
    return true;
}

// Does nothing without surfaces, so it may be called repeatedly. The maps are cleared first, while
// the pointers still identify the surfaces.
void RenderTexture::DestroySurfaces()
{
    if (!IsCreated())
        return;
    UnregisterSurfaces();
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device != nullptr)
        device->AddRenderTextureMemory(-m_RegisteredMemory);
    m_RegisteredMemory = 0;
    IRenderLoop* loop = GetRenderLoop();
    // Goes through the members' addresses so they are nulled even when no device is left;
    // IsCreated is then false and Create can start again.
    for (RenderSurfaceBase** surface : { &m_ColorSurface, &m_ResolvedSurface, &m_DepthSurface })
    {
        if (*surface == nullptr)
            continue;
        // Cameras must let go before the device destroys the surface, or they would keep a
        // dangling pointer.
        if (loop != nullptr)
            loop->ForgetCameraRenderSurface(*surface, this);
        if (device != nullptr)
            device->DestroyRenderSurface(*surface);
        *surface = nullptr;
    }
}

void RenderTexture::Release()
{
    // The device must not go on drawing into destroyed surfaces, so the back buffer is bound
    // first. DestroySurfaces has no such test of its own.
    if (GetActive(0) == this)
    {
        ErrorString("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        SetActive(nullptr, 0, -1, 0, 0);
    }
    DestroySurfaces();
}
