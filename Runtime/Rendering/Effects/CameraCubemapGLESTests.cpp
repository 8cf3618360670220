// A camera at the origin inside six quads of the axis colours, rendered into
// a cube render texture and into a readable cubemap on the OpenGL ES device
// over a headless context: each face read back shows its axis's quad.
#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/Camera/CameraTestSupport.h"
#include "Runtime/Rendering/Effects/CubeAxisSceneTestSupport.h"
#include "Runtime/Rendering/Effects/CubeFaces.h"
#include "Runtime/Rendering/Targets/RenderBufferManager.h"
#include "Runtime/Graphics/Cubemap/Cubemap.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Rendering/MeshRenderers/MeshFilter.h"
#include "Runtime/Rendering/MeshRenderers/MeshRenderer.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Tests/Support/LogSink.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
const int32_t kCubeSize = 32;

// Adds a camera and a face check to the shared cube scene, so both target kinds are judged by the
// same colours.
class CameraCubemapOnGLES : public CubeCaptureOnGLES
{
protected:
    // Clears to opaque black, so a face that missed its quad shows the background and not an axis
    // colour.
    Camera& AddCamera()
    {
        GameObject* gameObject = CreateGameObject("Camera", { "Transform", "Camera" });
        m_Objects.push_back(gameObject->GetInstanceID());
        Camera& camera = *static_cast<Camera*>(gameObject->FindComponentOfType(Camera::GetStaticTypeRecord()));
        camera.SetClearFlags(kCameraClearSolidColor);
        camera.SetBackgroundColor(ColorRGBAf(0, 0, 0, 1));
        camera.SetNear(0.1f);
        camera.SetFar(10.0f);
        return camera;
    }

    // By default the two outermost pixels on each side are left out: with a size of 32, the range
    // runs from 2 to 30.
    static void ExpectFaceColour(int32_t face, const std::vector<uint8_t>& pixels, int32_t first = 2, int32_t last = kCubeSize - 2)
    {
        ExpectCubeFaceColour(face, pixels, kCubeSize, first, last);
    }
};
}

TEST_F(CameraCubemapOnGLES, EachFaceOfACubeRenderTextureAndOfAReadableCubemapShowsItsAxisQuad)
{
    AddAxisQuads();
    Camera& camera = AddCamera();
    RenderTexture* cubeTexture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    cubeTexture->Reset();
    cubeTexture->SetWidth(kCubeSize);
    cubeTexture->SetHeight(kCubeSize);
    cubeTexture->SetDimension(kTexDimCube);
    cubeTexture->AwakeAfterLoad(kDefaultAwakeFromLoad);
    m_Assets.push_back(cubeTexture);
    // Loaded before the render, because RenderToCubemap copies a face into a render texture only
    // when the blit copy material exists.
    LoadBlitCopyShader();

    // 63 has bits 0 to 5 set, one for each of the six faces.
    ASSERT_TRUE(camera.RenderToCubemap(cubeTexture, 63, nullptr, nullptr));
    for (int32_t face = 0; face < kCubeFaceCount; ++face)
    {
        SCOPED_TRACE("render texture");
        // Selects the face as the active target, which is what the device then reads from.
        ASSERT_TRUE(RenderTexture::SetActive(cubeTexture, 0, face, 0, 0));
        // Four bytes a pixel: 32 * 32 * 4 = 4096 bytes, in rows of 32 * 4 = 128.
        std::vector<uint8_t> pixels(size_t(kCubeSize) * kCubeSize * 4);
        ImageReference image(kCubeSize, kCubeSize, kCubeSize * 4, kTexFormatRGBA32, pixels.data());
        ASSERT_TRUE(device->ReadTargetIntoImage(RectInt{ 0, 0, kCubeSize, kCubeSize }, image, 0, 0));
        // The fixture copy draws its position unchanged: the blit's 0..1
        // quad covers the upper right quarter of the face.
        ExpectFaceColour(face, pixels, kCubeSize / 2 + 2, kCubeSize - 2);
    }
    // Deselects the cube texture before the second half, so the cubemap render doesn't start with
    // one of its faces active.
    RenderTexture::SetActive(nullptr, 0, -1, 0, 0);

    Cubemap* cube = static_cast<Cubemap*>(Object::Produce(Cubemap::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    cube->Reset();
    ASSERT_TRUE(cube->InitTexture(kCubeSize, kCubeSize, kTexFormatRGBA32, 0, 6, 1, nullptr));
    // RenderToCubemap refuses a cubemap that isn't readable, and the check below reads the pixels
    // back through the cubemap itself.
    cube->SetIsReadable(true);
    m_Assets.push_back(cube);
    ASSERT_TRUE(camera.RenderToCubemap(cube, 63, nullptr, nullptr));
    for (int32_t face = 0; face < kCubeFaceCount; ++face)
    {
        SCOPED_TRACE("cubemap");
        std::vector<uint8_t> pixels(size_t(kCubeSize) * kCubeSize * 4);
        // Takes the pixels from the cubemap, not from a render target. No blit quad is involved
        // here, so almost the whole face is checked and not just a quarter.
        ASSERT_TRUE(cube->GetPixels32Block(0, 0, kCubeSize, kCubeSize, 0, reinterpret_cast<ColorRGBA32*>(pixels.data()), face));
        ExpectFaceColour(face, pixels);
    }
}

TEST_F(CameraCubemapOnGLES, AnUnreadableCubemapIsRefusedBeforeTheCameraOrTheFrameChange)
{
    Camera& camera = AddCamera();
    Cubemap* cube = static_cast<Cubemap*>(Object::Produce(Cubemap::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    cube->Reset();
    ASSERT_TRUE(cube->InitTexture(kCubeSize, kCubeSize, kTexFormatRGBA32, 0, 6, 1, nullptr));
    // The format and size are the ones the test above renders into, so readability is the only
    // reason left to refuse.
    cube->SetIsReadable(false);
    m_Assets.push_back(cube);
    // Remembered instead of assumed, as the test only asks that the call leaves the frame state as
    // it was.
    const bool insideFrame = device->IsInsideFrame();
    // Opened just before the call, so the expected error is caught from it.
    LogCapture log;
    EXPECT_FALSE(camera.RenderToCubemap(cube, 63, nullptr, nullptr));
    log.ExpectMessage("Unable to render to cubemap, make sure it's marked as'Readable'", kLogTypeError);
    EXPECT_EQ(insideFrame, device->IsInsideFrame());
    // The face setup would set 90 degrees, so an untouched 60 and a null target show that the
    // refusal came before any camera change.
    EXPECT_EQ(60.0f, camera.GetFov());
    EXPECT_EQ(nullptr, camera.GetTargetTexture());
}
