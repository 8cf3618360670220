// Arrays, volumes, cube maps and streamed 2D textures uploaded through the
// OpenGL ES device on a headless context and read back bit for bit.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureReadbackTestSupport.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/Graphics/AsyncUpload/AsyncUploadManager.h"
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/SharedTextureData.h"
#include "Runtime/Graphics/TextureArrays/Texture2DArray.h"
#include "Runtime/Graphics/TextureArrays/Texture3D.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"

namespace
{
const char kGLStreamFile[] = "mem:/gles/sharedassets0.assets.resS";

// One face, slice or layer of level 0 of an RGBA8 texture through a
// framebuffer attachment; restores the read binding.
std::vector<uint8_t> ReadBlockTextureAttachment(uint32_t name, GLenum target, int32_t faceOrLayer, int32_t width, int32_t height)
{
    GLint savedRead = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &savedRead);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // A cube face is attached as a 2D image whose target is the positive X face plus the index.
    // Array slices and volume layers are picked by number instead.
    if (target == GL_TEXTURE_CUBE_MAP)
        glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + faceOrLayer, name, 0);
    else
        glFramebufferTextureLayer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, name, 0, faceOrLayer);
    // An EXPECT rather than an ASSERT, so a failure still reaches the lines that restore the
    // binding and delete the framebuffer.
    EXPECT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_READ_FRAMEBUFFER));
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    // Rows are width * 4 bytes long, so the default pack alignment of 4 adds no padding and the
    // vector matches tightly packed pixels.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(savedRead));
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

// Gives 0 for a texture without a record. Attaching name 0 leaves the framebuffer without an
// image, so the completeness check reports it.
uint32_t GLNameOfBlockTexture(TextureID texture)
{
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    return record != nullptr ? record->name : 0;
}

// Because 37 is odd, the first term runs through all 256 values before repeating, and the second
// shifts each following run by one. Byte 0 is 0 and byte 256 is 1, so data read from a wrong
// offset is unlikely to match.
void FillBlockPattern(uint8_t* pixels, size_t size)
{
    for (size_t i = 0; i < size; ++i)
        pixels[i] = uint8_t(i * 37 + (i >> 8));
}

class BlockTexturesOnGLES : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice(5));
        SetGfxDevice(device);
    }
    // The order matters: the textures are destroyed while the device is still set, so their
    // clean-up can delete the device copies. The global pointer is cleared before the base
    // tear-down.
    void TearDown() override
    {
        for (Object* texture : m_Made)
            DestroySingleObject(texture);
        SetGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }

    // Produces an object and resets it before use. The fixture keeps the pointer and destroys the
    // object in TearDown, so tests must not delete it.
    template<class T>
    T* Make()
    {
        T* texture = static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        m_Made.push_back(texture);
        return texture;
    }

private:
    std::vector<Object*> m_Made;
};
}

// Fills each kind of texture with the pattern, uploads it without rebuilding mips and compares
// level 0 of every image with the memory it came from. The array and the volume stay readable, as
// BlockTexture's constructor sets them, so their blocks are still there after Apply.
TEST_F(BlockTexturesOnGLES, SlicesLayersAndFacesReadBackBitExact)
{
    Texture2DArray* array = Make<Texture2DArray>();
    ASSERT_TRUE(array->InitTexture(8, 4, 3, kTexFormatRGBA32, true));
    FillBlockPattern(array->GetPixels(), size_t(array->GetDataSize()));
    array->Apply(false);
    for (int32_t slice = 0; slice < 3; ++slice)
    {
        // Slices are GetSliceSize apart, but only the first 8 * 4 * 4 = 128 bytes of each are
        // compared, which is the top level.
        const uint8_t* expected = array->GetPixels() + array->GetSliceSize() * uint64_t(slice);
        EXPECT_EQ(std::vector<uint8_t>(expected, expected + 8 * 4 * 4),
            ReadBlockTextureAttachment(GLNameOfBlockTexture(array->GetTextureID()), GL_TEXTURE_2D_ARRAY, slice, 8, 4))
            << "slice " << slice;
    }

    Texture3D* volume = Make<Texture3D>();
    ASSERT_TRUE(volume->InitTexture(4, 8, 2, kTexFormatRGBA32, false));
    FillBlockPattern(volume->GetPixels(), size_t(volume->GetDataSize()));
    volume->Apply(false);
    for (int32_t layer = 0; layer < 2; ++layer)
    {
        // The volume has no mips, so its layers follow each other directly: layer 1 starts at byte
        // 4 * 8 * 4 = 128.
        const uint8_t* expected = volume->GetPixels() + size_t(layer) * 4 * 8 * 4;
        EXPECT_EQ(std::vector<uint8_t>(expected, expected + 4 * 8 * 4),
            ReadBlockTextureAttachment(GLNameOfBlockTexture(volume->GetTextureID()), GL_TEXTURE_3D, layer, 4, 8))
            << "layer " << layer;
    }

    Cubemap* cube = Make<Cubemap>();
    ASSERT_TRUE(cube->InitTexture(8, 8, kTexFormatRGBA32, Texture2D::kMipmapMask, 6, -1, nullptr));
    SharedTextureData* faces = cube->GetSharedTextureData();
    FillBlockPattern(faces->GetPixels(), faces->GetDataSize());
    cube->Apply(false, false);
    for (int32_t face = 0; face < 6; ++face)
    {
        const uint8_t* expected = cube->GetSharedTextureData()->GetImageData(face);
        EXPECT_EQ(std::vector<uint8_t>(expected, expected + 8 * 8 * 4),
            ReadBlockTextureAttachment(GLNameOfBlockTexture(cube->GetTextureID()), GL_TEXTURE_CUBE_MAP, face, 8, 8))
            << "face " << face;
    }
}

