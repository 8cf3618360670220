/*
 * Keeps a volume and its mip chain in one block, with room for one pixel beyond the counted data.
 * InitTexture validates the request, sizes it with ComputeTexture3DDataSize, allocates through
 * AllocateTexture3DData and gives the result to AdoptBlock. Upload and mip rebuilding then work on
 * that block as a whole, since depth shrinks along with width and height. The same size function
 * serves asynchronous uploads, so both paths agree on the byte count.
 */
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/TempAllocatorAlignment.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/TextureArrays/TextureBlock.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
// Sides may equal this limit, whereas a data size equal to the limit below is refused, which keeps
// sizes within a signed 32-bit integer. A 2048 x 2048 x 128 volume at four bytes a pixel is
// exactly 2^31 bytes and fails.
constexpr uint32_t kMaxVolumeSide = 2048;
constexpr uint64_t kMaxVolumeDataSize = uint64_t(1) << 31;
}

uint64_t ComputeTexture3DDataSize(int32_t mipCount, int32_t width, int32_t height, int32_t depth, int32_t format)
{
    const uint64_t bytesPerPixel = uint64_t(std::max(GetBytesFromTextureFormat(format), 0));
    uint64_t size = 0;
    for (int32_t level = 0; level < mipCount; ++level)
    {
        // Shifting a 32-bit value by 32 or more is undefined, hence the cap at 31. Each side stops
        // at 1: a 4 x 8 x 2 volume with four levels has 64 + 8 + 2 + 1 = 75 pixels, or 300 bytes
        // in RGBA32.
        const int32_t shift = std::min(level, 31);
        size += bytesPerPixel * uint64_t(std::max(width >> shift, 1)) * uint64_t(std::max(height >> shift, 1)) * uint64_t(std::max(depth >> shift, 1));
    }
    return size;
}

uint8_t* AllocateTexture3DData(size_t size, int32_t format, uint8_t fill)
{
    // The extra pixel is filled as well, but callers keep counting only size. A format that
    // reports a negative pixel size adds nothing.
    const size_t total = size + size_t(std::max(GetBytesFromTextureFormat(format), 0));
    uint8_t* data = AllocateTextureBlock(total);
    if (data != nullptr)
        memset(data, fill, total);
    return data;
}

Texture3D::Texture3D(MemoryLabel label, ObjectCreationMode mode)
    : BlockTexture(label, mode)
{
}

const TypeRecord* Texture3D::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Texture3D::GetStaticTypeRecord()
{
    return &TypeRecords::Texture3D;
}

bool Texture3D::InitTexture(int32_t width, int32_t height, int32_t depth, int32_t format, bool mipmaps)
{
    // Negative sides are raised to 0 before the cast, since size_t would turn them into huge
    // numbers.
    if (!IsNPOTTextureAllowed(mipmaps)
        && (!IsPowerOfTwo(size_t(std::max(width, 0))) || !IsPowerOfTwo(size_t(std::max(height, 0))) || !IsPowerOfTwo(size_t(std::max(depth, 0)))))
    {
        ErrorString(FormatStringTemp("NPOT Texture3D is not supported (%dx%dx%d)", int(width), int(height), int(depth)).c_str(), GetInstanceID());
        return false;
    }
    if (!IsValidTextureFormat(format))
    {
        ErrorString(FormatStringTemp("Invalid texture format (%d) for Texture3D", int(format)).c_str(), GetInstanceID());
        return false;
    }
    if (IsCompressedTextureFormat(format))
    {
        ErrorString(FormatStringTemp("Texture3D does not support compressed formats (format %d)", int(format)).c_str(), GetInstanceID());
        return false;
    }
    // The unsigned comparison also catches negative sides: -1 becomes 4294967295, far above the
    // limit.
    if (uint32_t(width) > kMaxVolumeSide || uint32_t(height) > kMaxVolumeSide || uint32_t(depth) > kMaxVolumeSide)
    {
        ErrorString(FormatStringTemp("Texture3D has out of range width / height / depth (%dx%dx%d, max allowed %d)", int(width), int(height), int(depth),
                        int(kMaxVolumeSide))
                        .c_str(),
            GetInstanceID());
        return false;
    }
    const int32_t mipCount = mipmaps ? CalculateMipMapCount3D(width, height, depth) : 1;
    const uint64_t size = ComputeTexture3DDataSize(mipCount, width, height, depth, format);
    if (size >= kMaxVolumeDataSize)
    {
        ErrorString(FormatStringTemp("Texture3D (%dx%dx%d) is too large, currently up to 2GB is allowed", int(width), int(height), int(depth)).c_str(),
            GetInstanceID());
        return false;
    }
    uint8_t* pixels = AllocateTexture3DData(size_t(size), format, 0xCD);
    if (pixels == nullptr)
        return false;

    // The size given here leaves out the spare pixel, so m_DataSize covers the mip levels alone.
    AdoptBlock(pixels, size, width, height, depth, format, mipCount);
    return true;
}

void Texture3D::RebuildMipMap()
{
    if (m_MipCount <= 1 || m_Pixels == nullptr)
        return;
    if (IsCompressedTextureFormat(m_Format))
    {
        ErrorString("Rebuilding mipmaps of compressed textures is not supported", GetInstanceID());
        return;
    }
    // The real depth is passed, so a level is built from pixels of neighbouring depths too, unlike
    // the slices of an array.
    RebuildTextureBlockMips(m_Pixels, m_Width, m_Height, m_Depth, m_Format, m_MipCount);
}

void Texture3D::UploadTexture()
{
    // On a device without volume textures nothing is sent and CompleteUpload is not reached.
    if (!GetGraphicsCaps().has3DTextures || m_Pixels == nullptr)
        return;
    GetGfxDevice().UploadTexture3D(m_TexID, m_Pixels, size_t(m_DataSize), m_Width, m_Height, m_Depth, m_Format, m_MipCount, 0);
    CompleteUpload();
}

void Texture3D::PrepareUploadData(AsyncUploadRequest& request, int32_t)
{
    request.depth = GetLayerCount();
    // The size is recomputed from the dimensions, so it does not depend on pixels being held in
    // memory.
    PrepareBlockUpload(request, ComputeTexture3DDataSize(m_MipCount, m_Width, m_Height, m_Depth, m_Format));
}

void RegisterTexture3DClass()
{
    SetClassFactory(TypeRecords::Texture3D, &ObjectFactoryOf<Texture3D>, sizeof(Texture3D));
}
