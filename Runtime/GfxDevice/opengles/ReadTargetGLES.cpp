#include "Runtime/GfxDevice/opengles/ReadTargetGLES.h"
#include <algorithm>
#include <cstdint>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/FramebufferManagerGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ResolveGLES.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/PixelWordRotation.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// Bytes per pixel of the image formats a target can be read into; 0 for
// the others.
int32_t ReadableBytesPerPixel(int32_t format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return 1;
        case kTexFormatRGB24: return 3;
        case kTexFormatRGBA32:
        case kTexFormatARGB32: return 4;
        case kTexFormatARGBFloat: return 16;
        case kTexFormatRGB565: return 2;
        case kTexFormatRGBAHalf: return 8;
        case kTexFormatRGBAFloat: return 16;
        default: return 0;
    }
}

bool IsFloatImage(int32_t format)
{
    return format == kTexFormatARGBFloat || format == kTexFormatRGBAHalf || format == kTexFormatRGBAFloat;
}

bool IsFloatReadType(uint32_t type)
{
    return type == GL_FLOAT || type == GL_HALF_FLOAT || type == GL_HALF_FLOAT_OES;
}

// The GL format the image format needs a read to deliver to be read into
// directly; 0 for formats that always go through conversion.
uint32_t DirectReadFormat(int32_t format)
{
    switch (format)
    {
        case kTexFormatAlpha8: return GL_ALPHA;
        case kTexFormatRGB24: return GL_RGB;
        case kTexFormatRGBA32:
        case kTexFormatRGBAHalf:
        case kTexFormatRGBAFloat: return GL_RGBA;
        default: return 0;
    }
}

// The resolved copy a read goes through, released at the end of the read.
class ScopedResolveSurface
{
public:
    ScopedResolveSurface(GfxDeviceGLES& device, RenderSurfaceGLES* surface)
        : m_Device(device), m_Surface(surface), m_DrawBinding(device.GetFunctionTable().GetBoundFramebuffer(0))
    {
    }
    ~ScopedResolveSurface() { ReleaseResolveSurfaceGLES(m_Device, m_Surface, m_DrawBinding); }
    ScopedResolveSurface(const ScopedResolveSurface&) = delete;
    ScopedResolveSurface& operator=(const ScopedResolveSurface&) = delete;

private:
    GfxDeviceGLES& m_Device;
    RenderSurfaceGLES* m_Surface;
    GLContextObject m_DrawBinding;
};

class ScopedReadFramebuffer
{
public:
    explicit ScopedReadFramebuffer(GLFunctionTable& table) : m_Table(table), m_Saved(table.GetBoundFramebuffer(1))
    {
        table.BindFramebuffer(1, table.GetBoundFramebuffer(0));
    }
    ~ScopedReadFramebuffer() { m_Table.BindFramebuffer(1, m_Saved); }

private:
    GLFunctionTable& m_Table;
    GLContextObject m_Saved;
};

// One axis of the clip: the span [start, start + length) of the source
// limited to [0, sourceLimit), the destination moving with it and limited to
// [0, destinationLimit).
void ClipSpan(int32_t& start, int32_t& length, int32_t& destination, int32_t sourceLimit, int32_t destinationLimit)
{
    const int64_t lead = std::max<int64_t>({ 0, -int64_t(start), -int64_t(destination) });
    int64_t from = int64_t(start) + lead;
    int64_t to = int64_t(destination) + lead;
    int64_t count = int64_t(length) - lead;
    count = std::min({ count, int64_t(sourceLimit) - from, int64_t(destinationLimit) - to });
    start = int32_t(from);
    destination = int32_t(to);
    length = int32_t(std::max<int64_t>(count, 0));
}
}

bool ClipReadRectangle(RectInt& source, int32_t& destinationX, int32_t& destinationY, int32_t targetWidth, int32_t targetHeight, int32_t imageWidth,
    int32_t imageHeight)
{
    ClipSpan(source.x, source.width, destinationX, targetWidth, imageWidth);
    ClipSpan(source.y, source.height, destinationY, targetHeight, imageHeight);
    return source.width > 0 && source.height > 0;
}