// Uploads the same pixels twice, once from memory and once through a stream file, and compares the
// two device textures level by level. The file lives in the memory file system, which therefore
// has to be acquired before the write and released at the end.
TEST_F(BlockTexturesOnGLES, AStreamedTextureUploadsTheSamePixelsAsTheMemoryPath)
{
    GetFileSystem()->AcquireMemoryFileSystem();
    Texture2D* inMemory = Make<Texture2D>();
    ASSERT_TRUE(inMemory->InitTexture(32, 16, kTexFormatRGBA32, Texture2D::kMipmapMask, 1, -1, nullptr));
    SharedTextureData* data = inMemory->GetSharedTextureData();
    FillBlockPattern(data->GetPixels(), data->GetDataSize());
    // The resource file holds other data before the texture's.
    std::vector<uint8_t> file(256 + data->GetDataSize(), 0x5A);
    // The texture starts at byte 256 behind filler of 0x5A, so an upload that ignored the stream
    // offset would show up in the comparison.
    memcpy(file.data() + 256, data->GetPixels(), data->GetDataSize());
    ASSERT_TRUE(WriteBytesToFile(file.data(), file.size(), kGLStreamFile));
    inMemory->Apply(false, false);

    Texture2D* streamed = Make<Texture2D>();
    ASSERT_TRUE(streamed->InitTexture(32, 16, kTexFormatRGBA32, Texture2D::kMipmapMask | Texture2D::kDontFillPixels, 1, -1, nullptr));
    streamed->SetIsReadable(false);
    // A path that isn't empty is what sends UploadToGpu down the streamed route. Offset and size
    // must match the place the pixels were copied to above.
    streamed->GetStreamData().path.assign(kGLStreamFile);
    streamed->GetStreamData().offset = 256;
    streamed->GetStreamData().size = uint32_t(data->GetDataSize());
    // Queues the upload as the loading thread would, before the main-thread step. In that step
    // UploadToGpu returns true, so UploadTexture is not run and the pixels compared below can't
    // come from this texture's own memory.
    streamed->AwakeAfterLoadThreaded();
    streamed->AwakeAfterLoad(kDidLoadFromDisk);
    // The read-back below makes sense only once the request has finished.
    ASSERT_TRUE(GetAsyncUploadManagerInstance()->IsRequestDone(streamed->GetAsyncUploadHandle()));

    for (int32_t mip = 0; mip < inMemory->GetMipmapCount(); ++mip)
    {
        // The sides shrink separately with a floor of 1: at mip 5, 32 >> 5 is 1 and 16 >> 5 would
        // be 0.
        const int32_t width = std::max(32 >> mip, 1), height = std::max(16 >> mip, 1);
        EXPECT_EQ(ReadTextureLevel(GLNameOfBlockTexture(inMemory->GetTextureID()), mip, width, height),
            ReadTextureLevel(GLNameOfBlockTexture(streamed->GetTextureID()), mip, width, height))
            << "mip " << mip;
    }
    // The cached handle is closed before the memory file system that holds the file is released.
    GetAsyncReadManager()->CloseCachedFile(kGLStreamFile);
    GetFileSystem()->ReleaseMemoryFileSystem();
}
