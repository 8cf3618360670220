// The render texture as an object: defaults, loading, clean-up, sampler
// settings, memory, the setters that refuse changes once the surfaces exist,
// and the small queries of its layout.
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/Modules/RenderLoopModule.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Bytes per pixel of the colour formats and of the depth formats.
constexpr int32_t kRenderTextureFormatBytes[RenderTexture::kFormatCount] = { 4, 4, 8, 4, 2, 2, 2, 4, 4, 8, 8, 16, 8, 4, 4, 2, 1, 16, 8, 4, 4, 4, 4, 4, 8, 2 };
// Indexed by m_DepthFormat, whose valid values are 0 to 2.
constexpr int32_t kDepthFormatBytes[3] = { 0, 2, 4 };

bool IsPowerOfTwoSide(int32_t side)
{
    // A power of two has a single bit set, so 256 & 255 is 0 while 6 & 5 is 4. Zero would pass the
    // bit test, hence the separate check for a positive side.
    return side > 0 && (side & (side - 1)) == 0;
}

// The device's default formats; without a device (batch mode), the base
// device's answers.
int32_t DefaultRenderTextureFormat(bool highDynamicRange)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return highDynamicRange ? 2 : 0;
    return highDynamicRange ? device->GetDefaultHDRRenderTextureFormat() : device->GetDefaultRenderTextureFormat();
}
}

// A new texture has no surfaces and is in no list yet; AwakeAfterLoad links it. The secondary
// texture ID is taken here already and kept until the destructor.
RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
    , m_Width(256)
    , m_Height(256)
    , m_AntiAliasing(1)
    , m_VolumeDepth(1)
    , m_ColorFormat(0)
    , m_DepthFormat(2)
    , m_Dimension(kTexDim2D)
    , m_ShadowSamplingMode(2)
    , m_BindingFlags(0)
    , m_Flags(kFlagGenerateMips | kFlagAllowVerticalFlip)
    , m_SecondaryTexID(NewTextureID())
    , m_ColorSurface(nullptr)
    , m_ResolvedSurface(nullptr)
    , m_DepthSurface(nullptr)
    , m_RegisteredMemory(0)
    , m_Previous(nullptr)
    , m_Next(nullptr)
    , m_Linked(false)
    , m_SecondaryTexInUse(false)
    , m_CountedForResolve(false)
{
    m_TextureSettings.m_WrapMode = 1;
}

RenderTexture::~RenderTexture()
{
    // The device may already be gone at shutdown; then there is nothing to hand the ID back to.
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->FreeTextureID(m_SecondaryTexID);
}

const TypeRecord* RenderTexture::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* RenderTexture::GetStaticTypeRecord()
{
    return &TypeRecords::RenderTexture;
}

// Drops the surfaces first, then each outside reference to this object: the render loop's, the
// texture list's and the ID map's. The base clean-up comes last.
void RenderTexture::CleanupBeforeDestroy()
{
    Release();
    if (IRenderLoop* loop = GetRenderLoop())
    {
        loop->ReleaseCameraTargetTexture(this);
        // The loop may hold this texture as its current target as well as a camera's target, so
        // both are cleared.
        if (loop->GetCurrentTargetTexture() == this)
            loop->ClearCurrentTargetTexture();
    }
    Unlink();
    TextureIdMap::Erase(m_TexID);
    // Registered while its depth surface was sampled; the map must not keep
    // a texture that is going away.
    TextureIdMap::Erase(m_SecondaryTexID);
    Texture::CleanupBeforeDestroy();
}

// Brings loaded values into range before anything is derived from them. The order matters: the
// cube rule uses the clamped width, the wrap rule the final height, and the texel size divides by
// both sides.
void RenderTexture::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    Texture::AwakeAfterLoad(mode);
    m_Width = std::max(m_Width, 1);
    m_Height = std::max(m_Height, 1);
    m_VolumeDepth = std::max(m_VolumeDepth, 1);
    m_AntiAliasing = std::clamp(m_AntiAliasing, 1, 8);
    if (IsDepthFormat(m_ColorFormat))
        m_Flags &= ~uint32_t(kFlagMipMap);
    // Cube faces are square and the width wins: 256 x 128 becomes 256 x 256.
    if (m_Dimension == kTexDimCube)
        m_Height = m_Width;
    // Wrap mode 0 is kept only when both sides are powers of two; other modes pass unchanged here.
    if ((!IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height)) && m_TextureSettings.m_WrapMode == 0)
        m_TextureSettings.m_WrapMode = 1;
    if (IsDepthFormat(m_ColorFormat))
        m_TextureSettings.m_WrapMode = 1;
    LinkAtFront();
    // Uses the stored flag after depth formats have lost it, so their mip count is 1.
    UpdateTexelSizeAndMipCount((m_Flags & kFlagMipMap) != 0);
}

