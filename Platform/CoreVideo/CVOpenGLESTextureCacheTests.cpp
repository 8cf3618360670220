/*
 * Sends BGRA pixel buffers through the texture cache with a GL context current, and checks the
 * texture that comes out, its release and the requests that are refused. The fixture makes the
 * context current before a test body runs, since the tests issue GL calls of their own. The first
 * test follows one texture from written rows to read-back pixels and on to the flush that deletes
 * its name. The second checks return codes and that outputs stay null.
 */
#include <gtest/gtest.h>
#include <GLES3/gl3.h>
#include <vector>
#include "Platform/CoreVideo/CVOpenGLESTextureCache.h"
#include "Platform/Host/HostGLContext.h"

namespace
{
// Passed as the source format of an upload, beside GL_RGBA as the internal one; GL_RGBA as the
// source is refused below.
constexpr uint32_t kBGRA = 0x80E1;

class CVOpenGLESTextureCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        context = HostGLContext::Create(3);
        // A fatal failure here skips the test body, so no GL call runs without a current context.
        ASSERT_NE(nullptr, context);
        ASSERT_TRUE(context->MakeCurrent());
    }
    void TearDown() override
    {
        // Unbinds first, so the thread isn't left with a destroyed context as its current one.
        HostGLContext::ClearCurrent();
        HostGLContext::Destroy(context);
    }

    // The texture's pixels, read back as RGBA through a framebuffer.
    static std::vector<uint8_t> ReadBack(uint32_t texture, int32_t width, int32_t height)
    {
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        // Starts as zeros, so an incomplete framebuffer gives black pixels and the comparison with
        // red 200 fails.
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }

    HostGLContext* context = nullptr;
};
} // namespace

TEST_F(CVOpenGLESTextureCacheTest, ABGRAPixelBufferReadsBackInRGBAOrder)
{
    std::shared_ptr<CVPixelBuffer> buffer;
    ASSERT_EQ(kCVReturnSuccess, CVPixelBufferCreate(64, 32, kCVPixelFormatType_32BGRA, CVPixelBufferAttributes(), buffer));
    uint8_t* rows = buffer->GetWritableBaseAddress();
    ASSERT_NE(nullptr, rows);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 64; ++x)
        {
            // Rows are tightly packed at 64 * 4 = 256 bytes; pixel (10, 31) starts at (31 * 64 +
            // 10) * 4 = 7976.
            uint8_t* pixel = rows + (size_t(y) * 64 + size_t(x)) * 4;
            // Neither gradient wraps in a byte: blue ends at 63 * 4 = 252 and green at 31 * 8 =
            // 248. Blue and red differ at the sampled points, so swapped channels show up.
            pixel[0] = uint8_t(x * 4);   // B
            pixel[1] = uint8_t(y * 8);   // G
            pixel[2] = uint8_t(200);     // R
            pixel[3] = uint8_t(255 - x); // A
        }
    std::shared_ptr<CVOpenGLESTextureCache> cache;
    ASSERT_EQ(kCVReturnSuccess, CVOpenGLESTextureCacheCreate(context, cache));
    GLuint bound = 0;
    // A texture of the test's own is bound so that there is a binding the cache has to leave as it
    // was.
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);

    std::shared_ptr<CVOpenGLESTexture> texture;
    ASSERT_EQ(kCVReturnSuccess, CVOpenGLESTextureCacheCreateTextureFromImage(cache, buffer, GL_TEXTURE_2D, GL_RGBA, 64, 32, kBGRA, GL_UNSIGNED_BYTE, 0, texture));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(uint32_t(GL_TEXTURE_2D), texture->GetTarget());
    GLint stillBound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &stillBound);
    EXPECT_EQ(GLint(bound), stillBound) << "the previous binding is kept";

    const std::vector<uint8_t> pixels = ReadBack(texture->GetName(), 64, 32);
    // Different x and y at most points catch a flipped or transposed image. Pixel (40, 17) must
    // read back as 200, 136, 160, 215.
    for (const auto& [x, y] : { std::pair<int, int>{0, 0}, {63, 0}, {10, 31}, {40, 17} })
    {
        const uint8_t* pixel = &pixels[(size_t(y) * 64 + size_t(x)) * 4];
        EXPECT_EQ(200, pixel[0]) << x << "," << y;
        EXPECT_EQ(y * 8, pixel[1]) << x << "," << y;
        EXPECT_EQ(x * 4, pixel[2]) << x << "," << y;
        EXPECT_EQ(255 - x, pixel[3]) << x << "," << y;
    }

    // Released, its name goes at the next flush.
    const GLuint name = texture->GetName();
    texture = nullptr;
    // Dropping the last reference only queues the name: it stays a texture until the flush empties
    // the queue.
    EXPECT_EQ(1u, cache->GetPendingDeletes());
    EXPECT_TRUE(glIsTexture(name));
    CVOpenGLESTextureCacheFlush(cache, 0);
    EXPECT_EQ(0u, cache->GetPendingDeletes());
    EXPECT_FALSE(glIsTexture(name));
    glDeleteTextures(1, &bound);
}

TEST_F(CVOpenGLESTextureCacheTest, WhatDoesNotFitTheBufferIsRefused)
{
    std::shared_ptr<CVOpenGLESTextureCache> cache;
    EXPECT_EQ(kCVReturnInvalidArgument, CVOpenGLESTextureCacheCreate(nullptr, cache));
    EXPECT_EQ(nullptr, cache);
    ASSERT_EQ(kCVReturnSuccess, CVOpenGLESTextureCacheCreate(context, cache));
    std::shared_ptr<CVPixelBuffer> buffer;
    ASSERT_EQ(kCVReturnSuccess, CVPixelBufferCreate(8, 4, kCVPixelFormatType_32BGRA, CVPixelBufferAttributes(), buffer));
    // Each row departs in one argument from a request that matches the 8 by 4 buffer, so a refusal
    // has a single cause.
    const struct
    {
        const char* name;
        uint32_t target;
        int32_t width;
        uint32_t format;
        size_t plane;
    } cases[] = {
        {"cube target", GL_TEXTURE_CUBE_MAP, 8, kBGRA, 0},
        {"other width", GL_TEXTURE_2D, 16, kBGRA, 0},
        {"RGBA source", GL_TEXTURE_2D, 8, GL_RGBA, 0},
        {"second plane", GL_TEXTURE_2D, 8, kBGRA, 1},
    };
    for (const auto& c : cases)
    {
        std::shared_ptr<CVOpenGLESTexture> texture;
        EXPECT_EQ(kCVReturnInvalidArgument,
            CVOpenGLESTextureCacheCreateTextureFromImage(cache, buffer, c.target, GL_RGBA, c.width, 4, c.format, GL_UNSIGNED_BYTE, c.plane, texture))
            << c.name;
        EXPECT_EQ(nullptr, texture) << c.name;
    }
    std::shared_ptr<CVPixelBuffer> none;
    EXPECT_EQ(kCVReturnInvalidSize, CVPixelBufferCreate(0, 4, kCVPixelFormatType_32BGRA, CVPixelBufferAttributes(), none));
    // The size is valid here, so only the pixel format can be the reason.
    EXPECT_EQ(kCVReturnInvalidPixelFormat, CVPixelBufferCreate(8, 4, 0x79343230, CVPixelBufferAttributes(), none));
    EXPECT_EQ(nullptr, none);
}