void GetBoundTargetSize(const FramebufferManagerGLES& framebuffers, int32_t& width, int32_t& height)
{
    const RenderTargetSetup& setup = framebuffers.GetActiveSetup();
    const RenderSurfaceBase* surface = setup.colorCount > 0 && setup.color[0] != nullptr ? setup.color[0] : setup.depth;
    width = height = 0;
    if (surface == nullptr || surface->width <= 0 || surface->height <= 0)
        return;
    const int32_t mip = std::clamp(setup.mipLevel, 0, 30);
    width = std::max(1, surface->width >> mip);
    height = std::max(1, surface->height >> mip);
}

bool ReadTargetIntoImageGLES(GfxDeviceGLES& device, ImageReference& image, const RectInt& source, int32_t destinationX, int32_t destinationY)
{
    FramebufferManagerGLES& framebuffers = GetActiveFramebufferManager(device);
    GLFunctionTable& table = device.GetFunctionTable();
    const int32_t format = static_cast<int32_t>(image.GetFormat());
    const int32_t bytesPerPixel = ReadableBytesPerPixel(format);
    if (bytesPerPixel == 0 || image.GetImageData() == nullptr)
        return false;
    int32_t targetWidth = 0, targetHeight = 0;
    GetBoundTargetSize(framebuffers, targetWidth, targetHeight);
    if (targetWidth == 0)
    {
        // A back buffer the screen has not sized yet: only the image bounds
        // the read (the driver fills what lies outside its window).
        targetWidth = targetHeight = INT32_MAX;
    }
    RectInt rect = source;
    if (!ClipReadRectangle(rect, destinationX, destinationY, targetWidth, targetHeight, image.GetWidth(), image.GetHeight()))
        return false;

    ScopedReadFramebuffer readBinding(table);
    const RenderTargetSetup& active = framebuffers.GetActiveSetup();
    RenderSurfaceBase* target = active.colorCount > 0 ? active.color[0] : nullptr;
    ScopedResolveSurface resolved(device, target != nullptr ? CreateResolveSurfaceGLES(device, *target, *target) : nullptr);
    const GLTranslationTables& translation = table.GetTranslation();
    const TextureFormatGL& row = translation.GetFormat(translation.GetTextureFormatRow(format, false));
    uint32_t readFormat = GL_RGBA;
    uint32_t readType = IsFloatImage(format) ? (table.GetLevel() == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT) : GL_UNSIGNED_BYTE;
    if (GetGraphicsCaps().gles.hasColorReadFormatQuery)
    {
        GLint queried[2] = { 0, 0 };
        table.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &queried[0]);
        table.glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &queried[1]);
        readFormat = uint32_t(queried[0]);
        readType = uint32_t(queried[1]);
    }

    // Directly only when the read writes exactly the image's rows.
    const bool direct = row.externalFormat == readFormat && row.type == readType && rect.width == image.GetWidth()
        && image.GetRowBytes() == rect.width * bytesPerPixel && DirectReadFormat(format) == readFormat;
    if (direct)
    {
        table.glReadPixels(rect.x, rect.y, rect.width, rect.height, readFormat, readType, image.GetRowPtr(destinationY));
        return true;
    }
    // ARGB32 rows (the screenshots) are RGBA32 rows with every word rotated
    // by a byte: read whole rows into the image itself and rotate them
    // there, rather than through a screen-sized scratch copy.
    if (format == kTexFormatARGB32 && rect.width == image.GetWidth() && image.GetRowBytes() == rect.width * bytesPerPixel)
    {
        uint8_t* rows = image.GetRowPtr(destinationY);
        table.glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, rows);
        RotatePixelWords(rows, rows, size_t(rect.width) * size_t(rect.height), 8);
        return true;
    }

    const bool floatRead = IsFloatReadType(readType) && IsFloatImage(format);
    const int32_t scratchFormat = floatRead ? kTexFormatRGBAFloat : kTexFormatRGBA32;
    const int32_t scratchRowBytes = GetRowBytesFromWidthAndFormat(rect.width, scratchFormat);
    void* scratch = MallocWithLabel(size_t(scratchRowBytes) * size_t(rect.height), 16, kMemTempAlloc);
    if (scratch == nullptr)
        return false;
    table.glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, floatRead ? GL_FLOAT : GL_UNSIGNED_BYTE, scratch);
    ImageReference destination = image.ClipImage(destinationX, destinationY, rect.width, rect.height);
    destination.BlitImage(ImageReference(rect.width, rect.height, scratchRowBytes, scratchFormat, scratch), kImageBlitCopy);
    FreeWithLabel(scratch, kMemTempAlloc);
    return true;
}