// True only when the device supports the depth or shadow-map format itself. GetMemoryUsage then
// counts no colour bytes.
bool RenderTexture::IsNativeDepthOnly() const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return (m_ColorFormat == kFormatDepth && caps.supportsRenderTextureFormat[kFormatDepth] != 0)
        || (m_ColorFormat == kFormatShadowMap && caps.supportsRenderTextureFormat[kFormatShadowMap] != 0);
}

// An estimate from the settings, whether or not the surfaces exist. A 1024 x 1024 2D texture with
// 4-byte colour, 4-byte depth, no mips and 4 samples gives (4 + 4) * 1048576 * 4 = 33554432 bytes.
int64_t RenderTexture::GetMemoryUsage() const
{
    // Widened before multiplying, since 65536 x 65536 pixels would overflow 32 bits.
    const int64_t pixels = int64_t(std::max(m_Width, 0)) * int64_t(std::max(m_Height, 0));
    const bool knownFormat = m_ColorFormat >= 0 && m_ColorFormat < kFormatCount;
    int64_t colorBytes = knownFormat && !IsNativeDepthOnly() ? kRenderTextureFormatBytes[m_ColorFormat] * pixels : 0;
    if (m_Dimension == kTexDim3D || m_Dimension == kTexDim2DArray || m_Dimension == kTexDimCubeArray)
        colorBytes *= std::max(m_VolumeDepth, 0);
    else if (m_Dimension == kTexDimCube)
        colorBytes *= 6;
    // Each mip level has a quarter of the pixels of the one before, and 1/4 + 1/16 + ...
    // approaches 1/3.
    if ((m_Flags & kFlagMipMap) != 0 && GetGraphicsCaps().hasMipMappedRenderTextures)
        colorBytes += colorBytes / 3;
    // Depth is counted once, not per layer or face, and without mips.
    const int64_t depthBytes = m_DepthFormat >= 0 && m_DepthFormat < 3 ? kDepthFormatBytes[m_DepthFormat] * pixels : 0;
    return (colorBytes + depthBytes) * std::max(m_AntiAliasing, 1);
}

// For the array and volume kinds the depth is returned as stored; a cube array's is not multiplied
// by six.
int32_t RenderTexture::GetLayerCount() const
{
    if (m_Dimension == kTexDim3D || m_Dimension == kTexDim2DArray || m_Dimension == kTexDimCubeArray)
        return m_VolumeDepth;
    return m_Dimension == kTexDimCube ? 6 : 1;
}

// Adjusts the stored settings before the base class applies them, then gives the secondary ID the
// same settings while it is in use. The adjustments overwrite m_TextureSettings, so an earlier
// anisotropy value does not come back later.
void RenderTexture::ApplySettings()
{
    if (IsDepthFormat(m_ColorFormat) || m_SecondaryTexInUse || (m_Flags & kFlagEyeTexture) != 0)
        m_TextureSettings.m_Aniso = 0;
    RestrictFilterModeForRenderTextureFormat(m_TextureSettings, m_ColorFormat);
    Texture::ApplySettings();
    if (m_SecondaryTexInUse)
        m_TextureSettings.Apply(m_SecondaryTexID, m_Dimension, HasMipMap(), GetActiveTextureColorSpace(), m_ShadowSamplingMode,
            !IsPowerOfTwoSide(m_Width) || !IsPowerOfTwoSide(m_Height));
}

// Volume textures need one more check, because a device may support mipmapped render textures in
// general and still forbid them for 3D.
bool RenderTexture::MipMapsAllowed(bool requested) const
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    return requested && caps.hasMipMappedRenderTextures && !(m_Dimension == kTexDim3D && caps.forbidsMipMappedVolumeRenderTextures);
}

