/*
 * Turns pixel data of one texture format into levels GL can take and sends them to a texture.
 * GetUploadFormat picks the storage format, both upload functions size a ScratchLevel for it, and
 * PrepareLevel fills that by row conversion or software decompression. When the two formats agree,
 * the caller's bytes go to GLFunctionTable directly. Offsets into the data are counted in the
 * source format and upload sizes in the upload format, and the two must not be mixed. The upload
 * functions do not call HasGLFormatRow themselves, so a format read from a file has to pass it
 * beforehand.
 */
#include "Runtime/GfxDevice/opengles/TextureUploadGLES.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"

namespace
{
const size_t kCacheLineBytes = 64;

bool IsFormatSupported(int32_t format)
{
    return GetGraphicsCaps().supportsTextureFormat[format] != 0;
}

bool NeedsDecompression(int32_t format)
{
    return IsCompressedTextureFormat(format) && IsCompressedFormatUnsupported(format);
}

// A format without a software decoder uploads blank levels; said once per
// format and device so a texture with many levels does not flood the console.
void ReportMissingDecoder(uint64_t& reported, int32_t format)
{
    // The mask has 64 bits and the format's low six bits pick one: format 70 uses bit 6, as format
    // 6 does.
    const uint64_t bit = uint64_t(1) << (format & 63);
    if ((reported & bit) != 0)
        return;
    reported |= bit;
    ErrorString(Format("Texture format %d cannot be decompressed on this device: its levels are uploaded blank", format).c_str());
}

// Decompressed DXT3 and DXT5 pixels come with their bytes in the other order.
void ReversePixelBytes(uint8_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i, pixels += 4)
    {
        // Bytes 1, 2, 3, 4 become 4, 3, 2, 1; the step of four assumes a 32-bit upload format.
        std::swap(pixels[0], pixels[3]);
        std::swap(pixels[1], pixels[2]);
    }
}

// One level of `format` data converted or decompressed into `destination`,
// width x height x depth pixels of the upload format.
void PrepareLevel(GLFunctionTable& table, int32_t format, int32_t uploadFormat, const uint8_t* source, int32_t width, int32_t height, int32_t depth, uint8_t* destination)
{
    if (!NeedsDecompression(format))
    {
        // Slices follow each other row after row, so one image of
        // height x depth rows converts every slice.
        const ImageReference from(width, height * depth, GetRowBytesFromWidthAndFormat(width, format), format, const_cast<uint8_t*>(source));
        ImageReference to(width, height * depth, GetRowBytesFromWidthAndFormat(width, uploadFormat), uploadFormat, destination);
        to.BlitImage(from, kImageBlitCopy);
        return;
    }
    // The two strides differ: an 8 x 8 DXT5 slice is four 16-byte blocks, 64 bytes, but 256 bytes
    // as 32-bit pixels.
    const size_t sourceSlice = CalculateImageSize(width, height, format);
    const size_t destinationSlice = CalculateImageSize(width, height, uploadFormat);
    for (int32_t slice = 0; slice < depth; ++slice)
    {
        uint8_t* out = destination + slice * destinationSlice;
        if (!DecompressNativeTextureFormat(format, uploadFormat, width, height, source + slice * sourceSlice, width, height, out))
        {
            std::memset(out, 0, destinationSlice);
            ReportMissingDecoder(table.MissingDecoderReports(), format);
        }
        else if (format == kTexFormatDXT3 || format == kTexFormatDXT5)
            ReversePixelBytes(out, size_t(width) * size_t(height));
    }
}

// Scratch memory for converted levels, sized for mip 0 with at least one
// block in each direction.
class ScratchLevel
{
public:
    ScratchLevel(int32_t format, int32_t uploadFormat, int32_t width, int32_t height, int32_t depth)
    {
        if (format == uploadFormat)
            return;
        // A decoder works in whole blocks, so a 16 x 2 texture with a block of 4 gets room for 16
        // x 4 pixels. One allocation serves the other mips too, as they are no larger and are
        // converted one at a time.
        const int32_t block = std::max(GetTextureFormatMinDecompressSize(format), GetTextureFormatBlockWidth(uploadFormat));
        m_Size = CalculateImageSize(std::max(width, block), std::max(height, block), uploadFormat) * size_t(std::max(depth, 1));
        // Whole cache lines: the conversion's vector stores then never
        // straddle two lines, and the driver's copy of the level reads full
        // lines. From a 16-byte start a converted 1024 x 1024 upload took
        // about 1.4 times as long.
        m_Data = static_cast<uint8_t*>(MallocWithLabel(m_Size, kCacheLineBytes, kMemTempAlloc));
        // A conversion writes every byte it uploads; a decoder that fails
        // must leave zeros behind.
        if (m_Data != nullptr && NeedsDecompression(format))
            std::memset(m_Data, 0, m_Size);
    }
    ~ScratchLevel() { FreeWithLabel(m_Data, kMemTempAlloc); }
    // The object owns its memory, so a copy would free it a second time.
    ScratchLevel(const ScratchLevel&) = delete;
    ScratchLevel& operator=(const ScratchLevel&) = delete;

