#pragma once
// OpenGL ES textures made from pixel buffers, in the context the cache was
// made for: each a GL_TEXTURE_2D in RGBA, uploaded as BGRA when the driver
// advertises BGRA uploads, else swizzled on the CPU first. A released
// texture's GL name is deleted at the cache's next flush (in its context),
// or when the cache goes.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include "Platform/CoreVideo/CVPixelBuffer.h"

class HostGLContext;
class CVOpenGLESTextureCache;

class CVOpenGLESTexture
{
public:
    ~CVOpenGLESTexture();
    CVOpenGLESTexture(const CVOpenGLESTexture&) = delete;
    CVOpenGLESTexture& operator=(const CVOpenGLESTexture&) = delete;

    uint32_t GetName() const { return m_Name; }
    uint32_t GetTarget() const { return m_Target; }

private:
    friend CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(const std::shared_ptr<CVOpenGLESTextureCache>&, const std::shared_ptr<CVPixelBuffer>&,
        uint32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t, size_t, std::shared_ptr<CVOpenGLESTexture>&);
    CVOpenGLESTexture(std::shared_ptr<CVOpenGLESTextureCache> cache, uint32_t name, uint32_t target)
        : m_Cache(std::move(cache)), m_Name(name), m_Target(target) {}

    std::shared_ptr<CVOpenGLESTextureCache> m_Cache;
    uint32_t m_Name;
    uint32_t m_Target;
};

class CVOpenGLESTextureCache : public std::enable_shared_from_this<CVOpenGLESTextureCache>
{
public:
    ~CVOpenGLESTextureCache();
    CVOpenGLESTextureCache(const CVOpenGLESTextureCache&) = delete;
    CVOpenGLESTextureCache& operator=(const CVOpenGLESTextureCache&) = delete;

    HostGLContext* GetContext() const { return m_Context; }
    // GL names of released textures not yet deleted.
    size_t GetPendingDeletes();

private:
    friend CVReturn CVOpenGLESTextureCacheCreate(HostGLContext*, std::shared_ptr<CVOpenGLESTextureCache>&);
    friend CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(const std::shared_ptr<CVOpenGLESTextureCache>&, const std::shared_ptr<CVPixelBuffer>&,
        uint32_t, int32_t, int32_t, int32_t, uint32_t, uint32_t, size_t, std::shared_ptr<CVOpenGLESTexture>&);
    friend void CVOpenGLESTextureCacheFlush(const std::shared_ptr<CVOpenGLESTextureCache>&, uint64_t);
    friend class CVOpenGLESTexture;
    explicit CVOpenGLESTextureCache(HostGLContext* context) : m_Context(context) {}
    void DeletePending();

    HostGLContext* m_Context;
    std::mutex m_Lock;
    std::vector<uint32_t> m_PendingDeletes;
};

// A cache over the context; kCVReturnInvalidArgument without one.
CVReturn CVOpenGLESTextureCacheCreate(HostGLContext* context, std::shared_ptr<CVOpenGLESTextureCache>& cache);
// target GL_TEXTURE_2D, format GL_BGRA_EXT (0x80E1), type GL_UNSIGNED_BYTE,
// plane 0 and the buffer's own size: anything else is refused with
// kCVReturnInvalidArgument. The previous 2D binding is kept.
CVReturn CVOpenGLESTextureCacheCreateTextureFromImage(const std::shared_ptr<CVOpenGLESTextureCache>& cache, const std::shared_ptr<CVPixelBuffer>& image,
    uint32_t target, int32_t internalFormat, int32_t width, int32_t height, uint32_t format, uint32_t type, size_t plane,
    std::shared_ptr<CVOpenGLESTexture>& texture);
// Deletes the GL names of released textures; options are ignored.
void CVOpenGLESTextureCacheFlush(const std::shared_ptr<CVOpenGLESTextureCache>& cache, uint64_t options);
