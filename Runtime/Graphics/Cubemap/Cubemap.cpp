/*
 * Builds a cube texture out of Texture2D's storage by fixing the image count at six and requiring
 * square faces. InitTexture checks the shape and then leaves allocation to the base class, and
 * RebuildMipMap likewise checks first and delegates. Pixels reach the device either through
 * UploadTexture, which passes the faces from memory in one call, or through PrepareUploadData,
 * which describes the same faces as a single file read. Both paths force the wrap mode and mark
 * the texture as uploaded.
 */
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
constexpr int32_t kCubeFaceCount = 6;
// The cube upload's kind argument.
constexpr uint32_t kCubeUploadFlags = 1;
// Faces are never repeated across their edges.
constexpr int32_t kCubeWrapMode = 1;
// The wrap field of a request's packed settings word (bits 25-26).
constexpr uint32_t kRequestWrapShift = 25;
// Two bits at position 25 give 0x06000000.
constexpr uint32_t kRequestWrapMask = 0x3u << kRequestWrapShift;
}

Cubemap::Cubemap(MemoryLabel label, ObjectCreationMode mode)
    : Texture2D(label, mode)
    , m_SourceTextures(label)
{
    m_SourceTextures.resize_initialized(kCubeFaceCount);
    m_TextureDimension = kTexDimCube;
}

Cubemap::~Cubemap() = default;

const TypeRecord* Cubemap::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Cubemap::GetStaticTypeRecord()
{
    return &TypeRecords::Cubemap;
}

// The image count argument is ignored and six is passed on. The shape checks return before the
// base class is called, so a refused shape changes nothing.
bool Cubemap::InitTexture(int32_t width, int32_t height, int32_t format, int32_t flags, int32_t, int32_t mipCount, void* nativeTexture)
{
    // A count of -1 leaves the choice to the flags; a count of 1 means no mips even when the
    // mipmap flag is set.
    const bool mipmaps = mipCount > 1 || (mipCount == -1 && (flags & kMipmapMask) != 0);
    const int32_t npotSupport = GetGraphicsCaps().npotSupport;
    // Clamping at 0 keeps a negative side from turning into a huge unsigned number.
    const bool powerOfTwo = IsPowerOfTwo(size_t(std::max(width, 0))) && IsPowerOfTwo(size_t(std::max(height, 0)));
    // Without mips any support level above 0 is enough, with mips it must be 2. At level 1 a 100 x
    // 100 cube is accepted without mips and refused with them.
    if (!powerOfTwo && !(mipmaps ? npotSupport == 2 : npotSupport > 0))
    {
        ErrorString("NPOT Cubemaps are not supported", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorString("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    if (!Texture2D::InitTexture(width, width, format, flags, kCubeFaceCount, mipCount, nativeTexture))
        return false;
    // Set after the base call, so the dimension is cube whatever that call left behind.
    m_TextureDimension = kTexDimCube;
    return true;
}

void Cubemap::UploadTexture()
{
    if (m_TexData == nullptr || !m_TexData->HasPixels())
    {
        ErrorString("No texture data available to upload", GetInstanceID());
        return;
    }
    // The device reads six faces of the device size from the storage: any
    // other storage would be read past.
    if (m_GpuWidth != m_GpuHeight || m_TexData->GetImageCount() != kCubeFaceCount || m_TexData->GetWidth() != m_GpuWidth
        || m_TexData->GetHeight() != m_GpuHeight)
    {
        ErrorString("GetGPUWidth() != GetGPUHeight() || GetImageCount() != 6");
        return;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    UnshareTextureData();
    // This reference is paired with ReleaseThreadSharedTexture after the upload call. It is
    // separate from the texture's own hold on the storage, which ReleaseTextureData may give up at
    // the end.
    m_TexData->Retain();
    const int32_t faceSize = m_TexData->GetImageSize();
    // The size is widened before the multiplication: six faces of 400,000,000 bytes come to
    // 2,400,000,000, more than an int32_t holds.
    device->UploadTextureCube(m_TexID, m_TexData->GetImageData(0), size_t(faceSize) * kCubeFaceCount, faceSize, m_GpuWidth, m_TexData->GetFormat(),
        m_MipCount, kCubeUploadFlags, GetActiveTextureColorSpace());
    device->ReleaseThreadSharedTexture(m_TexData);
    TextureIdMap::Insert(m_TexID, this);
    // Must be set before ApplySettings, which would otherwise apply the previous wrap mode.
    m_TextureSettings.m_WrapMode = kCubeWrapMode;
    ApplySettings();
    m_Uploaded = true;
    device->SetTextureName(m_TexID, GetName());
    // Comes last because the steps above still use the pixels.
    if (!m_IsReadable)
        ReleaseTextureData();
}

void Cubemap::RebuildMipMap()
{
    if (!HasMipMap())
        return;
    // The storage's format wins over the member. With no storage, -1 counts as ARGB32, so a
    // compressed format is reported before the missing faces are.
    const int32_t format = m_TexData != nullptr ? m_TexData->GetFormat() : (m_TextureFormat == -1 ? int32_t(kTexFormatARGB32) : m_TextureFormat);
    if (IsCompressedTextureFormat(format))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    if (m_TexData == nullptr || m_TexData->GetImageCount() != kCubeFaceCount || !m_TexData->HasPixels())
    {
        ErrorString("Cubemap must have 6 faces", GetInstanceID());
        return;
    }
    // The storage holds each face's whole chain: Texture2D's rebuild works
    // face by face.
    Texture2D::RebuildMipMap();
}

void Cubemap::PrepareUploadData(AsyncUploadRequest& request, int32_t)
{
    request.format = GetTextureFormat();
    request.filePath = GetStreamDataAbsolutePath();
    request.fileOffset = m_StreamData.offset;
    // A negative size becomes 0 here; converted directly, -1 would ask for 2^64 - 1 bytes.
    request.imageSize = uint64_t(std::max(m_CompleteImageSize, 0));
    // One read of every face.
    request.dataSize = request.imageSize * uint64_t(std::max(m_ImageCount, 0));
    request.width = m_Width;
    request.height = m_Height;
    request.mipCount = m_MipCount;
    m_TextureSettings.m_WrapMode = kCubeWrapMode;
    // The field is cleared first so that old wrap bits cannot mix with the new ones; mode 1 then
    // sets 0x02000000 and the other settings stay as they were.
    request.bits = (request.bits & ~kRequestWrapMask) | (uint32_t(kCubeWrapMode) << kRequestWrapShift);
    request.layoutFlags = HasMipMap() ? 0x80000000u : 0u;
    // Set once the request is filled in, not when the read has finished.
    m_Uploaded = true;
}

template<class TransferFunction>
void Cubemap::Transfer(TransferFunction& transfer)
{
    // The base class's fields come first in the stored layout. Changing the order would make
    // position-based readers misread existing data.
    Texture2D::Transfer(transfer);
    transfer.Transfer(m_SourceTextures, "m_SourceTextures");
    transfer.Align();
}

IMPLEMENT_OBJECT_SERIALIZE(Cubemap)

void RegisterCubemapClass()
{
    SetClassFactory(TypeRecords::Cubemap, &ObjectFactoryOf<Cubemap>, sizeof(Cubemap));
}
