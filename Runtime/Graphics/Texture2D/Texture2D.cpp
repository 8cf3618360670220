// The 2D texture's life: construction, creation and validation, the storage
// and its copy-on-write, script changes, mipmaps and image extraction.
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// Holds a texture's lifecycle around one reference-counted pixel storage, m_TexData. InitTexture
// checks its arguments, settles the level count and byte size, and hands over to
// InitTextureInternal, which drops the old storage and allocates the new one. Writers call
// UnshareTextureData before touching pixels, so other holders of the storage never see the change.
// Apply sends the memory copy on to the device, rebuilding the lower levels first when asked. The
// object owns a second texture ID, which CleanupBeforeDestroy gives back before the destructor
// releases the storage.
constexpr int32_t kMaxTextureSide = 16384;

// Formats 15-22 that the device cannot sample cannot be created; compressed
// formats are expanded at upload instead.
bool IsUnsupportedWideFormat(int32_t format)
{
    // The range test must come first, since it keeps the format within the table it indexes. False
    // for a format outside the range only means that this check does not refuse it.
    return format >= kTexFormatRHalf && format <= kTexFormatRGB9e5Float && GetGraphicsCaps().supportsTextureFormat[format] == 0;
}
}

// The alternative ID is taken here even if no padded copy is ever made, and CleanupBeforeDestroy
// gives it back. A format of -1 marks a texture that was never initialised, which GetTextureFormat
// relies on.
Texture2D::Texture2D(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
    , m_TexData(nullptr)
    , m_TextureDimension(kTexDimNone)
    , m_Width(0)
    , m_Height(0)
    , m_TextureFormat(-1)
    , m_CompleteImageSize(0)
    , m_ImageCount(0)
    , m_GpuWidth(0)
    , m_GpuHeight(0)
    , m_CreationFlags(0)
    , m_PowerOfTwo(true)
    , m_Uploaded(false)
    , m_AlternativeInUse(false)
    , m_IsReadable(true)
    , m_NoLongerReloadable(false)
    , m_AlternativeTexID(NewTextureID())
{
}

Texture2D::~Texture2D()
{
    // Only the storage reference is left to drop here. Device textures and the alternative ID
    // belong to CleanupBeforeDestroy, which has to run earlier.
    ReleaseTextureData();
}

const TypeRecord* Texture2D::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Texture2D::GetStaticTypeRecord()
{
    return &TypeRecords::Texture2D;
}

void Texture2D::Reset()
{
    Texture::Reset();
    m_TextureSettings.Reset();
}

void Texture2D::CleanupBeforeDestroy()
{
    // The device textures go first, while the alternative ID is still registered; only then is the
    // ID unmapped and freed. Without a device there is nothing to free it on, but the mapping is
    // still erased.
    DeleteGpuTextures();
    TextureIdMap::Erase(m_AlternativeTexID);
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->FreeTextureID(m_AlternativeTexID);
    m_AlternativeTexID = 0;
    Texture::CleanupBeforeDestroy();
}

int64_t Texture2D::GetMemoryUsage() const
{
    return int64_t(sizeof(Texture2D));
}

void Texture2D::ReleaseTextureData()
{
    if (m_TexData != nullptr)
        m_TexData->Release(kMemTexture);
    // Clearing the pointer makes a second call harmless, so DestroyTexture, InitTextureInternal
    // and the destructor can each call this without checking.
    m_TexData = nullptr;
}

TextureID Texture2D::GetTextureID() const
{
    return m_AlternativeInUse ? m_AlternativeTexID : m_TexID;
}

Vector2f Texture2D::GetTexelSize() const
{
    // For 100 × 100 data padded to 128 × 128, InitTextureInternal stored 1/128 from the device
    // size, while this branch returns 1/100. The size tests keep the division away from zero.
    if (m_AlternativeInUse && m_Width > 0 && m_Height > 0)
        return Vector2f(1.0f / float(m_Width), 1.0f / float(m_Height));
    return m_TexelSize;
}

int32_t Texture2D::GetTextureFormat() const
{
    // Without storage "no format" reads as ARGB32.
    if (m_TextureFormat < 0 && m_TexData == nullptr)
        return kTexFormatARGB32;
    return m_TextureFormat;
}

bool Texture2D::CanUseNonPowerOfTwoSize() const
{
    // Support level 0 refuses every such size, level 1 accepts it only without mipmaps, and level
    // 2 accepts it with them too. At level 1 a compressed format can be refused as well, depending
    // on the device. A mipmapped 100 × 100 texture therefore gets false at level 1 and true at
    // level 2.
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (caps.npotSupport == 0)
        return false;
    if (caps.npotSupport == 1 && caps.compressedTexturesNeedPowerOfTwo && IsCompressedTextureFormat(GetTextureFormat()))
        return false;
    return HasMipMap() ? caps.npotSupport == 2 : true;
}

bool Texture2D::HasReloadableData() const
{
    // This flag wins over everything below: once it is set the answer is false even while the
    // storage is still in memory.
    if (m_NoLongerReloadable)
        return false;
    if (m_TexData != nullptr || m_IsReadable)
        return true;
    return CanReloadFromDisk();
}

void Texture2D::ApplySettings()
{
    // The filter mode is restricted before the base class applies the settings, so the device gets
    // the restricted one.
    RestrictFilterModeForFormat(m_TextureSettings, GetTextureFormat());
    Texture::ApplySettings();
}

bool Texture2D::InitTexture(int32_t width, int32_t height, int32_t format, int32_t flags, int32_t imageCount, int32_t mipCount, void* nativeTexture)
{
    // The unsigned cast turns a negative side into a huge number, so one comparison refuses both
    // ends; zero passes. Every refusal in this method comes before the first change, so a failed
    // call leaves the texture as it was.
    if (uint32_t(width) > kMaxTextureSide || uint32_t(height) > kMaxTextureSide)
    {
        ErrorString("Texture has out of range width / height", GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorString("TextureFormat is invalid!", GetInstanceID());
        return false;
    }
    if (IsUnsupportedWideFormat(format))
    {
        ErrorString(FormatStringTemp("TextureFormat %d is not supported on this platform", int(format)).c_str(), GetInstanceID());
        return false;
    }
    // The level count is settled before the size, so the storage always
    // holds every level the texture names.
    const bool mipmaps = (flags & kMipmapMask) != 0;
    const int32_t fullChain
        = CalculateMipMapCount3D(GetUploadTextureSize(width, true, format), GetUploadTextureSize(height, true, format), 1);
    int32_t levels = 1;
    if (mipmaps)
        levels = mipCount == -1 ? fullChain : mipCount;
    // A count out of range falls back to one level and is not clamped to the full chain. For 64 ×
    // 32 with mipmaps, -1 gives 7 levels, but 9 gives 1.
    if (levels < 1 || levels > fullChain)
        levels = 1;
    const uint64_t imageSize = CalculateMipMapsSize(width, height, format, levels);
    // The sum is formed in 64 bits because sizes are stored as int32_t. One 16384 × 16384 image at
    // 4 bytes per pixel takes 1073741824 bytes and fits; two take 2147483648, one more than
    // INT32_MAX, before the extra pixel is even added. This refusal logs nothing.
    const uint64_t total = imageSize * uint64_t(std::max(imageCount, 0)) + uint64_t(GetBytesFromTextureFormat(format));
    if (imageCount < 1 || imageSize > uint64_t(INT32_MAX) || total > uint64_t(INT32_MAX))
        return false;

    if (nativeTexture != nullptr)
    {
        if (GfxDevice* device = GetGfxDeviceUnchecked())
            device->RegisterNativeTexture(m_TexID, nativeTexture);
        // The flag makes InitTextureInternal skip the allocation, so m_TexData stays null for a
        // native texture.
        flags |= kWrapsNativeTexture;
    }
    InitTextureInternal(width, height, format, int32_t(imageSize), flags, imageCount, levels);
    return true;
}

void Texture2D::InitTextureInternal(int32_t width, int32_t height, int32_t format, int32_t imageSize, int32_t flags, int32_t imageCount,
    int32_t mipCount)
{
    // Both branches release the old storage, so the assignment to m_TexData further down loses no
    // reference. The flag only decides whether the device textures survive.
    if ((flags & kKeepDeviceTexture) != 0)
        ReleaseTextureData();
    else
        DestroyTexture();
    m_CreationFlags = flags;
    m_TextureDimension = kTexDim2D;
    m_Width = width;
    m_Height = height;
    m_TextureFormat = format;
    m_CompleteImageSize = imageSize;
    m_ImageCount = imageCount;
    const bool mipmaps = (flags & kMipmapMask) != 0;
    m_GpuWidth = GetUploadTextureSize(width, mipmaps, format);
    m_GpuHeight = GetUploadTextureSize(height, mipmaps, format);
    const int32_t fullChain = CalculateMipMapCount3D(m_GpuWidth, m_GpuHeight, 1);
    m_MipCount = mipCount > 0 && mipCount <= fullChain ? mipCount : 1;
    if ((flags & kWrapsNativeTexture) == 0)
    {
        const uint32_t storageFlags = (flags & kDontFillPixels) != 0 ? SharedTextureData::kAllocatePixels : SharedTextureData::kAllocateAndFill;
        m_TexData = NewWithLabel<SharedTextureData>(kMemTexture, GetMemoryLabel(), width, height, format, imageSize, imageCount, m_MipCount, storageFlags);
    }
    // The lower bound of 1 avoids dividing by zero for an empty texture.
    m_TexelSize = Vector2f(1.0f / float(std::max(m_GpuWidth, 1)), 1.0f / float(std::max(m_GpuHeight, 1)));
    m_PowerOfTwo = IsPowerOfTwo(size_t(std::max(width, 0))) && IsPowerOfTwo(size_t(std::max(height, 0)));
}

void Texture2D::DestroyTexture()
{
    ReleaseTextureData();
    DeleteGpuTextures();
}

void Texture2D::UnshareTextureData()
{
    if (m_TexData == nullptr || m_TexData->GetRefCount() == 1)
        return;
    // The copy is made before the old reference is released, because that release may free the
    // source if the other holders have let go meanwhile.
    SharedTextureData* copy = NewWithLabel<SharedTextureData>(kMemTexture, *m_TexData);
    if (copy == nullptr)
        return;
    m_TexData->Release(kMemTexture);
    m_TexData = copy;
}

bool Texture2D::GetWriteImageReference(int32_t image, int32_t mip, ImageReference& reference)
{
    if (m_TexData == nullptr)
        return false;
    // Unsharing must come before the view is taken, or the view would point into pixels another
    // holder still uses.
    UnshareTextureData();
    return m_TexData->GetImageReference(image, mip, reference);
}

int32_t Texture2D::CountDataMipmaps() const
{
    if (!HasMipMap() && (m_CreationFlags & kMipmapMask) == 0)
        return 1;
    // Counted from the data size and not from m_MipCount: a 64 × 32 texture created with the
    // mipmap flag and 3 levels still gives 7 here.
    return CalculateMipMapCount3D(m_Width, m_Height, 1);
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable)
{
    if (makeNoLongerReadable)
    {
        // Both flags are set before the upload below, because the upload goes by m_IsReadable when
        // it keeps or drops the memory copy. The rebuild still finds its pixels, as it runs ahead
        // of the upload.
        m_IsReadable = false;
        m_NoLongerReloadable = true;
    }
    if (updateMipmaps && !IsCompressedTextureFormat(GetTextureFormat()))
        UpdateImageData();
    else
        UpdateImageDataDontTouchMipmap();
}

void Texture2D::UpdateImageData()
{
    RebuildMipMap();
    UploadTexture();
}

void Texture2D::UpdateImageDataDontTouchMipmap()
{
    UploadTexture();
}

void Texture2D::RebuildMipMap()
{
    // Having no pixels or no mipmaps is a normal case and returns silently; only a compressed
    // format is reported as an error.
    if (m_TexData == nullptr || !m_TexData->HasPixels() || ((m_CreationFlags & kMipmapMask) == 0 && !HasMipMap()))
        return;
    if (IsCompressedTextureFormat(m_TexData->GetFormat()))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // The levels are written in place, so the storage has to be private before any pixel pointer
    // is taken from it.
    UnshareTextureData();
    const int32_t width = m_TexData->GetWidth(), height = m_TexData->GetHeight(), format = m_TexData->GetFormat();
    const size_t fullChainSize = CalculateFullMipMapsSize(width, height, format);
    // A stored chain shorter than the full one is built aside and its
    // levels copied back, so the storage is never written past.
    const size_t storedSize = std::min(fullChainSize, size_t(m_TexData->GetImageSize()));
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    // CreateMipMap gets no level count, so it needs room for the whole chain. A 64 × 64 texture at
    // 4 bytes per pixel with 2 stored levels holds 20480 bytes while its full chain takes 21844,
    // so it goes through the scratch buffer. When the storage is large enough, scratch stays empty
    // and the loop works in place.
    if (storedSize < fullChainSize)
        scratch.resize_uninitialized(fullChainSize + kMaxBytesPerPixel);
    for (int32_t image = 0; image < m_TexData->GetImageCount(); ++image)
    {
        uint8_t* pixels = m_TexData->GetImageData(image);
        if (scratch.empty())
        {
            CreateMipMap(pixels, width, height, 1, format);
            continue;
        }
        memcpy(scratch.data(), pixels, CalculateImageSize(width, height, format));
        CreateMipMap(scratch.data(), width, height, 1, format);
        memcpy(pixels, scratch.data(), storedSize);
    }
}

bool Texture2D::ExtractImage(ImageReference* image, int32_t blitMode, bool pickBestMip, int32_t imageIndex) const
{
    // Accessibility is tested before the target pointer, so an unreadable texture logs its error
    // even when image is null.
    if (m_TexData == nullptr || !m_TexData->HasPixels())
    {
        ErrorString("Texture is not accessible.", GetInstanceID());
        return false;
    }
    return image != nullptr && m_TexData->ExtractImage(*image, blitMode, pickBestMip, imageIndex);
}

void RegisterTexture2DClass()
{
    SetClassFactory(TypeRecords::Texture2D, &ObjectFactoryOf<Texture2D>, sizeof(Texture2D));
}