// Must run after each change of size or mip flag. It writes a positive texel height, so a sign set
// by SetTexelHeightSign is lost and has to be set again.
void RenderTexture::UpdateTexelSizeAndMipCount(bool useMips)
{
    // Set before the early return, so a texture with a zero side still has one level; its texel
    // size keeps the old value.
    m_MipCount = 1;
    if (m_Width == 0 || m_Height == 0)
        return;
    m_TexelSize = Vector2f(1.0f / float(m_Width), 1.0f / float(m_Height));
    // The larger side decides: 256 x 64 has log2 8 and so 9 levels, and 300 x 200 rounds down to
    // the same 9.
    if (useMips)
        m_MipCount = int32_t(std::floor(std::log2(double(std::max(m_Width, m_Height))))) + 1;
}

// Cuts off what lies left of or above the origin, then limits the size to the texture's. The size
// may end at zero or below: x = -50 with width 30 gives width -20.
void RenderTexture::ClipRect(int32_t& x, int32_t& y, int32_t& width, int32_t& height) const
{
    if (x < 0)
    {
        // x is negative, so adding it shrinks the width: x = -10 with width 100 becomes x = 0 with
        // width 90.
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    // The corner is where the rectangle starts in the active target, and
    // the copy lands at the texture's origin: a texture of the camera's
    // viewport holds the whole viewport whatever its corner.
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
}

// The flag only permits the flip; devices with top-down render textures never need it.
bool RenderTexture::IsRenderedFlipped() const
{
    return (m_Flags & kFlagAllowVerticalFlip) != 0 && !GetGraphicsCaps().usesTopDownRenderTextures;
}

void RenderTexture::SetTexelHeightSign(bool upright)
{
    if (GetGraphicsCaps().usesTopDownRenderTextures)
        return;
    // Taking the absolute value first makes repeated calls with the same argument harmless.
    m_TexelSize.y = upright ? std::fabs(m_TexelSize.y) : -std::fabs(m_TexelSize.y);
}

void RenderTexture::SetAsShaderTexture(ShaderPropertySheet& sheet, int32_t nameID) const
{
    sheet.SetTextureWithScaleOffset(nameID, this, Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
}

// The guard shared by the setters. True means the error has been logged and the caller must return
// without changing anything.
bool RenderTexture::RefuseWhenCreated(const char* message) const
{
    if (!IsCreated())
        return false;
    ErrorString(message, GetInstanceID());
    return true;
}

// Refused on a created texture even when the width stays the same, unlike setters such as
// SetAntiAliasing that let an equal value through.
void RenderTexture::SetWidth(int32_t width)
{
    if (RefuseWhenCreated("Setting width of already created render texture is not supported!"))
        return;
    m_Width = width;
    UpdateTexelSizeAndMipCount((m_Flags & kFlagMipMap) != 0);
}

void RenderTexture::SetHeight(int32_t height)
{
    if (RefuseWhenCreated("Setting height of already created render texture is not supported!"))
        return;
    m_Height = height;
    UpdateTexelSizeAndMipCount((m_Flags & kFlagMipMap) != 0);
}

void RenderTexture::SetAntiAliasing(int32_t samples)
{
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorString("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    // Setting the current value again is no change, so it raises no error on a created texture.
    if (samples != m_AntiAliasing && RefuseWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetVolumeDepth(int32_t depth)
{
    if (depth != m_VolumeDepth && RefuseWhenCreated("Setting volume depth of already created render texture is not supported!"))
        return;
    m_VolumeDepth = depth;
}

void RenderTexture::SetColorFormat(int32_t format)
{
    // The default marker is resolved to a real format before the range check, so it is never
    // stored.
    if (format == kFormatDefault)
        format = DefaultRenderTextureFormat(false);
    if (format < 0 || format >= kFormatCount)
    {
        ErrorString("Invalid RenderTextureFormat!");
        return;
    }
    if (RefuseWhenCreated("Setting color format of already created render texture is not supported!"))
        return;
    m_ColorFormat = format;
    // Keeps the stored anisotropy in line with the rule ApplySettings uses for these textures.
    if (IsDepthFormat(format) || (m_Flags & kFlagEyeTexture) != 0)
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDepthFormat(int32_t format)
{
    if (format < 0 || format > 2)
    {
        ErrorString("Invalid DepthBufferFormat!");
        return;
    }
    if (format != m_DepthFormat && RefuseWhenCreated("Setting depth format of already created render texture is not supported!"))
        return;
    m_DepthFormat = format;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    if (RefuseWhenCreated("Setting mipmap mode of already created render texture is not supported!"))
        return;
    // A request the device or dimension cannot meet clears the flag without an error. The
    // dimension should therefore be set before this call.
    m_Flags = MipMapsAllowed(mipMap) ? m_Flags | kFlagMipMap : m_Flags & ~uint32_t(kFlagMipMap);
    UpdateTexelSizeAndMipCount((m_Flags & kFlagMipMap) != 0);
}

void RenderTexture::SetGenerateMips(bool generate)
{
    if (generate != ((m_Flags & kFlagGenerateMips) != 0)
        && RefuseWhenCreated("Setting mipmap generation of already created render texture is not supported!"))
        return;
    m_Flags = generate ? m_Flags | kFlagGenerateMips : m_Flags & ~uint32_t(kFlagGenerateMips);
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    // The request is narrowed to what can take effect before it is compared. Asking for sRGB
    // outside linear colour space counts as false, and so raises no error on a created texture
    // without the flag. The colour format must be set first, since the default HDR format also
    // turns it off.
    sRGB = sRGB && GetActiveColorSpace() == kLinearColorSpace && m_ColorFormat != DefaultRenderTextureFormat(true);
    if (sRGB != ((m_Flags & kFlagSRGB) != 0) && RefuseWhenCreated("Setting sRGB mode of already created render texture is not supported!"))
        return;
    m_Flags = sRGB ? m_Flags | kFlagSRGB : m_Flags & ~uint32_t(kFlagSRGB);
}

void RenderTexture::SetDimension(int32_t dimension)
{
    // The range test relies on the supported dimensions being consecutive, from 2D to cube array.
    if (dimension < kTexDim2D || dimension > kTexDimCubeArray)
    {
        ErrorString(FormatStringTemp("Setting unsupported RenderTexture dimension %d (only 2D, Cube, 3D, 2DArray, CubeArray are supported)", int(dimension)).c_str(),
            GetInstanceID());
        return;
    }
    if (dimension != m_Dimension && RefuseWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

// Allowed on a created texture, because it changes only how the texture is sampled. For formats
// other than the shadow map the call is ignored without an error.
void RenderTexture::SetShadowSamplingMode(int32_t mode)
{
    if (mode == m_ShadowSamplingMode || m_ColorFormat != kFormatShadowMap)
        return;
    m_ShadowSamplingMode = mode;
    ApplySettings();
}

// Copies the whole description first and then runs the setters over it. The copy lets setters that
// depend on other fields see the new values: SetMipMap already reads the new dimension, although
// SetDimension runs last.
void RenderTexture::SetRenderTextureDesc(const RenderTextureDesc& desc)
{
    if (RefuseWhenCreated("Setting render texture desc of already created render texture is not supported!"))
        return;
    // Saved because the copy overwrites the field; without it the comparison below could not see a
    // change.
    const int32_t previousShadowMode = m_ShadowSamplingMode;
    m_Width = desc.width;
    m_Height = desc.height;
    m_AntiAliasing = desc.antiAliasing;
    m_VolumeDepth = desc.volumeDepth;
    m_ColorFormat = desc.colorFormat;
    m_DepthFormat = desc.depthFormat;
    m_Dimension = desc.dimension;
    m_ShadowSamplingMode = desc.shadowSamplingMode;
    m_BindingFlags = desc.bindingFlags;
    m_Flags = desc.flags;
    // The setters normalise what was copied and report invalid values.
    SetWidth(desc.width);
    SetHeight(desc.height);
    // Replaces a default marker copied from the description with the real format, which
    // SetSRGBReadWrite below needs for its comparison.
    SetColorFormat(desc.colorFormat);
    SetDepthFormat(desc.depthFormat);
    SetMipMap((desc.flags & kFlagMipMap) != 0);
    SetSRGBReadWrite((desc.flags & kFlagSRGB) != 0);
    m_Flags = (m_Flags & ~uint32_t(kFlagMsaaDepthAsTexture)) | (desc.flags & kFlagMsaaDepthAsTexture);
    SetAntiAliasing(desc.antiAliasing);
    // The sampler settings are applied again only for a shadow map whose mode changed, and after
    // the format and flags they depend on are settled.
    if (previousShadowMode != m_ShadowSamplingMode && m_ColorFormat == kFormatShadowMap)
        ApplySettings();
    SetDimension(desc.dimension);
}
