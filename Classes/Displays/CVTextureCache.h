#pragma once
// The shell's texture-cache functions over the main display's OpenGL ES
// context: pixel buffers made to be textures, and textures made from them
// without another copy on the engine's side. The Metal forms are not built:
// with Metal selected, the cache cannot be made.
#include <cstdint>
#include <memory>

class CVOpenGLESTexture;
class CVOpenGLESTextureCache;
class CVPixelBuffer;

// Null (with "Error at CVOpenGLESTextureCacheCreate: %d" printed) when the
// cache cannot be made.
std::shared_ptr<CVOpenGLESTextureCache> TarvoCreateCVTextureCache();
void TarvoFlushCVTextureCache(const std::shared_ptr<CVOpenGLESTextureCache>& cache);
// A BGRA buffer compatible with the selected API; null when the size is refused.
std::shared_ptr<CVPixelBuffer> TarvoCreatePixelBufferForTextureCache(int32_t width, int32_t height);
// Null (with "Error at CVOpenGLESTextureCacheCreateTextureFromImage: %d"
// printed) when the texture cannot be made.
std::shared_ptr<CVOpenGLESTexture> TarvoCreateTextureFromCVTextureCache(const std::shared_ptr<CVOpenGLESTextureCache>& cache,
    const std::shared_ptr<CVPixelBuffer>& image, int32_t width, int32_t height);
// The texture's GL name; with Metal selected, an assertion failure and 0.
uint32_t GetGLTextureFromCVTextureCache(const std::shared_ptr<CVOpenGLESTexture>& texture);
// The selected API's texture: the GL name here.
uintptr_t GetTextureFromCVTextureCache(const std::shared_ptr<CVOpenGLESTexture>& texture);
