// The screenshot path on the OpenGL ES device: a frame in the back buffer
// read into a 2D texture, encoded as PNG and decoded again by libpng.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/Image/ImageEncoders.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Tests/Support/LogSink.h"

namespace
{
const int32_t kFrameWidth = 64, kFrameHeight = 32, kBlock = 8;

class Texture2DScreenshotOnGLES : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice());
        SetGfxDevice(device);
        device->GetBackBufferColorSurface()->width = kFrameWidth;
        device->GetBackBufferColorSurface()->height = kFrameHeight;
        // The frame begins with a clear of the back buffer, then draws.
        device->BeginFrame();
        device->Clear(kGfxClearColor, ColorRGBAf(0, 0, 0, 1), 1.0f, 0);
        DrawFrame();
    }
    void TearDown() override
    {
        device->EndFrame();
        if (texture != nullptr)
            DestroySingleObject(texture);
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    // The colour of the 8 x 8 block holding GL pixel (x, y), row 0 at the
    // bottom: every block its own.
    static void BlockColor(int32_t x, int32_t y, uint8_t* rgb)
    {
        const int32_t bx = x / kBlock, by = y / kBlock;
        rgb[0] = uint8_t(bx * 30 + 10), rgb[1] = uint8_t(by * 60 + 5), rgb[2] = uint8_t((bx + by) * 15);
    }

    // Scissored clears of the back buffer, the bindings restored after.
    void DrawFrame()
    {
        GLint savedDraw = 0, savedScissor[4] = {};
        GLfloat savedClear[4] = {};
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &savedDraw);
        glGetIntegerv(GL_SCISSOR_BOX, savedScissor);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, savedClear);
        const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, TestContextBridge::Get().context->GetFramebuffer());
        glEnable(GL_SCISSOR_TEST);
        for (int32_t y = 0; y < kFrameHeight; y += kBlock)
        {
            for (int32_t x = 0; x < kFrameWidth; x += kBlock)
            {
                uint8_t rgb[3];
                BlockColor(x, y, rgb);
                glScissor(x, y, kBlock, kBlock);
                glClearColor(rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
            }
        }
        if (!scissor)
            glDisable(GL_SCISSOR_TEST);
        glScissor(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
        glClearColor(savedClear[0], savedClear[1], savedClear[2], savedClear[3]);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(savedDraw));
        ASSERT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }

    Texture2D* texture = nullptr;
};
}

TEST_F(Texture2DScreenshotOnGLES, AFrameReadIntoATextureEncodesToThePngOfTheFrame)
{
    texture = static_cast<Texture2D*>(Object::Produce(Texture2D::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    ASSERT_TRUE(texture->InitTexture(kFrameWidth, kFrameHeight, kTexFormatRGB24, 0, 1, -1, nullptr));
    LogCapture log;
    // GLES read-backs arrive bottom row first, so the flip flag stays clear.
    texture->ReadPixels(0, 0, 0, kFrameWidth, kFrameHeight, 0, 0, 0);
    dynamic_array<uint8_t> png;
    ASSERT_TRUE(texture->EncodeTo(png, 0, 0));

    png_image reader;
    std::memset(&reader, 0, sizeof(reader));
    reader.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&reader, png.data(), png.size()));
    ASSERT_EQ(uint32_t(kFrameWidth), reader.width);
    ASSERT_EQ(uint32_t(kFrameHeight), reader.height);
    reader.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rows(PNG_IMAGE_SIZE(reader));
    ASSERT_TRUE(png_image_finish_read(&reader, nullptr, rows.data(), 0, nullptr));
    // The file's first row is the frame's top row.
    for (int32_t row = 0; row < kFrameHeight; ++row)
    {
        std::vector<uint8_t> expected(size_t(kFrameWidth) * 3);
        for (int32_t x = 0; x < kFrameWidth; ++x)
            BlockColor(x, kFrameHeight - 1 - row, &expected[size_t(x) * 3]);
        ASSERT_EQ(expected, std::vector<uint8_t>(rows.begin() + row * kFrameWidth * 3, rows.begin() + (row + 1) * kFrameWidth * 3)) << "row " << row;
    }

    // The screenshot file holds the same bytes.
    ImageReference image;
    ASSERT_TRUE(texture->GetWriteImageReference(0, 0, image));
    const std::string path = "/tmp/tarvo_screenshot_" + std::to_string(getpid()) + ".png";
    ASSERT_TRUE(EncodeImageToPNGFile(image, core::string(path.c_str())));
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    EXPECT_EQ(std::vector<uint8_t>(png.begin(), png.end()), written);
}