    // Needed with a null Data() means the allocation failed; both upload functions test for that
    // before they convert.
    bool IsNeeded() const { return m_Size != 0; }
    uint8_t* Data() const { return m_Data; }

private:
    size_t m_Size = 0;
    uint8_t* m_Data = nullptr;
};

void ReportShortData(size_t needed, size_t given)
{
    ErrorString(Format("Texture upload needs %zu bytes of data but was given %zu: the remaining levels are not uploaded", needed, given).c_str());
}
}

int32_t GetUploadFormat(int32_t format)
{
    if (NeedsDecompression(format))
        return GetDecompressionTargetFormat(format);
    const GlesCaps& gles = GetGraphicsCaps().gles;
    switch (format)
    {
        case kTexFormatAlpha8:
            // Where the swizzle mode is 2, Alpha8 is stored as it is and UploadTextureGLES sets
            // the swizzle; desktop GL in another mode gets full RGBA pixels.
            return gles.isDesktop && gles.textureSwizzleMode != 2 ? kTexFormatRGBA32 : format;
        case kTexFormatARGB4444:
            return kTexFormatRGBA4444;
        case kTexFormatARGB32:
            return kTexFormatRGBA32;
        case kTexFormatARGBFloat:
            if (IsFormatSupported(kTexFormatARGBFloat))
                return kTexFormatARGBFloat;
            return IsFormatSupported(kTexFormatRGBAFloat) ? kTexFormatRGBAFloat : kTexFormatRGBA32;
        case kTexFormatBGR24:
            return kTexFormatRGB24;
        case kTexFormatBGRA32:
            return IsFormatSupported(kTexFormatBGRA32) ? kTexFormatBGRA32 : kTexFormatRGBA32;
        default:
            return format;
    }
}

bool HasGLFormatRow(const GLTranslationTables& translation, int32_t format)
{
    // The range test must stay first, because the format may come from a file and the row lookup
    // would take it as it is. Row 0 counts as no row.
    return format > 0 && format < kGLTextureFormatCount && translation.GetTextureFormatRow(format, false) != 0;
}

