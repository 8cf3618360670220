/*
 * Wraps the texture cache calls so that a failed cache or texture creation prints its status and
 * comes back as a null pointer. A cache is tied to one GL context, picked when it is created;
 * pixel buffers are made apart from it and become textures through it. The selected rendering API
 * decides whether a cache can exist and which compatibility a buffer asks for.
 */
#include "Classes/Displays/CVTextureCache.h"

#include <GLES3/gl3.h>
#include <cstdio>
#include "Classes/ShellDisplays.h"
#include "Classes/ShellGraphics.h"
#include "Classes/TarvoAppController.h"
#include "Classes/TarvoFrame.h"
#include "Platform/CoreVideo/CVOpenGLESTextureCache.h"
#include "Runtime/Core/Logging/LogAssert.h"

namespace
{
    constexpr uint32_t kGLBGRA = 0x80E1;

    // The main display's surface context, else the master context.
    HostGLContext* CacheDisplayContext()
    {
        // There may be no display module, no function in it, or no context yet because the
        // display's surface has not been made; all three cases fall through to the master context.
        const ShellDisplayModule* displays = GetShellDisplayModule();
        if (displays != nullptr && displays->mainDisplayContext != nullptr)
        {
            if (HostGLContext* context = displays->mainDisplayContext())
                return context;
        }
        return TarvoGetMasterEAGLContext();
    }

    // A failed call's status, as the shell prints it (no newline).
    bool Succeeded(const char* call, CVReturn status)
    {
        if (status == kCVReturnSuccess)
            return true;
        printf("Error at %s: %d", call, status);
        // The message has no newline to end it, so it is flushed to appear at once.
        fflush(stdout);
        return false;
    }
}

std::shared_ptr<CVOpenGLESTextureCache> TarvoCreateCVTextureCache()
{
    std::shared_ptr<CVOpenGLESTextureCache> cache;
    // With Metal the create call is skipped and an error status takes its place, so both failures
    // share one path: a printed line and null.
    const CVReturn status = TarvoSelectedRenderingAPI() == kRenderingAPIMetal ? kCVReturnError : CVOpenGLESTextureCacheCreate(CacheDisplayContext(), cache);
    return Succeeded("CVOpenGLESTextureCacheCreate", status) ? cache : nullptr;
}

void TarvoFlushCVTextureCache(const std::shared_ptr<CVOpenGLESTextureCache>& cache)
{
    CVOpenGLESTextureCacheFlush(cache, 0);
}

std::shared_ptr<CVPixelBuffer> TarvoCreatePixelBufferForTextureCache(int32_t width, int32_t height)
{
    CVPixelBufferAttributes attributes;
    attributes.pixelFormat = kCVPixelFormatType_32BGRA;
    // Exactly one of the two compatibilities is asked for, following the selected API.
    attributes.metalCompatibility = TarvoSelectedRenderingAPI() == kRenderingAPIMetal;
    attributes.openGLESCompatibility = !attributes.metalCompatibility;
    attributes.ioSurfaceProperties = true;
    std::shared_ptr<CVPixelBuffer> buffer;
    // The status is not printed here; a refusal shows as the null that buffer started with.
    CVPixelBufferCreate(width, height, kCVPixelFormatType_32BGRA, attributes, buffer);
    return buffer;
}

std::shared_ptr<CVOpenGLESTexture> TarvoCreateTextureFromCVTextureCache(const std::shared_ptr<CVOpenGLESTextureCache>& cache,
    const std::shared_ptr<CVPixelBuffer>& image, int32_t width, int32_t height)
{
    std::shared_ptr<CVOpenGLESTexture> texture;
    // The size has to agree with the image's: asking 32 x 32 of a 64 x 32 buffer fails.
    const CVReturn status =
        CVOpenGLESTextureCacheCreateTextureFromImage(cache, image, GL_TEXTURE_2D, GL_RGBA, width, height, kGLBGRA, GL_UNSIGNED_BYTE, 0, texture);
    return Succeeded("CVOpenGLESTextureCacheCreateTextureFromImage", status) ? texture : nullptr;
}

uint32_t GetGLTextureFromCVTextureCache(const std::shared_ptr<CVOpenGLESTexture>& texture)
{
    // The API is checked before the pointer, so with Metal even a null texture raises the
    // assertion. 0 is never the name of a GL texture.
    if (TarvoSelectedRenderingAPI() == kRenderingAPIMetal)
    {
        AssertString("TarvoSelectedRenderingAPI() != apiMetal");
        return 0;
    }
    return texture != nullptr ? texture->GetName() : 0;
}

uintptr_t GetTextureFromCVTextureCache(const std::shared_ptr<CVOpenGLESTexture>& texture)
{
    return GetGLTextureFromCVTextureCache(texture);
}
