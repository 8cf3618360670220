/*
 * Exercises the cache functions against a real OpenGL ES context, from buffer to texture to pixels
 * read back. The tests share the process-wide master context, so the first destroys any that is
 * there and the second creates its own and destroys it at the end.
 */
#include <gtest/gtest.h>
#include <GLES3/gl3.h>
#include <vector>
#include "Classes/Displays/CVTextureCache.h"
#include "Classes/ShellGraphics.h"
#include "Platform/CoreVideo/CVOpenGLESTextureCache.h"
#include "Platform/Host/HostGLContext.h"

TEST(CVTextureCache, WithoutAContextTheCacheIsNotMadeAndTheStatusIsPrinted)
{
    // Leaves the context lookup without its fallback, whatever ran before.
    TarvoDestroyMasterEAGLContext();
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, TarvoCreateCVTextureCache());
    EXPECT_EQ("Error at CVOpenGLESTextureCacheCreate: -6661", testing::internal::GetCapturedStdout());
}

TEST(CVTextureCache, ThePixelBufferOfTheCacheBecomesATextureOfTheMainContext)
{
    ASSERT_TRUE(GetHostRenderingAPIProbes().CreateGLESContext(3));
    ASSERT_TRUE(TarvoGetMasterEAGLContext()->MakeCurrent());
    std::shared_ptr<CVOpenGLESTextureCache> cache = TarvoCreateCVTextureCache();
    ASSERT_NE(nullptr, cache);
    // With no display surface made, the lookup ends at the master context.
    EXPECT_EQ(TarvoGetMasterEAGLContext(), cache->GetContext());
    std::shared_ptr<CVPixelBuffer> buffer = TarvoCreatePixelBufferForTextureCache(64, 32);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(nullptr, TarvoCreatePixelBufferForTextureCache(0, 32));
    uint8_t* rows = buffer->GetWritableBaseAddress();
    // The 64 * 32 = 2048 pixels are filled alike, so reading back a single one is enough and the
    // row order does not matter.
    for (size_t i = 0; i < size_t(64 * 32); ++i)
    {
        rows[i * 4] = 10;      // B
        rows[i * 4 + 1] = 20;  // G
        rows[i * 4 + 2] = 30;  // R
        rows[i * 4 + 3] = 255; // A
    }
    std::shared_ptr<CVOpenGLESTexture> texture = TarvoCreateTextureFromCVTextureCache(cache, buffer, 64, 32);
    ASSERT_NE(nullptr, texture);
    const uint32_t name = GetGLTextureFromCVTextureCache(texture);
    EXPECT_NE(0u, name);
    EXPECT_EQ(uintptr_t(name), GetTextureFromCVTextureCache(texture));

    // OpenGL ES cannot read a texture back directly, so it is attached to a framebuffer and read
    // from there.
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    uint8_t pixel[4] = {};
    glReadPixels(5, 7, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    // The read is in RGBA order while the buffer is BGRA, so red is the 30 written at byte 2 and
    // blue the 10 at byte 0.
    EXPECT_EQ(30, pixel[0]);
    EXPECT_EQ(20, pixel[1]);
    EXPECT_EQ(10, pixel[2]);

    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, TarvoCreateTextureFromCVTextureCache(cache, buffer, 32, 32));
    EXPECT_EQ("Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6661", testing::internal::GetCapturedStdout());

    // The test's reference has to go before the flush, which can then free the texture. The name
    // is checked while the context is still current, since glIsTexture needs one.
    texture = nullptr;
    TarvoFlushCVTextureCache(cache);
    EXPECT_FALSE(glIsTexture(name));
    cache = nullptr;
    HostGLContext::ClearCurrent();
    TarvoDestroyMasterEAGLContext();
}