size_t UploadTextureGLES(GLFunctionTable& table, TextureRecordGLES& texture, const TextureUploadDesc& desc)
{
    const GLTranslationTables& translation = table.GetTranslation();
    // SetSwizzle below is given a target and no name, so the texture has to be bound first.
    table.BindTexture(texture.name, texture.target);
    const int32_t format = desc.format;
    if (GetGraphicsCaps().gles.textureSwizzleMode == 2
        && (format == kTexFormatAlpha8 || format == kTexFormatBGR24 || format == kTexFormatR16 || format == kTexFormatBGRA32))
        table.SetSwizzle(texture.target, translation.GetFormat(translation.GetTextureFormatRow(format, desc.sRGB)).swizzle);

    const int32_t uploadFormat = GetUploadFormat(format);
    if (NeedsDecompression(format))
        PrintDecompressionWarning(format);
    const int32_t row = translation.GetTextureFormatRow(uploadFormat, desc.sRGB);
    const int32_t dimension = translation.GetDimensionOfTarget(texture.target);
    const bool isArray = dimension == kTexDim2DArray || dimension == kTexDimCubeArray;
    const bool is3D = dimension == kTexDim3D;
    texture.formatIndex = static_cast<uint32_t>(row);
    texture.width = static_cast<uint32_t>(desc.width);
    texture.height = static_cast<uint32_t>(desc.height);
    texture.depth = static_cast<uint32_t>(dimension == kTexDimCube ? 6 : desc.depth);

    int32_t mipCount = std::max(desc.mipCount, 1);
    // GL allocates an array level for all layers at once, while the loop below uploads layer by
    // layer, so the storage has to exist beforehand. The count returned replaces the requested one
    // and bounds that loop.
    if (isArray || (translation.GetFormat(row).flags & TextureFormatGL::kImmutableStorage) != 0)
        mipCount = table.CreateTextureStorage(texture.name, texture.target, row, mipCount, desc.width, desc.height, desc.depth);
    texture.mipCount = static_cast<uint32_t>(mipCount);

    // Faces and layers pass through the scratch one by one; a 3D level is converted whole, so just
    // that case counts depth.
    ScratchLevel scratch(format, uploadFormat, desc.width, desc.height, is3D ? desc.depth : 1);
    if (scratch.IsNeeded() && scratch.Data() == nullptr)
        return 0;
    // For a cube array desc.depth counts single faces, so two cubes need 12.
    const int32_t faces = dimension == kTexDimCube ? 6 : isArray ? desc.depth : 1;
    size_t uploaded = 0;
    for (int32_t face = 0; face < faces; ++face)
    {
        // The offset restarts from the stride for each face, so padding after a mip chain does no
        // harm: with a stride of 1000, face 2 begins at byte 2000.
        size_t offset = size_t(face) * desc.faceStride;
        for (int32_t mip = 0; mip < mipCount; ++mip)
        {
            // The floor of 1 keeps long chains valid: a width of 10 gives 10, 5, 2, 1 and then 1
            // again.
            const int32_t width = std::max(1, desc.width >> mip);
            const int32_t height = std::max(1, desc.height >> mip);
            const int32_t depth = is3D ? std::max(1, desc.depth >> mip) : 1;
            const size_t sourceSize = CalculateImageSize(width, height, format) * size_t(depth);
            if (desc.data == nullptr)
            {
                // No data: the levels get storage only.
                const size_t size = CalculateImageSize(width, height, uploadFormat) * size_t(depth);
                table.UploadImage(texture.name, texture.target, face, row, mip, width, height, depth, size, nullptr);
                continue;
            }
            // The first test keeps the subtraction from wrapping. With 100 bytes given, an offset
            // of 80 and a level of 30, 30 > 20 stops the upload; levels already sent stay and are
            // counted.
            if (offset > desc.dataSize || sourceSize > desc.dataSize - offset)
            {
                ReportShortData(offset + sourceSize, desc.dataSize);
                return uploaded;
            }
            const uint8_t* level = desc.data + offset;
            const size_t uploadSize = CalculateImageSize(width, height, uploadFormat) * size_t(depth);
            if (scratch.IsNeeded())
            {
                PrepareLevel(table, format, uploadFormat, level, width, height, depth, scratch.Data());
                level = scratch.Data();
            }
            table.UploadImage(texture.name, texture.target, face, row, mip, width, height, depth, uploadSize, level);
            // Two counters in two units: a 4 x 4 DXT5 level expanded to 32-bit pixels adds 64 to
            // the result but moves the source on by 16.
            uploaded += uploadSize;
            offset += sourceSize;
        }
    }
    return uploaded;
}

void UploadTextureSubImageGLES(GLFunctionTable& table, TextureRecordGLES& texture, const TextureUploadDesc& desc, int32_t mip, int32_t x, int32_t y)
{
    const int32_t format = desc.format;
    const int32_t uploadFormat = GetUploadFormat(format);
    const size_t sourceSize = CalculateImageSize(desc.width, desc.height, format);
    // Unlike a full upload there is no storage-only path: a null pointer has to come with size 0,
    // which fails this test for a rectangle that is not empty.
    if (sourceSize > desc.dataSize)
    {
        ReportShortData(sourceSize, desc.dataSize);
        return;
    }
    // The row has to agree with the storage the texture was given, as GL can reject a sub-image
    // whose format does not match. The record itself is left alone.
    const int32_t row = table.GetTranslation().GetTextureFormatRow(uploadFormat, desc.sRGB);
    const size_t uploadSize = CalculateImageSize(desc.width, desc.height, uploadFormat);
    ScratchLevel scratch(format, uploadFormat, desc.width, desc.height, 1);
    if (scratch.IsNeeded() && scratch.Data() == nullptr)
        return;
    const uint8_t* pixels = desc.data;
    if (scratch.IsNeeded())
    {
        PrepareLevel(table, format, uploadFormat, desc.data, desc.width, desc.height, 1, scratch.Data());
        pixels = scratch.Data();
    }
    table.UploadSubImage(texture.name, texture.target, row, mip, x, y, 0, desc.width, desc.height, 1, uploadSize, pixels);
}
