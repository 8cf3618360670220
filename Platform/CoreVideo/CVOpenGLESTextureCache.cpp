/*
 * Textures are created and deleted only inside a CacheContextScope, which makes the cache's
 * context current and then puts the previous one back. A texture's destructor makes no GL call: it
 * queues the name, and DeletePending deletes the queued names at a flush or when the cache goes.
 * Each texture shares ownership of its cache, so the queue outlives every texture.
 */
#include "Platform/CoreVideo/CVOpenGLESTextureCache.h"

#include <GLES3/gl3.h>
#include <cstring>
#include "Platform/Host/HostGLContext.h"

namespace
{
    constexpr uint32_t kGLBGRA = 0x80E1;

    // The cache's context, current for the scope; the one before comes back.
    class CacheContextScope
    {
    public:
        explicit CacheContextScope(HostGLContext* context) : m_Previous(HostGLContext::GetCurrent())
        {
            // A context that is already current is not made current again. Callers check Entered()
            // before any GL call.
            m_Entered = context != nullptr && (context == m_Previous || context->MakeCurrent());
        }
        ~CacheContextScope()
        {
            // Nothing was switched, so there is nothing to put back.
            if (m_Previous == HostGLContext::GetCurrent())
                return;
            if (m_Previous != nullptr)
                m_Previous->MakeCurrent();
            else
                HostGLContext::ClearCurrent();
        }
        CacheContextScope(const CacheContextScope&) = delete;
        CacheContextScope& operator=(const CacheContextScope&) = delete;
        bool Entered() const { return m_Entered; }

    private:
        HostGLContext* m_Previous;
        bool m_Entered;
    };

    // Needs a current context, so it is called inside the scope.
    bool DriverTakesBGRA()
    {
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        return extensions != nullptr && strstr(extensions, "GL_EXT_texture_format_BGRA8888") != nullptr;
    }
}

CVOpenGLESTexture::~CVOpenGLESTexture()
{
    // The last reference to a texture may go where the cache's context is not current. The lock
    // ends with this body, before m_Cache is released, which may destroy the cache and its mutex.
    std::lock_guard<std::mutex> lock(m_Cache->m_Lock);
    m_Cache->m_PendingDeletes.push_back(m_Name);
}

CVOpenGLESTextureCache::~CVOpenGLESTextureCache()
{
    DeletePending();
}

size_t CVOpenGLESTextureCache::GetPendingDeletes()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_PendingDeletes.size();
}

void CVOpenGLESTextureCache::DeletePending()
{
    std::vector<uint32_t> names;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Swapped out under the lock and deleted outside it, so a texture released meanwhile does
        // not wait for GL.
        names.swap(m_PendingDeletes);
    }
    if (names.empty())
        return;
    CacheContextScope scope(m_Context);
    if (scope.Entered())
        glDeleteTextures(GLsizei(names.size()), names.data());
}

CVReturn CVOpenGLESTextureCacheCreate(HostGLContext* context, std::shared_ptr<CVOpenGLESTextureCache>& cache)
{
    cache = nullptr;
    if (context == nullptr)
        return kCVReturnInvalidArgument;
    cache.reset(new CVOpenGLESTextureCache(context));
    return kCVReturnSuccess;
}

CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(const std::shared_ptr<CVOpenGLESTextureCache>& cache, const std::shared_ptr<CVPixelBuffer>& image,
    uint32_t target, int32_t internalFormat, int32_t width, int32_t height, uint32_t format, uint32_t type, size_t plane,
    std::shared_ptr<CVOpenGLESTexture>& texture)
{
    // Clearing the output first releases any texture it held, whose name then joins its cache's
    // queue, and leaves null on every error.
    texture = nullptr;
    if (cache == nullptr || image == nullptr || image->GetBaseAddress() == nullptr || target != GL_TEXTURE_2D || internalFormat != GL_RGBA
        || format != kGLBGRA || type != GL_UNSIGNED_BYTE || plane != 0 || width != image->GetWidth() || height != image->GetHeight())
        return kCVReturnInvalidArgument;
    CacheContextScope scope(cache->GetContext());
    if (!scope.Entered())
        return kCVReturnError;
    GLint previous = 0;
    // The caller may be drawing in this same context, so its binding is noted and put back after
    // the upload.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    if (DriverTakesBGRA())
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(kGLBGRA), width, height, 0, kGLBGRA, GL_UNSIGNED_BYTE, image->GetBaseAddress());
    else
    {
        std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
        const uint8_t* bgra = image->GetBaseAddress();
        for (size_t i = 0; i < rgba.size(); i += 4)
        {
            // Red and blue change places: the bytes 10, 20, 30, 255 become 30, 20, 10, 255.
            rgba[i] = bgra[i + 2];
            rgba[i + 1] = bgra[i + 1];
            rgba[i + 2] = bgra[i];
            rgba[i + 3] = bgra[i + 3];
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    }
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    if (glGetError() != GL_NO_ERROR)
    {
        // No texture object owns the name yet, so it is deleted directly, while the context is
        // still current.
        glDeleteTextures(1, &name);
        return kCVReturnError;
    }
    texture.reset(new CVOpenGLESTexture(cache, name, GL_TEXTURE_2D));
    return kCVReturnSuccess;
}

void CVOpenGLESTextureCacheFlush(const std::shared_ptr<CVOpenGLESTextureCache>& cache, uint64_t)
{
    if (cache != nullptr)
        cache->DeletePending();
}
