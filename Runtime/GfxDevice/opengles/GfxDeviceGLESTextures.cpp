// The device's texture uploads: one prologue, then the upload routine with
// the GL target and extent of each texture kind.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/SparseTexturesGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"

namespace
{
// The value 1 alone means sRGB; any other colour space value uploads as linear.
enum { kColorSpaceSRGB = 1 };

TextureUploadDesc MakeDesc(int32_t format, const uint8_t* data, size_t dataSize, size_t faceStride, int32_t width, int32_t height, int32_t depth,
    int32_t mipCount, int32_t colorSpace)
{
    // Null data forces the size to 0, so the upload routine never sees a length without bytes
    // behind it.
    return TextureUploadDesc{ format, data, data != nullptr ? dataSize : 0, faceStride, width, height, depth, mipCount, colorSpace == kColorSpaceSRGB };
}
}

// Shared entry of the uploads. Both checks come before the record is looked up, so a refused
// upload neither creates a record nor uses up a GL name. Null means refused or no record, and
// callers must then skip the upload.
TextureRecordGLES* GfxDeviceGLES::PrepareTextureUpload(TextureID texture, int32_t dimension, int32_t format, int32_t width, int32_t height, int32_t depth)
{
    if (!HasGLFormatRow(m_Table.GetTranslation(), format))
    {
        ErrorString(Format("Texture format %d has no OpenGL ES format: the upload is refused", format).c_str());
        return nullptr;
    }
    if (width <= 0 || height <= 0 || depth <= 0)
    {
        ErrorString(Format("Texture upload of %d x %d x %d refused: every side must be positive", width, height, depth).c_str());
        return nullptr;
    }
    TextureRecordGLES* record = GetOrCreateTextureRecordGLES(texture);
    if (record == nullptr)
        return nullptr;
    // A texture gets its GL name and target at the first upload. Later uploads keep both, even if
    // they pass another dimension, since a GL texture cannot change target once bound.
    if (record->name == 0)
    {
        record->name = m_Table.GenTexture();
        record->target = m_Table.GetTranslation().GetTarget(dimension);
    }
    // If a shader wrote the texture after the last texture update barrier, that barrier becomes
    // pending. This has to happen before the caller uploads, so that the upload is ordered after
    // the write.
    DeferBarrierKind(record->lastGpuWriteEpoch, kBarrierTextureUpdate);
    return record;
}

void GfxDeviceGLES::UploadTextureOfDimension(TextureID texture, int32_t dimension, const TextureUploadDesc& desc)
{
    if (TextureRecordGLES* record = PrepareTextureUpload(texture, dimension, desc.format, desc.width, desc.height, desc.depth))
        UploadTextureGLES(m_Table, *record, desc);
}

void GfxDeviceGLES::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t format,
    int32_t mipCount, uint32_t, int32_t colorSpace)
{
    // The dimension comes from the caller here, whereas the other upload methods pass constants,
    // so this is where the range is checked before it reaches the target lookup.
    if (dimension < kTexDim2D || dimension > kTexDimCubeArray)
    {
        ErrorString(Format("Texture upload refused: dimension %d is not a texture dimension", dimension).c_str());
        return;
    }
    UploadTextureOfDimension(texture, dimension, MakeDesc(format, data, dataSize, 0, width, height, 1, mipCount, colorSpace));
}

void GfxDeviceGLES::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t mipLevel, int32_t x, int32_t y, int32_t width,
    int32_t height, int32_t format, int32_t colorSpace)
{
    // Width and height are those of the rectangle, not of the texture. The description covers one
    // level, and the target level and corner travel separately.
    TextureRecordGLES* record = PrepareTextureUpload(texture, kTexDim2D, format, width, height, 1);
    if (record != nullptr)
        UploadTextureSubImageGLES(m_Table, *record, MakeDesc(format, data, dataSize, 0, width, height, 1, 1, colorSpace), mipLevel, x, y);
}

void GfxDeviceGLES::UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int32_t faceDataSize, int32_t size, int32_t format,
    int32_t mipCount, uint32_t, int32_t colorSpace)
{
    // A negative size would turn into a huge stride when cast to size_t, so it becomes 0, the
    // value the uploads without faces pass.
    const size_t faceStride = faceDataSize > 0 ? size_t(faceDataSize) : 0;
    UploadTextureOfDimension(texture, kTexDimCube, MakeDesc(format, data, dataSize, faceStride, size, size, 1, mipCount, colorSpace));
}

void GfxDeviceGLES::UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format,
    int32_t mipCount, uint32_t)
{
    // Volume uploads take no colour space and pass 0, so their data is treated as linear.
    UploadTextureOfDimension(texture, kTexDim3D, MakeDesc(format, data, dataSize, 0, width, height, depth, mipCount, 0));
}

void GfxDeviceGLES::UploadTexture2DArray(TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t width, int32_t height,
    int32_t format, int32_t mipCount, uint32_t, int32_t colorSpace)
{
    // A count of zero or less gives size 0 here instead of a wrapped product, and is then refused
    // because the count is also the depth. The count is widened before multiplying, so large
    // arrays do not overflow 32 bits.
    const size_t dataSize = elementCount > 0 ? elementSize * size_t(elementCount) : 0;
    UploadTextureOfDimension(texture, kTexDim2DArray, MakeDesc(format, data, dataSize, elementSize, width, height, elementCount, mipCount, colorSpace));
}

void GfxDeviceGLES::UploadTextureCubeArray(TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t size, int32_t format,
    int32_t mipCount, uint32_t, int32_t colorSpace)
{
    // Each element holds six faces; elementSize is one face with its mip
    // chain, as every caller passes it, and each face is a layer.
    const size_t dataSize = elementCount > 0 ? elementSize * 6 * size_t(elementCount) : 0;
    // GL counts a cube array's depth in faces: 2 elements become depth 12. With 80 bytes for each
    // face and its mips, the data is 80 * 6 * 2 = 960 bytes and the stride between layers is 80.
    UploadTextureOfDimension(texture, kTexDimCubeArray, MakeDesc(format, data, dataSize, elementSize, size, size, elementCount * 6, mipCount, colorSpace));
}

SparseTextureInfo GfxDeviceGLES::CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount)
{
    // The same format and size rules as for ordinary uploads, checked before anything is created.
    // A refusal returns 1, 1 and not zeros.
    if (!HasGLFormatRow(m_Table.GetTranslation(), format) || width <= 0 || height <= 0)
    {
        ErrorString(Format("Sparse texture of format %d and size %d x %d refused", format, width, height).c_str());
        return SparseTextureInfo{ 1, 1 };
    }
    return CreateSparseTextureGLES(*this, texture, width, height, format, mipCount);
}

void GfxDeviceGLES::UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip, const uint8_t* data, size_t dataSize, int32_t rowPitch)
{
    UploadSparseTextureTileGLES(*this, texture, tileX, tileY, mip, data, dataSize, rowPitch);
}
