#include <gtest/gtest.h>
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/RenderSurfaceObjectsGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
class GfxDeviceGLESExternalSurfaces : public GfxDeviceGLESTest
{
protected:
    // New records come from the back-end device.
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice());
        SetBackendGfxDevice(device);
    }
    void TearDown() override
    {
        SetBackendGfxDevice(nullptr);
        GfxDeviceGLESTest::TearDown();
    }
};

TEST_F(GfxDeviceGLESExternalSurfaces, SurfacesAroundGivenObjectsAndTheirTextureIds)
{
    RenderSurfaceGLES* given = static_cast<RenderSurfaceGLES*>(device->AllocateSurfaceRecord(true));
    const TextureID texture = device->CreateTextureID();
    const ExternalSurfaceDescGLES desc = { true, true, 2, texture, 7, GL_RGB565, 0, 40, 30, 64 };
    ASSERT_EQ(given, InitExternalSurface(given, desc));
    EXPECT_EQ(texture, given->textureID);
    EXPECT_EQ(7u, given->renderbuffer);
    EXPECT_EQ(17u, given->formatIndex) << "the row of the GL internal format";
    EXPECT_EQ(GetGraphicsCaps().gles.maxAASamples, given->samples);
    EXPECT_TRUE(given->backBuffer);
    const TextureRecordGLES* record = FindTextureRecordGLES(texture);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(17u, record->formatIndex);
    EXPECT_EQ(40u, record->width);
    EXPECT_EQ(30u, record->height);

    // The id already given names the GL texture.
    EXPECT_EQ(texture, RegisterExternalSurfaceTexture(given, 99));
    EXPECT_EQ(99u, FindTextureRecordGLES(texture)->name);

    // A new record with the none flag is a none surface of the extent.
    RenderSurfaceGLES* none = InitExternalSurface(nullptr, ExternalSurfaceDescGLES{ false, false, 2, 0, 0, 0, RenderSurfaceGLES::kNoneSurfaceFlag, 8, 4, 1 });
    ASSERT_NE(nullptr, none);
    EXPECT_TRUE(IsNoneSurface(none));
    EXPECT_EQ(8, none->width);

    // Without a surface a name draws a fresh id with an RGBA8 1 x 1 record;
    // without either there is nothing to register.
    const TextureID fresh = RegisterExternalSurfaceTexture(nullptr, 55);
    ASSERT_NE(0u, fresh);
    EXPECT_EQ(55u, FindTextureRecordGLES(fresh)->name);
    EXPECT_EQ(3u, FindTextureRecordGLES(fresh)->formatIndex);
    EXPECT_EQ(1u, FindTextureRecordGLES(fresh)->width);
    EXPECT_EQ(0u, RegisterExternalSurfaceTexture(nullptr, 0));

    // The records stand for GL objects the device does not own: only the
    // ids and records go.
    for (const TextureID id : { texture, fresh })
    {
        TextureRecordGLES* owned = FindTextureRecordGLES(id);
        TextureIdMap::Remove(id);
        DeleteWithLabel(owned, kMemGfxDevice);
    }
    for (RenderSurfaceGLES* surface : { given, none })
    {
        FreeWithLabel(surface->sharedReferenceCount, kMemGfxDevice);
        device->FreeSurfaceRecord(surface);
    }
}
}
