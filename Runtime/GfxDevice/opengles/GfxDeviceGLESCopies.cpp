// GPU copies between textures, after the check that both exist and that
// their formats share a block size.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/Shaders/PropertySheets/ShaderTexture.h"

namespace
{
// CheckCopy fills both pointers or neither, so callers test only source for null. The struct
// borrows the records and frees nothing.
struct CopyPair
{
    const TextureRecordGLES* source;
    const TextureRecordGLES* destination;
};

// Both records when the copy may go ahead; else logs why and gives nulls.
CopyPair CheckCopy(const GLTranslationTables& translation, TextureID source, TextureID destination)
{
    const TextureRecordGLES* from = FindTextureRecordGLES(source);
    // A record can exist while its GL name is still 0. It is refused like a missing one, because
    // there is no GL object to copy from.
    if (from == nullptr || from->name == 0)
    {
        ErrorString("Graphics.CopyTexture could not find source GL texture object. Maybe it is a RenderTexture that is not created yet?");
        // Empty braces value-initialize the pair, which makes both pointers null.
        return {};
    }
    const TextureRecordGLES* to = FindTextureRecordGLES(destination);
    if (to == nullptr || to->name == 0)
    {
        ErrorString("Graphics.CopyTexture could not find destination GL texture object. Maybe it is a RenderTexture that is not created yet?");
        return {};
    }
    // This has to run before the GetFormat calls, which take these indices as table rows.
    if (from->formatIndex >= kGLFormatRowCount || to->formatIndex >= kGLFormatRowCount)
    {
        ErrorString(Format("Graphics.CopyTexture refused: format rows %u and %u, the table has %d", from->formatIndex, to->formatIndex, int(kGLFormatRowCount)).c_str());
        return {};
    }
    const TextureFormatGL& fromFormat = translation.GetFormat(int32_t(from->formatIndex));
    const TextureFormatGL& toFormat = translation.GetFormat(int32_t(to->formatIndex));
    // Only the byte sizes must agree, not the formats. RGBA32 to RGHalf passes with 4 bytes on
    // both sides, while RGBA32 to RGB565 is refused with 4 against 2.
    if (fromFormat.bytes != toFormat.bytes)
    {
        ErrorString(Format("Graphics.CopyTexture can only copy between same texture format groups (OpenGL internal formats: src=%i, blockSize=%i ; dst=%i, blockSize=%i)",
            int(fromFormat.internalFormat), int(fromFormat.bytes), int(toFormat.internalFormat), int(toFormat.bytes)).c_str());
        return {};
    }
    return { from, to };
}

// Fills the struct by position, so the order here must follow TextureRegion's fields.
GLFunctionTable::TextureRegion Region(const TextureRecordGLES& texture, int32_t mip, int32_t x, int32_t y, int32_t element)
{
    return GLFunctionTable::TextureRegion{ texture.name, texture.target, mip, x, y, element };
}
}

void GfxDeviceGLES::CopyTexture(TextureID source, TextureID destination)
{
    const CopyPair pair = CheckCopy(m_Table.GetTranslation(), source, destination);
    if (pair.source == nullptr)
        return;
    const TextureRecordGLES& from = *pair.source;
    // The extent and mip count come from the source record, while the destination's target decides
    // how depth is passed. With a depth of 4, a 3D destination gets one element 4 deep, and any
    // other target gets 4 elements of depth 1.
    const int32_t width = int32_t(from.width), height = int32_t(from.height), depth = int32_t(from.depth), mips = int32_t(from.mipCount);
    // A volume goes across whole; layers and faces go one element each.
    if (m_Table.GetTranslation().GetDimensionOfTarget(pair.destination->target) == kTexDim3D)
        m_Table.CopyRegion(Region(from, 0, 0, 0, 0), Region(*pair.destination, 0, 0, 0, 0), width, height, depth, 1, mips);
    else
        m_Table.CopyRegion(Region(from, 0, 0, 0, 0), Region(*pair.destination, 0, 0, 0, 0), width, height, 1, depth, mips);
}

void GfxDeviceGLES::CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip, TextureID destination, int32_t destinationElement,
    int32_t destinationMip)
{
    const CopyPair pair = CheckCopy(m_Table.GetTranslation(), source, destination);
    if (pair.source == nullptr)
        return;
    // Shifting by a negative count or by the full bit width is undefined, so the count is held to
    // 0 to 31.
    const int32_t shift = std::clamp(sourceMip, 0, 31);
    // Each level halves the size but never drops below one texel. For 16 x 8, mip 3 gives 2 x 1,
    // and at mip 4 the height 8 >> 4 = 0 is raised to 1.
    const int32_t width = std::max(1, int32_t(pair.source->width >> shift)), height = std::max(1, int32_t(pair.source->height >> shift));
    m_Table.CopyRegion(Region(*pair.source, sourceMip, 0, 0, sourceElement), Region(*pair.destination, destinationMip, 0, 0, destinationElement), width, height, 1, 1, 1);
}

void GfxDeviceGLES::CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip, const RectInt& sourceRect, TextureID destination,
    int32_t destinationElement, int32_t destinationMip, int32_t destinationX, int32_t destinationY)
{
    const CopyPair pair = CheckCopy(m_Table.GetTranslation(), source, destination);
    if (pair.source == nullptr)
        return;
    // The rectangle supplies both the source corner and the extent. The destination adds only a
    // corner, so texels move one to one without scaling.
    m_Table.CopyRegion(Region(*pair.source, sourceMip, sourceRect.x, sourceRect.y, sourceElement),
        Region(*pair.destination, destinationMip, destinationX, destinationY, destinationElement), sourceRect.width, sourceRect.height, 1, 1, 1);
}
